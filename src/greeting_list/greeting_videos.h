#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "greeting_list/list_errors.h"

namespace yulora {

// One recording: the program's own command line for it. What it writes to standard error is
// kept in memory while it runs, never on the disk it records to, which may be the one full.
struct VideoJob {
  std::vector<std::string> args;  // after the program's name
};

// How a recording ended: its exit status, or the signal that ended it, and the last line it
// wrote to its errors, without the program's name.
struct VideoJobEnd {
  int code = 0;
  int signal = 0;
  std::string said;
};

// Runs the jobs as child processes of `program`, at most `parallel` at once, and calls done in
// this process, in the order they end. Each recorder keeps its own machine, files and FFmpeg,
// and its failure or crash ends that job alone. Each is asked to stop when this process ends
// in any way, even killed. On Ctrl+C or a termination request no job is started any more; the
// running ones are asked to stop and waited for, and it returns false.
bool runVideoJobs(const std::filesystem::path& program, const std::vector<VideoJob>& jobs,
                  int parallel, const std::function<void(std::size_t, VideoJobEnd)>& done);

}  // namespace yulora
