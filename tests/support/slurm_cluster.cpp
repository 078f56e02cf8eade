/*
 * Runs a private one-node Slurm cluster for a test and talks to it through the ordinary command
 * line tools. Start-up goes in order: munged with a fresh key, then the configuration, then the
 * controller and the node, with a wait until the node reports idle. Every client command goes
 * through run, which points it at this cluster's configuration, and job queries are read out of
 * its text output. A failed start leaves its reason and the daemons' output in failure_ and ends
 * whatever had already started. Shutdown cancels jobs while the controller still answers and only
 * then ends the daemons.
 */
#include "support/slurm_cluster.h"

#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "support/process_events.h"

namespace yulora::testing {

namespace fs = std::filesystem;

namespace {

constexpr const char* kMunged = "/usr/sbin/munged";
constexpr const char* kSlurmctld = "/usr/sbin/slurmctld";
constexpr const char* kSlurmd = "/usr/sbin/slurmd";
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kPoll = std::chrono::milliseconds(100);

// A loopback port that nobody holds now.
int freePort() {
  // Binding to port 0 lets the kernel choose; getsockname then tells which port it chose. The
  // socket is closed before returning so that a daemon can bind the number itself. The result is 0
  // if either call fails.
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t size = sizeof addr;
  int port = 0;
  if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &size) == 0)
    port = ntohs(addr.sin_port);
  ::close(fd);
  return port;
}

// The effective user's name, used both as the daemons' user in the configuration and to pick the
// jobs to cancel at the end.
std::string userName() {
  const passwd* pw = ::getpwuid(::geteuid());
  return pw ? pw->pw_name : "root";
}

// A file that does not exist reads as an empty string, so logs() also works before every daemon
// has started.
std::string slurp(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// For paths pasted into shell command lines; spaces are kept, but the path must hold no single
// quote itself.
std::string quoted(const fs::path& p) {
  return "'" + p.string() + "'";
}

}  // namespace

SlurmCluster::SlurmCluster(int cpus) {
  for (const char* program : {kMunged, kSlurmctld, kSlurmd})
    if (!fs::exists(program)) {
      // A missing package is reported through failure_ rather than thrown, so that the test can
      // decide what to do about it.
      failure_ = std::string(program) +
                 " is not installed (tools/install-deps.sh installs munge and slurm-wlm)";
      return;
    }
  running_ = start(cpus);
  // The failure text already holds the logs by now, as await gathers them before stop ends the
  // daemons.
  if (!running_) stop();
}

bool SlurmCluster::start(int cpus) {
  const fs::path d = dir_.path();
  for (const char* sub : {"munge", "state", "spool", "log"}) fs::create_directories(d / sub);
  // munged takes a key only its owner can read, in a folder others cannot write.
  {
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string key(1024, '\0');
    random.read(key.data(), static_cast<std::streamsize>(key.size()));
    // The temporary stream closes at the end of this statement, so the whole key is on disk before
    // its permissions are narrowed.
    std::ofstream(d / "munge" / "munge.key", std::ios::binary) << key;
  }
  fs::permissions(d / "munge" / "munge.key", fs::perms::owner_read);
  fs::permissions(d, fs::perms::group_write | fs::perms::others_write, fs::perm_options::remove);
  const fs::path socket = d / "munge" / "munge.socket";
  // The exec replaces the shell, so the child's process id is the daemon's own, and -F keeps it in
  // the foreground; otherwise ended() would tell of the shell and not of munged. The -D of the two
  // Slurm daemons below does the same.
  munged_ = std::make_unique<ChildProcess>(shellCommand(
      std::string("exec ") + kMunged + " -F --socket=" + quoted(socket) + " --key-file=" +
      quoted(d / "munge" / "munge.key") + " --pid-file=" + quoted(d / "munge" / "munged.pid") +
      " --seed-file=" + quoted(d / "munge" / "munged.seed") + " --log-file=" +
      quoted(d / "log" / "munged.log") + " >" + quoted(d / "log" / "munged.out") + " 2>&1"));
  // The controller and the node authenticate through this socket, so they are started only once it
  // exists.
  if (!await("munged to make its socket", [&] { return fs::exists(socket); })) return false;

  const std::string user = userName();
  // This stream too is a temporary, closed at the final semicolon, so the file is complete before
  // either daemon reads it. Paths go in unquoted, unlike those in the shell commands.
  std::ofstream(d / "slurm.conf")
      << "ClusterName=yulora-test\n"
         "SlurmctldHost=localhost\n"
         "SlurmctldPort="
      << freePort() << "\nSlurmdPort=" << freePort()
      << "\n"
         // Every daemon listens on loopback only.
         "CommunicationParameters=NoCtldInAddrAny,NoInAddrAny\n"
         "AuthType=auth/munge\nCredType=cred/munge\nAuthInfo=socket="
      << socket.string() << "\nSlurmUser=" << user << "\nSlurmdUser=" << user
      << "\nStateSaveLocation=" << (d / "state").string()
      << "\nSlurmdSpoolDir=" << (d / "spool").string()
      << "\nSlurmctldPidFile=" << (d / "slurmctld.pid").string()
      << "\nSlurmdPidFile=" << (d / "slurmd.pid").string()
      << "\nSlurmctldLogFile=" << (d / "log" / "slurmctld.log").string()
      << "\nSlurmdLogFile=" << (d / "log" / "slurmd.log").string()
      << "\n"
         "ProctrackType=proctrack/linuxproc\n"
         "TaskPlugin=task/affinity\n"
         "SelectType=select/cons_tres\n"
         "SelectTypeParameters=CR_CPU_Memory\n"
         "SchedulerType=sched/backfill\n"
         "JobCompType=jobcomp/none\n"
         "JobAcctGatherType=jobacct_gather/none\n"
         "AccountingStorageType=accounting_storage/none\n"
         "MpiDefault=none\n"
         "ReturnToService=2\n"
         // A job stays known to the controller for the test's life.
         "MinJobAge=3600\n"
         "NodeName=localhost NodeAddr=127.0.0.1 CPUs="
      << cpus
      << " RealMemory=4000 State=UNKNOWN\n"
         "PartitionName=test Nodes=ALL Default=YES MaxTime=INFINITE State=UP\n";

  const fs::path conf = d / "slurm.conf";
  controller_ = std::make_unique<ChildProcess>(
      shellCommand("SLURM_CONF=" + quoted(conf) + " exec " + kSlurmctld + " -D -i -f " +
                   quoted(conf) + " >" + quoted(d / "log" / "slurmctld.out") + " 2>&1"));
  node_ = std::make_unique<ChildProcess>(
      shellCommand("SLURM_CONF=" + quoted(conf) + " exec " + kSlurmd + " -D -N localhost -f " +
                   quoted(conf) + " >" + quoted(d / "log" / "slurmd.out") + " 2>&1"));
  // Until the controller answers, sinfo fails, which simply means another poll. The prefix is
  // compared because the output ends with a newline.
  return await("its node to take jobs", [&] {
    const Finished f = run("sinfo -h -o %t", d);
    return f.exitCode == 0 && f.standardOutput.starts_with("idle");
  });
}

// Polls until `done` holds, but also stops as soon as a started daemon has ended. If munged dies
// at once, the wait is over at the next poll instead of after the full 60 seconds. Daemons not yet
// started are null and skipped.
bool SlurmCluster::await(const std::string& what, const std::function<bool()>& done) {
  bool ended = false;
  const auto endedOrDone = [&] {
    for (ChildProcess* daemon : {munged_.get(), controller_.get(), node_.get()})
      if (daemon && daemon->ended()) return ended = true;
    return done();
  };
  // The poll also succeeds when a daemon has ended, so `ended` must be checked to tell that from
  // real success.
  if (eventually(endedOrDone, kStartLimit, kPoll) && !ended) return true;
  failure_ =
      (ended ? "a daemon ended while waiting for " : "gave up waiting for ") + what + "\n" + logs();
  return false;
}

std::string SlurmCluster::logs() const {
  std::string text;
  for (const char* log : {"munged.out", "slurmctld.out", "slurmd.out"}) {
    const std::string t = slurp(dir_ / "log" / log);
    // Keeps the last 3000 bytes: of 3500 it skips 500, of 1200 none. The comparison comes first
    // because the unsigned subtraction would wrap for a shorter text.
    text += std::string("--- ") + log + "\n" + t.substr(t.size() > 3000 ? t.size() - 3000 : 0);
  }
  return text;
}

Finished SlurmCluster::run(const std::string& command, const fs::path& dir) const {
  // The command is pasted in unquoted for the shell to parse. SLURM_CONF is set for its first
  // simple command only, so in a pipeline the later parts do not see it.
  return runToEnd(shellCommand("cd " + quoted(dir) +
                               " && SLURM_CONF=" + quoted(dir_ / "slurm.conf") + " " + command),
                  std::chrono::seconds(60));
}

std::string SlurmCluster::submit(const std::string& args, const fs::path& dir) const {
  const Finished f = run("sbatch --parsable " + args, dir);
  // With --parsable the id may be followed by a semicolon and the cluster name: "42;yulora-test"
  // gives "42".
  std::string id = f.standardOutput.substr(0, f.standardOutput.find_first_of(";\n"));
  if (f.exitCode != 0 || id.empty()) {
    // This does not stop the test, so the caller still gets the empty id and has to check it.
    ADD_FAILURE() << "sbatch " << args << " was refused:\n" << f.output;
    return {};
  }
  return id;
}

std::string SlurmCluster::field(const std::string& job, const std::string& name) const {
  const Finished f = run("scontrol -o show job " + job, dir_.path());
  // The leading space makes the name match whole: "State" does not match inside "JobState=". In "
  // JobState=RUNNING Reason=None" the value runs from after the equals sign to the next space,
  // giving "RUNNING".
  const std::string key = " " + name + "=";
  const std::size_t at = f.standardOutput.find(key);
  // Also the result when scontrol fails or does not know the job.
  if (at == std::string::npos) return {};
  const std::size_t from = at + key.size();
  return f.standardOutput.substr(from, f.standardOutput.find_first_of(" \n", from) - from);
}

std::string SlurmCluster::state(const std::string& job) const {
  return field(job, "JobState");
}

std::string SlurmCluster::exitCode(const std::string& job) const {
  return field(job, "ExitCode");
}

std::string SlurmCluster::waitForEnd(const std::string& job, std::chrono::seconds timeout) const {
  std::string s;
  const auto ended = [&] {
    s = state(job);
    // An empty state means the query gave no answer, so polling goes on. Any state not listed here
    // counts as the end, failures and cancellations included.
    return !s.empty() && s != "PENDING" && s != "RUNNING" && s != "CONFIGURING" &&
           s != "COMPLETING" && s != "REQUEUED";
  };
  if (eventually(ended, timeout, kPoll)) return s;
  ADD_FAILURE() << "job " << job << " still " << s << " after " << timeout.count() << " s\n"
                << logs();
  return s;
}

// Can be called again, as the destructor does after an explicit stop: ended daemons are reset to
// null and passed over.
void SlurmCluster::stop() {
  if (controller_ && !controller_->ended()) {
    // Nothing of the tests runs on after them.
    run("scancel --user=" + userName() + " --full", dir_.path());
    eventually(
        [&] {
          const Finished f = run("squeue -h -o %i", dir_.path());
          // A failing squeue ends the wait too, since a controller that no longer answers would
          // otherwise cost the full 30 seconds.
          return f.exitCode != 0 || f.standardOutput.empty();
        },
        std::chrono::seconds(30), kPoll);
  }
  // munged goes last because the other two authenticate through it while they shut down.
  for (auto* daemon : {&node_, &controller_, &munged_}) {
    if (!*daemon) continue;
    // The whole group: slurmctld's script helper goes with it.
    ::kill(-(*daemon)->pid(), SIGTERM);
    (*daemon)->waitFor(std::chrono::seconds(30));
    daemon->reset();
  }
  running_ = false;
}

}  // namespace yulora::testing
