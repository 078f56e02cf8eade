/*
 * Decides for each row of the list whether greetings can be made of it and which files they would
 * be. planGreetings runs its checks in a fixed order (file name, name already taken, lines), and
 * the first to fail fills problem and skips the rest, so a row it refuses has no outputs.
 * runFilePath names the files a run keeps for itself, such as its manifest and results.
 */
#include "greeting_list/greetings_plan.h"

#include <map>

#include "greeting/message.h"
#include "machine/code_page.h"

namespace yulora {

namespace {

// Long enough for any name, short enough that the hidden name a file is written under first
// stays within what file systems allow.
constexpr std::size_t kMaxFileName = 200;

// The loop has no step of its own: it relies on nextUtf8 to move i past each character it accepts.
bool isUtf8(const std::string& s) {
  for (std::size_t i = 0; i < s.size();)
    if (!nextUtf8(s, i)) return false;
  return true;
}

// Names that differ only in the case of letters are one file on many file systems.
std::string foldedCase(std::string s) {
  // Only ASCII letters are folded: "ANNA" and "anna" collide, while "É" and "é" stay two names.
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return s;
}

// index-I-of-N: the index a share of a list writes.
bool isShareIndex(const std::string& folded) {
  const auto digits = [&](std::size_t& at) {
    const std::size_t from = at;
    while (at < folded.size() && folded[at] >= '0' && folded[at] <= '9') ++at;
    return at > from;
  };
  // "index-2-of-10" matches; "index-2-of-" lacks the second number and "index-2-of-10b" goes on
  // past it, so neither does.
  if (!folded.starts_with("index-")) return false;
  std::size_t at = 6;
  if (!digits(at) || folded.compare(at, 4, "-of-") != 0) return false;
  at += 4;
  return digits(at) && at == folded.size();
}

}  // namespace

std::string fileNameProblem(const std::string& file) {
  if (file.empty()) return "the file name is empty";
  if (file.find_first_of("/\\") != std::string::npos)
    return "the file name \"" + file + "\" holds a path separator (/ or \\)";
  if (file.front() == '.') return "the file name \"" + file + "\" starts with a dot";
  for (unsigned char c : file)
    if (c < 0x20 || c == 0x7F) return "the file name holds a control character";
  if (!isUtf8(file)) return "the file name is not UTF-8 text";
  if (file.size() > kMaxFileName)
    return "the file name is longer than " + std::to_string(kMaxFileName) + " bytes";
  const std::string folded = foldedCase(file);
  if (folded == "index" || isShareIndex(folded))
    return "the file name \"" + file + "\" is kept for the folder's own " + folded + ".html";
  return {};
}

std::filesystem::path runFilePath(const std::filesystem::path& dir, const std::string& stem,
                                  const std::string& extension, int shardIndex, int shardCount) {
  if (shardCount <= 1) return dir / (stem + extension);
  return dir / (stem + "-" + std::to_string(shardIndex) + "-of-" + std::to_string(shardCount) +
                extension);
}

std::vector<RowPlan> planGreetings(const std::vector<Recipient>& list,
                                   const GreetingsSettings& settings, const UpToDate& upToDate) {
  std::vector<RowPlan> plans;
  std::map<std::string, int> taken;  // folded name -> the row that has it
  for (const Recipient& r : list) {
    RowPlan p;
    p.recipient = r;
    // With three shares, share 1 takes the rows of index 1, 4, 7 and so on.
    p.inShard = settings.shardCount <= 1 || r.index % settings.shardCount == settings.shardIndex;
    p.problem = fileNameProblem(r.file);
    if (p.problem.empty()) {
      // The name is claimed before the lines are checked, and for rows of other shares too, so a
      // later row with the same name is refused even if this one turns out bad.
      const auto [at, fresh] = taken.emplace(foldedCase(r.file), r.row);
      if (!fresh)
        p.problem =
            "the file name \"" + r.file + "\" is taken by row " + std::to_string(at->second);
    }
    if (p.problem.empty()) {
      try {
        std::vector<FoldedLetter> folded;
        p.lines = r.lines.checked(&folded);
        p.folded = foldedNote(folded);
        p.message = p.lines.text();
      } catch (const MessageError& e) {
        p.problem = e.what();
      }
    }
    if (p.problem.empty()) {
      if (settings.pages)
        p.outputs.push_back({GreetingKind::Page, r.file + ".html", settings.pageOptions});
      if (settings.videos)
        p.outputs.push_back({GreetingKind::Video, r.file + ".mp4", settings.videoOptions});
      // Asked last because it needs p.message. upToDate must hold a function, since calling an
      // empty std::function throws.
      for (PlannedOutput& o : p.outputs) o.upToDate = upToDate(o, p.message);
    }
    plans.push_back(std::move(p));
  }
  return plans;
}

}  // namespace yulora
