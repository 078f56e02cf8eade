#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/test_machine.h"

namespace yulora::testing {

// A one-node Slurm cluster of the test's own, from the system's packages: munged with a key
// and socket of its own, slurmctld and slurmd with their configuration, state and logs in a
// temp folder, listening only on loopback ports nobody else holds. Jobs run as the user who
// runs the tests. Every job is cancelled and every daemon ended when it goes.
class SlurmCluster {
 public:
  explicit SlurmCluster(int cpus);
  ~SlurmCluster() { stop(); }
  SlurmCluster(const SlurmCluster&) = delete;
  SlurmCluster& operator=(const SlurmCluster&) = delete;

  // Whether it started and its node takes jobs; why not otherwise.
  bool running() const { return running_; }
  const std::string& failure() const { return failure_; }
  // Its logs, for a failure's message.
  std::string logs() const;

  // A shell command line with the cluster's client configuration (SLURM_CONF) set; in dir.
  Finished run(const std::string& command, const std::filesystem::path& dir) const;
  // sbatch --parsable ARGS in dir: the job's id, empty when it was refused (the test fails).
  std::string submit(const std::string& args, const std::filesystem::path& dir) const;
  // A job's state (PENDING, RUNNING, COMPLETED, FAILED, CANCELLED...) and exit code ("0:0"), as
  // the controller tells them; for an array job, those of its task `id_N`.
  std::string state(const std::string& job) const;
  std::string exitCode(const std::string& job) const;
  // Waits up to `timeout` until the job has ended; its last state.
  std::string waitForEnd(const std::string& job, std::chrono::seconds timeout) const;

  void stop();

 private:
  bool start(int cpus);
  std::string field(const std::string& job, const std::string& name) const;
  bool await(const std::string& what, const std::function<bool()>& done);

  TempDir dir_;
  std::unique_ptr<ChildProcess> munged_, controller_, node_;
  bool running_ = false;
  std::string failure_;
};

}  // namespace yulora::testing
