/*
 * Carries out one greetings run, from the list to the finished folder. Run::go first has plan()
 * read the list, compare it with the manifests in the folder and settle which rows are refused or
 * up to date; then it makes links, pages, videos and mails in that order and ends with the
 * records, the index and an exit code. Plans, outcomes and the counts of outputs left share one
 * row index. Each output made or failed lowers its row's count, and at zero rowFinished settles
 * the row. Once a stop is noticed, the stages after it are skipped, but the records and the index
 * are still written.
 */
#include "app/greetings_run.h"

#include <stdlib.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "app/exit_codes.h"
#include "app/greetings_links.h"
#include "app/named_choice.h"
#include "app/page/greeting_page_template.h"
#include "greeting/greeting_disk.h"
#include "greeting_list/greeting_videos.h"
#include "greeting_list/greetings_index.h"
#include "greeting_list/greetings_manifest.h"
#include "greeting_list/greetings_plan.h"
#include "greeting_list/greetings_results.h"
#include "greeting_list/list_errors.h"
#include "greeting_list/recipient_list.h"
#include "greeting_list/row_progress.h"
#include "host/interrupt.h"
#include "system/file_error.h"
#include "system/leftovers.h"
#include "system/regular_file.h"
#include "system/replaced_files.h"
#include "system/temporary_names.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kListLimit = 64u << 20;
constexpr std::size_t kOutputLimit = std::size_t{4} << 30;
constexpr std::size_t kProgramLimit = std::size_t{1} << 30;
// The least time between two writings of the records while pages are made, as each writing covers
// the whole list.
constexpr auto kRecordsEvery = std::chrono::seconds(1);
constexpr std::size_t kPagesAtOnce = 20;

[[noreturn]] void refuse(const std::string& why) {
  throw ListError(why);
}

std::vector<Recipient> readList(const fs::path& file) {
  try {
    const std::vector<std::uint8_t> bytes = readWholeFile(file, kListLimit, "greeting list");
    return readRecipientList(
        std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
  } catch (const FileError& e) {
    refuse(e.what());
  } catch (const ListError& e) {
    // The parser sees only the text, so the file's name is added here.
    refuse(file.string() + ": " + e.what());
  }
}

// The hash of an output in the folder; none unless it is a regular file there (a link is
// never taken for one).
std::optional<std::string> hashOf(const fs::path& file) {
  std::error_code ec;
  if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
  try {
    return contentHash(readWholeFile(file, kOutputLimit, "greeting"));
  } catch (const FileError&) {
    // A failed read counts as no hash, so notedFile finds no match by it.
    return std::nullopt;
  }
}

// A file of the run's own (an index, the results) that someone else wrote is never replaced:
// it stops the run.
void refuseForeign(const fs::path& file, bool (*isOurs)(std::string_view),
                   const std::string& what) {
  std::error_code ec;
  // The name itself is looked at, so a link whose target is gone still counts as a file in the
  // way.
  if (!fs::exists(fs::symlink_status(file, ec))) return;
  // Only the first 512 bytes are judged, so isOurs has to know a file by its beginning. An
  // unreadable file leaves n at 0 and is judged as empty text.
  std::array<std::uint8_t, 512> head{};
  std::size_t n = 0;
  try {
    n = readFilePrefix(file, head);
  } catch (const FileError&) {
    // Not a file that can be read: not one of ours either.
  }
  if (isOurs(std::string_view(reinterpret_cast<const char*>(head.data()), n))) return;
  refuse(file.string() + " is not " + what +
         " this program wrote, so it is left as it is (--force replaces it)");
}

// All that shapes a video besides its message: the recorder's options, the pictures it
// plays and the program itself.
std::string videoOptions(const GreetingsRequest& r) {
  char volume[32];
  std::snprintf(volume, sizeof volume, "%g", r.volume);
  // The hashes of the pictures and of the program are joined and hashed once more. A change in any
  // of them changes the options text, so videos noted under the old text no longer match.
  std::string made;
  for (const std::string& n : showPictureFiles()) {
    if (const auto h = hashOf(findOnDrive(r.programDisk, n))) made += *h;
  }
  try {
    made += contentHash(readWholeFile(r.program, kProgramLimit, "program"));
  } catch (const FileError& e) {
    refuse(e.what());
  }
  return "video palette=" + std::string(colourSetName(r.palette)) +
         " speaker=" + std::string(choiceName(kSpeakerNames, r.speaker)) + " volume=" + volume +
         " made=" + contentHash(made);
}

// A folder of the run's own inside the output folder, for the recordings until they are whole.
class WorkDir {
 public:
  explicit WorkDir(const fs::path& outDir) {
    // Done before the new folder exists, so the clearing cannot meet this run's own.
    removeLeftoversIn(outDir);
    // mkdtemp writes the unique name over the six X's in place, which is why the pattern is a
    // string of its own and path_ is taken from it afterwards.
    std::string pattern = (outDir / (ownedName("greetings-work") + "XXXXXX")).string();
    if (!mkdtemp(pattern.data())) refuse("cannot make a work folder in " + outDir.string());
    path_ = pattern;
    held_ = holdTemporaryName(path_.c_str(), TemporaryKind::Folder);
  }
  // Removal reports through an error code, as a destructor must not throw. The name is released
  // last, so it stays held for as long as the folder is there.
  ~WorkDir() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    releaseTemporaryName(held_);
  }
  // A copy would remove the same folder a second time, perhaps while the other still uses it.
  WorkDir(const WorkDir&) = delete;
  WorkDir& operator=(const WorkDir&) = delete;
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
  int held_ = -1;
};

// The state of one run, for a single call of go(). The request is held by reference and must
// outlive it.
class Run {
 public:
  explicit Run(const GreetingsRequest& r) : r_(r) {}
  int go();

 private:
  void plan();
  void refuseForeignOutputs();
  std::optional<ManifestEntry> notedFile(const PlannedOutput& out, const std::string& message);
  void makePages();
  void makeLinks();
  void makeMails();
  void makeVideos();
  void noteMade(std::size_t row, const PlannedOutput& out, std::string hash);
  void outputDone(std::size_t row, const PlannedOutput& out, std::string_view bytes);
  void outputFailed(std::size_t row, const std::string& why);
  void rowFinished(std::size_t row);
  void writeRecords();
  void writeIndex();
  std::string where(std::size_t row) const;

  const GreetingsRequest& r_;
  std::string listName_;
  std::vector<RowPlan> plans_;
  // At the same index as plans_. The records, the index and the exit code are all drawn from these
  // states.
  std::vector<RowOutcome> outcomes_;
  std::vector<int> outputsLeft_;  // per row, the outputs still to make
  // found_ is what the folder's manifests said at the start and is not changed after plan(); mine_
  // collects the outputs this run keeps or makes, and is the one written.
  GreetingsManifest found_, mine_;
  std::optional<GreetingPageTemplate> pages_;
  // Empty until plan() has counted the work, so nothing may report progress before that.
  std::optional<RowProgress> progress_;
  std::chrono::steady_clock::time_point recordsWritten_{};
  // For the closing line only; makeLinks can move a row from one count to the other.
  int made_ = 0, upToDate_ = 0;
  bool stopped_ = false;
};

std::string Run::where(std::size_t row) const {
  return listName_ + " row " + std::to_string(plans_[row].recipient.row);
}

// The entry of the manifests that the folder's file is, with its stamp now; none when the file
// is not one of them. A file with the size and time noted is taken at its word (its bytes are
// read only with --verify); one whose time changed is known by its hash.
std::optional<ManifestEntry> Run::notedFile(const PlannedOutput& out, const std::string& message) {
  const auto noted = found_.entriesFor(out.name, message, out.options);
  if (noted.empty()) return std::nullopt;
  const fs::path file = r_.outDir / out.name;
  const auto stamp = stampOf(file);
  if (!stamp) return std::nullopt;
  std::optional<std::string> hash;
  for (const ManifestEntry* e : noted) {
    // Size and time must both agree. Say 900 bytes at time 5 were noted: a file of 900 bytes at
    // time 7 goes on to the hash, and one of 901 bytes is passed over below without being read.
    if (!r_.verify && e->stamp == *stamp && stamp->writtenNs != 0) return *e;
    // An entry with time 0 is not held to its size; the hash alone decides.
    const bool older = e->stamp.writtenNs == 0;
    if (!older && e->stamp.size != stamp->size) continue;
    // Kept for the entries that follow, so a large video is not read again for each.
    if (!hash) hash = hashOf(file);
    if (hash && *hash == e->hash) {
      // The copy carries the stamp of now. Once it is in the new manifest, the next run can match
      // the file without reading it.
      ManifestEntry found = *e;
      found.stamp = *stamp;
      return found;
    }
  }
  return std::nullopt;
}

void Run::plan() {
  const std::vector<Recipient> list = readList(r_.list);
  std::error_code ec;
  if (!r_.check) fs::create_directories(r_.outDir, ec);
  // create_directories returns false for a folder that is already there, so the error code and a
  // second look decide instead of its result.
  if (!r_.check && (ec || !fs::is_directory(r_.outDir, ec)))
    refuse("cannot make the folder " + r_.outDir.string() + (ec ? ": " + ec.message() : ""));
  // Has to be filled before planGreetings runs, since the callback below searches it through
  // notedFile.
  found_ = readManifests(r_.outDir, r_.force);
  if (!r_.force && !r_.check) {
    refuseForeign(runFilePath(r_.outDir, "index", ".html", r_.shardIndex, r_.shardCount),
                  isGreetingsIndex, "a list of greetings");
    refuseForeign(resultsPath(r_.outDir, r_.shardIndex, r_.shardCount), isGreetingsResults,
                  "the results of greetings");
  }
  GreetingsSettings settings;
  settings.pages = r_.pages;
  settings.videos = r_.videos;
  settings.shardIndex = r_.shardIndex;
  settings.shardCount = r_.shardCount;
  if (r_.pages) {
    pages_.emplace(r_.programDisk, r_.webBuild);
    settings.pageOptions = "page made=" + pages_->fingerprint();
  }
  if (r_.videos) settings.videoOptions = videoOptions(r_);
  // The callback can only answer yes or no, so the entries it matched are set aside by output
  // name, for the loop below to note in mine_.
  std::map<std::string, ManifestEntry> kept;
  plans_ = planGreetings(list, settings, [&](const PlannedOutput& o, const std::string& message) {
    const auto entry = notedFile(o, message);
    if (entry) kept[o.name] = *entry;
    return entry.has_value();
  });
  if (r_.mail) checkMailAddresses(plans_);

  // Placed between planning and the loop below: it needs the upToDate marks, and the problems it
  // sets become the Bad state there.
  if (!r_.force) refuseForeignOutputs();
  outcomes_.resize(plans_.size());
  outputsLeft_.resize(plans_.size());
  int work = 0, refused = 0;
  for (std::size_t i = 0; i < plans_.size(); ++i) {
    const RowPlan& p = plans_[i];
    RowOutcome& o = outcomes_[i];
    if (!p.problem.empty()) {
      o.status = RowStatus::Bad;
      // Adds 1 only for a row of this shard. Refused rows of other shards get the state but are
      // not counted.
      refused += p.inShard;
      continue;
    }
    if (!p.folded.empty() && p.inShard)
      std::fprintf(stderr, "yulora greetings: %s: %s\n", where(i).c_str(), p.folded.c_str());
    for (const PlannedOutput& out : p.outputs) {
      // Later stages skip outputs that are up to date, so they enter the new manifest here or not
      // at all. A row with its page in place and its video still to make ends with one output
      // left.
      if (out.upToDate && p.inShard) mine_.note(kept[out.name]);
      outputsLeft_[i] += !out.upToDate;
    }
    // Tested before the shard, so another shard's row whose outputs are all in place is up to
    // date, not left to the other run. A row with no outputs lands here too; makeLinks may then
    // count it as made.
    if (outputsLeft_[i] == 0) {
      o.status = RowStatus::UpToDate;
      upToDate_ += p.inShard;
    } else if (!p.inShard) {
      o.status = RowStatus::OtherRun;
    } else {
      ++work;
    }
  }
  progress_.emplace(r_.check ? 0 : work, refused, stdout);
  // A second loop, because say() needs progress_, and progress_ needs the totals of the first.
  for (std::size_t i = 0; i < plans_.size(); ++i)
    if (plans_[i].inShard && !plans_[i].problem.empty())
      progress_->say("yulora greetings: " + where(i) + ": " + plans_[i].problem, stderr);
}

// A row whose file name is taken in the folder by a file no manifest notes is refused: the
// file is someone else's.
void Run::refuseForeignOutputs() {
  for (RowPlan& p : plans_) {
    if (!p.inShard || !p.problem.empty()) continue;
    for (const PlannedOutput& out : p.outputs) {
      std::error_code ec;
      // Three kinds pass: an output that is up to date, one whose name a manifest notes, whatever
      // the file holds now, and one whose name is free.
      if (out.upToDate || found_.owns(out.name) ||
          !fs::exists(fs::symlink_status(r_.outDir / out.name, ec)))
        continue;
      p.problem = (r_.outDir / out.name).string() +
                  " is a file this program did not make, so it is left as it is (--force "
                  "replaces it)";
      // One foreign file refuses the whole row: the stages skip rows with a problem, so its other
      // outputs are not made either.
      break;
    }
  }
}

void Run::rowFinished(std::size_t row) {
  RowOutcome& o = outcomes_[row];
  // A failure sticks. If the page failed and the video then succeeded, the row reaches zero as
  // Failed and is not added to made_.
  const bool failed = o.status == RowStatus::Failed;
  if (!failed) {
    o.status = RowStatus::Made;
    ++made_;
  }
  const RowPlan& p = plans_[row];
  std::string what = where(row) + " (" + p.recipient.file + "): ";
  what += failed ? "failed" : "made";
  progress_->rowDone(what, failed);
}

void Run::noteMade(std::size_t row, const PlannedOutput& out, std::string hash) {
  // The file must already have its final name, so that the stamp noted is the one a later run will
  // find.
  const auto stamp = stampOf(r_.outDir / out.name);
  mine_.note(
      {out.name, plans_[row].message, out.options, std::move(hash), stamp.value_or(FileStamp{})});
}

void Run::outputDone(std::size_t row, const PlannedOutput& out, std::string_view bytes) {
  // Goes first: if it throws, nothing has been noted or counted down, and the caller can still
  // hand the output to outputFailed.
  replaceFile(r_.outDir / out.name, bytes);
  noteMade(row, out, contentHash(bytes));
  if (--outputsLeft_[row] == 0) rowFinished(row);
}

void Run::outputFailed(std::size_t row, const std::string& why) {
  RowOutcome& o = outcomes_[row];
  // The first failure of a row is the one told and kept as its reason; further ones only count
  // down.
  if (o.status != RowStatus::Failed) {
    o.status = RowStatus::Failed;
    o.why = why;
    progress_->say("yulora greetings: " + where(row) + ": " + why, stderr);
  }
  if (--outputsLeft_[row] == 0) rowFinished(row);
}

// One page for every row, and a link a row that carries its message.
void Run::makeLinks() {
  giveLinks(plans_, r_.pageUrl);
  writeLinkedPage(r_.outDir, r_.programDisk, r_.webBuild, r_.previewUrl,
                  runFilePath(r_.outDir, "links", ".csv", r_.shardIndex, r_.shardCount),
                  linksCsv(plans_));
  for (std::size_t i = 0; i < plans_.size(); ++i) {
    // Rows with a page or video still to make are left to rowFinished, so none is counted as made
    // twice.
    if (plans_[i].link.empty() || outputsLeft_[i] > 0) continue;
    // A link is made in no time: a row of nothing else is made, not a step of the progress.
    if (outcomes_[i].status == RowStatus::UpToDate) --upToDate_;
    outcomes_[i].status = RowStatus::Made;
    ++made_;
  }
}

// The preview, made once for every mail, then the mails to send.
void Run::makeMails() {
  VideoJob job;
  if (!r_.diskOption.empty()) job.args = {"--disk", r_.diskOption.string()};
  const fs::path preview = r_.outDir / kPreviewFile;
  job.args.insert(job.args.end(),
                  {"record", preview.string(), "--palette", std::string(colourSetName(r_.palette))});
  VideoJobEnd end;
  // A stop is looked for before the exit code, or an interrupted preview would be reported as one
  // that could not be made.
  if (!runVideoJobs(r_.program, {job}, 1, [&](std::size_t, VideoJobEnd e) { end = e; }) ||
      interruptRequested()) {
    stopped_ = true;
    return;
  }
  if (end.code != kExitDone) refuse("the mails' preview was not made: " + end.said);
  // Indexed like plans_. Refused, failed and unmade rows, and those left to another run, stay
  // false.
  std::vector<bool> made(plans_.size());
  for (std::size_t i = 0; i < plans_.size(); ++i)
    made[i] = outcomes_[i].status == RowStatus::Made || outcomes_[i].status == RowStatus::UpToDate;
  try {
    replaceFile(runFilePath(r_.outDir, "mails", ".csv", r_.shardIndex, r_.shardCount),
                mailsCsv(plans_, made, r_.mailSettings, r_.outDir));
  } catch (const FileError& e) {
    refuse(e.what());
  }
}

// The pages go into the folder a few at a time: each is written whole beside its name, and a
// batch is renamed into place together, with one wait for the folder to reach the disk.
void Run::makePages() {
  // out points into plans_, so that vector must not be resized while pages are waiting.
  struct Staged {
    std::size_t row;
    const PlannedOutput* out;
    std::string hash;
  };
  std::vector<Staged> staged;
  ReplacedFiles batch;
  const auto commit = [&] {
    try {
      batch.commit();
    } catch (const FileError& e) {
      // A failed commit counts as a failure of each page in the batch, whichever of them caused
      // it.
      for (const Staged& s : staged) outputFailed(s.row, e.what());
      staged.clear();
      return;
    }
    // Noted only after the commit, because noteMade stamps the file under its final name. Until
    // then a page is missing from mine_, and so from the records.
    for (const Staged& s : staged) {
      noteMade(s.row, *s.out, s.hash);
      if (--outputsLeft_[s.row] == 0) rowFinished(s.row);
    }
    staged.clear();
  };
  for (std::size_t i = 0; i < plans_.size() && !stopped_; ++i) {
    const RowPlan& p = plans_[i];
    if (!p.inShard || !p.problem.empty()) continue;
    for (const PlannedOutput& out : p.outputs) {
      if (out.kind != GreetingKind::Page || out.upToDate) continue;
      try {
        const std::string page = pages_->page(p.lines);
        batch.stage(r_.outDir / out.name,
                    std::span(reinterpret_cast<const std::uint8_t*>(page.data()), page.size()));
        // Reached only when staging succeeded, so a page that failed here is not counted down
        // again by the commit.
        staged.push_back({i, &out, contentHash(page)});
      } catch (const std::runtime_error& e) {  // a page too large, a file not staged
        outputFailed(i, e.what());
      }
    }
    stopped_ = interruptRequested();
    // A stop commits too, so pages already staged are not lost. The size is tested after each row,
    // not after each page.
    if (staged.size() >= kPagesAtOnce || stopped_) commit();
    if (std::chrono::steady_clock::now() - recordsWritten_ >= kRecordsEvery) writeRecords();
  }
  // Takes the rest: of 45 rows with one page each, the loop commits 20 and 20, and 5 are left for
  // here.
  commit();
}

void Run::makeVideos() {
  // planned[k] describes jobs[k]. Both vectors must grow together, as the callback gets only the
  // job's number to find its row by.
  struct Planned {
    std::size_t row;
    const PlannedOutput* out;
    fs::path file;
  };
  std::vector<Planned> planned;
  std::vector<VideoJob> jobs;
  // Lives until the function returns, and then takes with it whatever failed or stopped recordings
  // left behind.
  const WorkDir work(r_.outDir);
  for (std::size_t i = 0; i < plans_.size(); ++i) {
    const RowPlan& p = plans_[i];
    if (!p.inShard || !p.problem.empty()) continue;
    for (const PlannedOutput& out : p.outputs) {
      if (out.kind != GreetingKind::Video || out.upToDate) continue;
      const std::string n = std::to_string(i);
      VideoJob job;
      if (!r_.diskOption.empty()) job.args = {"--disk", r_.diskOption.string()};
      char volume[32];
      // Seventeen significant digits bring a double back exactly, so the recorder gets the very
      // volume asked for.
      std::snprintf(volume, sizeof volume, "%.17g", r_.volume);
      const fs::path file = work.path() / (n + ".mp4");
      job.args.insert(job.args.end(),
                      {"record", file.string(), "--message", p.message, "--palette",
                       std::string(colourSetName(r_.palette)), "--speaker",
                       std::string(choiceName(kSpeakerNames, r_.speaker)), "--volume", volume});
      // Recordings side by side share the cores already: each encodes on one.
      if (r_.jobs > 1) job.args.insert(job.args.end(), {"--threads", "1"});
      jobs.push_back(std::move(job));
      planned.push_back({i, &out, file});
    }
  }
  const bool whole = runVideoJobs(r_.program, jobs, r_.jobs, [&](std::size_t k, VideoJobEnd end) {
    const Planned& v = planned[k];
    if (end.code != kExitDone && interruptRequested()) return;  // stopped, not failed: made next time
    try {
      if (end.code != kExitDone) {
        // The recorder's own words come first, then the signal, then the exit code. One that said
        // nothing and was ended by signal 9 gives "the recorder ended on signal 9".
        const std::string& why = end.said;
        outputFailed(v.row, !why.empty() ? why
                            : end.signal != 0
                                ? "the recorder ended on signal " + std::to_string(end.signal)
                                : "the recorder ended with exit code " + std::to_string(end.code));
        return;
      }
      // The bytes read here are both written and hashed by outputDone, so the manifest describes
      // exactly what was put in the folder.
      const auto bytes = readWholeFile(v.file, kOutputLimit, "video");
      outputDone(v.row, *v.out,
                 std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
      std::error_code ec;
      // Removed at once, so that the work folder does not keep a second copy of each video until
      // the end. A failure can be ignored, as the folder itself is removed later.
      fs::remove(v.file, ec);
    } catch (const FileError& e) {
      outputFailed(v.row, e.what());
    }
    // No waiting for a second to pass, as with the pages. A recorder that failed has returned
    // above, and its row enters the records at the next writing.
    writeRecords();
  });
  stopped_ = stopped_ || !whole || interruptRequested();
}

// The manifest and the results, kept current while the run goes on.
void Run::writeRecords() {
  try {
    replaceFile(manifestPath(r_.outDir, r_.shardIndex, r_.shardCount), mine_.text());
    replaceFile(resultsPath(r_.outDir, r_.shardIndex, r_.shardCount),
                greetingsResults(plans_, outcomes_));
  } catch (const FileError& e) {
    // Told, but not the end of the run: the greetings go on, and go() writes the records once more
    // at the end.
    progress_->say(std::string("yulora greetings: ") + e.what(), stderr);
  }
  // Set after a failure as well, so a disk that stays full is not tried again for every page.
  recordsWritten_ = std::chrono::steady_clock::now();
}

void Run::writeIndex() {
  replaceFile(runFilePath(r_.outDir, "index", ".html", r_.shardIndex, r_.shardCount),
              greetingsIndexPage(listName_, plans_, outcomes_, r_.shardCount));
}

int Run::go() {
  installInterruptHandler();
  // Set before plan(), whose messages name their rows through where().
  listName_ = r_.list.filename().string();
  plan();
  // A check ends here, with the states plan() gave and no greeting made. Refused rows alone decide
  // its exit code.
  if (r_.check) {
    const ResultCounts counts = countResults(plans_, outcomes_);
    for (const std::string& line : countLines(counts)) std::printf("%s\n", line.c_str());
    return counts.of(RowStatus::Bad) > 0 ? kExitRowsRefused : kExitDone;
  }
  // Written before the first greeting is made, so that a run cut short still leaves a manifest of
  // the outputs it kept.
  writeRecords();
  // Must come before the pages and videos, while outputsLeft_ still shows which rows have nothing
  // else to make. Afterwards, finished rows would be counted again and failed ones turned into
  // made.
  if (!r_.pageUrl.empty()) makeLinks();
  if (r_.pages) makePages();
  if (r_.videos && !stopped_) makeVideos();
  progress_->finish();
  stopped_ = stopped_ || interruptRequested();
  if (stopped_)
    for (RowOutcome& o : outcomes_)
      if (o.status == RowStatus::NotMade) o.why = "the run was stopped";
  // Comes after the pages and videos because it reads the final states to tell which rows are
  // ready.
  if (r_.mail && !stopped_) makeMails();
  writeRecords();
  try {
    writeIndex();
  } catch (const FileError& e) {
    refuse(e.what());
  }

  const ResultCounts counts = countResults(plans_, outcomes_);
  const int refused = counts.of(RowStatus::Bad), failed = counts.of(RowStatus::Failed);
  const std::string ofThem = refused > 0 ? " (" + std::to_string(refused) + " refused)" : "";
  // The failed figure includes the refused rows: 2 refused and 1 failed print as "3 failed (2
  // refused)".
  std::printf("%d made, %d up to date, %d failed%s%s; the list is %s\n", made_, upToDate_,
              refused + failed, ofThem.c_str(), stopped_ ? ", stopped before the rest" : "",
              runFilePath(r_.outDir, "index", ".html", r_.shardIndex, r_.shardCount).c_str());
  // A stop outranks a failure, and a failure outranks refused rows, so the exit code tells only
  // the first of these that applies.
  if (stopped_) return interruptExitCode();
  return failed > 0 ? kExitError : refused > 0 ? kExitRowsRefused : kExitDone;
}

}  // namespace

int makeGreetings(const GreetingsRequest& request) {
  Run run(request);
  return run.go();
}

}  // namespace yulora
