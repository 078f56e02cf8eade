#pragma once

#include <filesystem>
#include <string>

namespace yulora {

// The temporaries of a run carry its owner in their names, ".STEM.PID@HOST.RANDOM", so that a
// later run can tell what a run killed on the way left behind (where a file system has no
// nameless files, or for a folder, which never is nameless).

// "PID@HOST" of this process: HOST is this computer's short name, so that runs on other
// computers writing to one shared folder never take each other's work for left over.
std::string ownerMark();

// ".STEM.OWNER." : what a temporary's name begins with, before the random part.
std::string ownedName(const std::string& stem);

// Removes from `folder` the files and folders left by runs of this computer and this user
// whose process is gone. Looks at each folder once in a process; never fails.
void removeLeftoversIn(const std::filesystem::path& folder);

}  // namespace yulora
