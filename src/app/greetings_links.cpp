/*
 * Turns the planned rows of a greeting list into links to one shared page and writes that page
 * out. giveLinks has to run before linksCsv, which copies each row's link into its table;
 * writeLinkedPage then stores the finished text with the page and its picture. Both passes pick
 * rows by the same test, so the table lists just the rows that were given a link.
 */
#include "app/greetings_links.h"

#include "app/page/web_page.h"
#include "greeting_list/csv_records.h"
#include "greeting_list/greeting_link.h"
#include "system/file_error.h"
#include "system/program_stop.h"
#include "system/replaced_files.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

bool linked(const RowPlan& p) {
  return p.inShard && p.problem.empty();
}

// The list's header names its columns in any case.
bool isEmail(const std::string& column) {
  std::string folded = column;
  for (char& c : folded)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
  return folded == "email";
}

// Only a view: the string must outlive the span.
std::span<const std::uint8_t> bytes(const std::string& s) {
  return {reinterpret_cast<const std::uint8_t*>(s.data()), s.size()};
}

}  // namespace

void giveLinks(std::vector<RowPlan>& plans, const std::string& pageUrl) {
  for (RowPlan& p : plans)
    if (linked(p)) p.link = pageUrl + "#" + linkFragment(p.lines);
}

std::string linksCsv(const std::vector<RowPlan>& plans) {
  std::vector<std::string> header = {"file", "email", "link"};
  if (!plans.empty())
    for (const auto& [name, value] : plans.front().recipient.extra)
      if (!isEmail(name)) header.push_back(name);
  std::string text = csvLine(header);
  for (const RowPlan& p : plans) {
    if (!linked(p)) continue;
    // The second field is held open for the address, so it lands under its fixed heading wherever
    // the list had it: extras Town=Oslo, EMAIL=x give file, x, link, Oslo.
    std::vector<std::string> fields = {p.recipient.file, "", p.link};
    for (const auto& [name, value] : p.recipient.extra) {
      if (isEmail(name))
        fields[1] = value;
      else
        fields.push_back(value);
    }
    text += csvLine(fields);
  }
  return text;
}

void writeLinkedPage(const fs::path& outDir, const DriveDirs& programDisk, const fs::path& webBuild,
                     const std::string& previewUrl, const fs::path& links,
                     const std::string& linksText) {
  const GreetingPages pages(programDisk, webBuild, previewUrl);
  const std::string page = pages.page(Message{});
  try {
    ReplacedFiles all;
    all.stage(outDir / kLinkedPage, bytes(page));
    all.stage(outDir / kLinkedPreview, pages.preview());
    all.stage(links, bytes(linksText));
    all.commit();
  } catch (const FileError& e) {
    throw OutputFileError(e.what());
  }
}

}  // namespace yulora
