/*
 * Sets up and runs a private cupsd in a temp folder. The constructor writes the configuration,
 * starts the server as a ChildProcess and waits until its socket accepts a connection; if that
 * fails, failure_ holds the reason and server_ is empty, which is how running() tells. Printed
 * jobs pass from the service to the backend script, which leaves them as files in the jobs folder,
 * and jobs() polls that folder and reads them back.
 */
#include "support/cups_server.h"

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <fstream>
#include <thread>

namespace yulora::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kCupsd = "/usr/sbin/cupsd";
constexpr const char* kCupsLibexec = "/usr/lib/cups";

// A printer that keeps each job in a file of its own: the folder comes from the queue's
// device address, testfile:/folder. Called without arguments it lists no devices.
constexpr const char* kFileBackend = R"(#!/bin/sh
[ $# -eq 0 ] && exit 0
dir="${DEVICE_URI#testfile:}"
if [ -n "$6" ]; then cat "$6"; else cat; fi > "$dir/.job-$1" && mv "$dir/.job-$1" "$dir/job-$1"
)";

void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace

CupsServer::CupsServer(const std::vector<Queue>& queues) {
  if (!fs::exists(kCupsd)) {
    failure_ = std::string(kCupsd) + " is not installed (tools/install-deps.sh installs it)";
    return;
  }
  writeConfiguration(queues);
  // In the foreground, its own output in its log folder.
  const std::string conf = (dir_ / "etc" / "cupsd.conf").string();
  const std::string files = (dir_ / "etc" / "cups-files.conf").string();
  const std::string log = (dir_ / "log" / "cupsd.out").string();
  // The exec puts cupsd in the shell's place under the same pid, so the SIGTERM of stop() reaches
  // the server itself. With -f it does not detach, so ended() tells of cupsd's own end.
  server_ = std::make_unique<ChildProcess>(shellCommand(
      std::string("exec ") + kCupsd + " -f -c '" + conf + "' -s '" + files + "' >'" + log +
      "' 2>&1"));
  if (!waitForSocket()) {
    failure_ = "cupsd did not start; see " + (dir_ / "log").string();
    stop();
  }
}

void CupsServer::writeConfiguration(const std::vector<Queue>& queues) const {
  const fs::path d = dir_.path();
  for (const char* sub : {"etc", "spool", "tmp", "cache", "state", "log", "bin/backend", "jobs"})
    fs::create_directories(d / sub);
  // The service's programs, with our printer among the backends.
  fs::create_directory_symlink(fs::path(kCupsLibexec) / "daemon", d / "bin" / "daemon");
  // ServerBin points at this bin folder, so the installed filters have to be reachable from it;
  // only the backend folder is our own.
  fs::create_directory_symlink(fs::path(kCupsLibexec) / "filter", d / "bin" / "filter");
  writeFile(d / "bin" / "backend" / "testfile", kFileBackend);
  // Run as the service's own user only when the backend is not world-executable: it then
  // runs as the user who started cupsd, who owns the jobs folder.
  fs::permissions(d / "bin" / "backend" / "testfile", fs::perms::owner_all);

  writeFile(d / "etc" / "cupsd.conf", "Listen " + socket() +
                                          "\n"
                                          "LogLevel info\n"
                                          "Browsing No\n"
                                          "WebInterface No\n"
                                          "<Location />\n"
                                          "Order allow,deny\n"
                                          "Allow all\n"
                                          "</Location>\n");
  // The folders the service writes to are all moved into the temp folder; DataDir alone stays with
  // the installed files.
  std::string files = "ServerRoot " + (d / "etc").string() + "\nServerBin " + (d / "bin").string() +
                      "\nRequestRoot " + (d / "spool").string() + "\nTempDir " +
                      (d / "tmp").string() + "\nCacheDir " + (d / "cache").string() +
                      "\nStateDir " + (d / "state").string() + "\nAccessLog " +
                      (d / "log" / "access_log").string() + "\nErrorLog " +
                      (d / "log" / "error_log").string() + "\nPageLog " +
                      (d / "log" / "page_log").string() + "\nDataDir /usr/share/cups\n";
  if (::geteuid() != 0) {
    // Not root: cupsd cannot change user, so it runs everything as the one that started it.
    const passwd* pw = ::getpwuid(::geteuid());
    const group* gr = ::getgrgid(::getegid());
    // A user or group without an entry in the system's database gets no line here.
    if (pw) files += std::string("User ") + pw->pw_name + "\n";
    if (gr) files += std::string("Group ") + gr->gr_name + "\nSystemGroup " + gr->gr_name + "\n";
  }
  writeFile(d / "etc" / "cups-files.conf", files);

  std::string printers;
  for (std::size_t i = 0; i < queues.size(); ++i) {
    // The first queue becomes the default, the one a client reaches without naming a printer:
    // queues a and b give <DefaultPrinter a> and <Printer b>. They share one jobs folder, which
    // works because cupsd numbers jobs across all its queues.
    const char* tag = i == 0 ? "DefaultPrinter" : "Printer";
    printers += std::string("<") + tag + " " + queues[i].name +
                ">\nDeviceURI testfile:" + (d / "jobs").string() + "\nState Idle\nAccepting " +
                (queues[i].accepting ? "Yes" : "No") + "\nShared No\n</" + tag + ">\n";
  }
  writeFile(d / "etc" / "printers.conf", printers);
  // cupsd refuses configuration that others can write.
  for (const char* sub : {"etc", "bin", "bin/backend"})
    fs::permissions(d / sub, fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
}

bool CupsServer::waitForSocket() const {
  sockaddr_un addr{};
  addr.sun_family = AF_UNIX;
  const std::string path = socket();
  // sun_path is a small fixed array (108 bytes on Linux) that must also hold the closing null, so
  // a temp folder with a very long path counts as a failed start. The check is what lets the
  // strcpy below fit.
  if (path.size() >= sizeof addr.sun_path) return false;
  std::strcpy(addr.sun_path, path.c_str());
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (std::chrono::steady_clock::now() < deadline) {
    // A cupsd that gave up, for instance over its configuration, is noticed here instead of after
    // the full twenty seconds.
    if (server_->ended()) return false;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    // A connection is the test, not the presence of the socket file, as that can exist before
    // anything listens on it.
    const bool up = ::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    if (up) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  return false;
}

// The first line makes a second call do nothing, so the destructor may follow an explicit stop().
// A server that outlasts the twenty seconds is killed by waitFor(), which also fails the test. The
// jobs folder can still be read afterwards.
void CupsServer::stop() {
  if (!server_) return;
  server_->signal(SIGTERM);
  server_->waitFor(std::chrono::seconds(20));
  server_.reset();
}

std::vector<std::string> CupsServer::jobs(std::size_t count) const {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  std::vector<std::pair<int, fs::path>> found;
  while (true) {
    // Each look starts afresh, so a job seen in an earlier round is not listed twice.
    found.clear();
    for (const auto& e : fs::directory_iterator(dir_ / "jobs")) {
      const std::string name = e.path().filename().string();
      // The backend writes to .job-N and renames it once it is whole, so the prefix passes over
      // jobs still being written. The number follows the four characters of the prefix: job-12
      // gives 12.
      if (name.starts_with("job-")) found.emplace_back(std::stoi(name.substr(4)), e.path());
    }
    // The count is a minimum: jobs beyond it are returned too, and a count of 0 takes whatever a
    // single look finds.
    if (found.size() >= count || std::chrono::steady_clock::now() > deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  // Sorting by number puts job-9 before job-10, which sorting by name would reverse.
  std::sort(found.begin(), found.end());
  std::vector<std::string> out;
  for (const auto& [id, path] : found) {
    std::ifstream in(path, std::ios::binary);
    out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  return out;
}

}  // namespace yulora::testing
