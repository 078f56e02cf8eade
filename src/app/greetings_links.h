#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "greeting_list/greetings_plan.h"
#include "system/drive_folders.h"

namespace yulora {

// The page made once for a whole list (`greetings --link`): its name in the folder and the
// preview picture's beside it.
inline constexpr const char* kLinkedPage = "greeting.html";
inline constexpr const char* kLinkedPreview = "greeting.png";

// Gives each good row of this run its link: the page's address and the row's message in the
// # part.
void giveLinks(std::vector<RowPlan>& plans, const std::string& pageUrl);

// The links as CSV: a header (file, email, link and the list's own columns), then a line for
// each good row of this run.
std::string linksCsv(const std::vector<RowPlan>& plans);

// Writes the page without a message (its preview picture at previewUrl), the picture and the
// links, all three or none. Throws OutputFileError saying why not.
void writeLinkedPage(const std::filesystem::path& outDir, const DriveDirs& programDisk,
                     const std::filesystem::path& webBuild, const std::string& previewUrl,
                     const std::filesystem::path& links, const std::string& linksText);

}  // namespace yulora
