#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora::testing {

// A print service of the test's own: cupsd with its configuration, spool and logs in a temp
// folder, listening only on a socket there. Its queues keep each job in a file of its own
// (job-N in jobs/), byte for byte as the service hands it to the printer. Stopped at the end.
class CupsServer {
 public:
  struct Queue {
    std::string name;
    bool accepting = true;
  };
  explicit CupsServer(const std::vector<Queue>& queues);
  ~CupsServer() { stop(); }
  CupsServer(const CupsServer&) = delete;
  CupsServer& operator=(const CupsServer&) = delete;

  // Whether it started and answers on its socket; why not otherwise.
  bool running() const { return server_ != nullptr; }
  const std::string& failure() const { return failure_; }
  // What a client puts in CUPS_SERVER to reach it.
  std::string socket() const { return (dir_ / "cups.sock").string(); }
  void stop();

  // The jobs that reached the printer, in job order, once count of them have (waits up to
  // ten seconds; fewer when they do not come).
  std::vector<std::string> jobs(std::size_t count) const;

 private:
  void writeConfiguration(const std::vector<Queue>& queues) const;
  bool waitForSocket() const;

  TempDir dir_;
  std::unique_ptr<ChildProcess> server_;
  std::string failure_;
};

}  // namespace yulora::testing
