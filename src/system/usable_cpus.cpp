/*
 * Works out a processor count from three sources, read afresh on each call: the scheduler's
 * affinity mask, the control group's quota files and a cluster job's environment variable. A
 * source that is unset or cannot be read gives 0, which only drops that limit. Both quota layouts
 * are turned into one text form, so a single parser serves them, and the smallest figure left wins
 * together with its label.
 */
#include "system/usable_cpus.h"

#include <sched.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <vector>

#include "system/file_error.h"
#include "system/regular_file.h"

namespace yulora {

namespace fs = std::filesystem;

namespace {

constexpr int kMostCpus = 4096;
const fs::path kCgroupRoot = "/sys/fs/cgroup";

// An unreadable file gives an empty text, which the quota parser takes as no quota; anything past
// 4096 bytes is cut off.
std::string smallFile(const fs::path& file) {
  std::uint8_t bytes[4096];
  try {
    return std::string(bytes, bytes + readFilePrefix(file, bytes));
  } catch (const FileError&) {
    return {};
  }
}

int affinityCpus() {
  cpu_set_t* set = CPU_ALLOC(kMostCpus);
  if (!set) return 0;
  const std::size_t size = CPU_ALLOC_SIZE(kMostCpus);
  const int n = sched_getaffinity(0, size, set) == 0 ? CPU_COUNT_S(size, set) : 0;
  CPU_FREE(set);
  return n;
}

// The folders of this process's control group and of those above it, the group's own first:
// a quota anywhere above holds it too.
std::vector<fs::path> groupFolders(const fs::path& mount, const std::string& path) {
  std::vector<fs::path> folders;
  // relative_path drops the leading slash, since joining an absolute path would discard the mount.
  // "/a/b" gives mount/a/b, mount/a, then the mount itself.
  for (fs::path p = fs::path(path).relative_path();; p = p.parent_path()) {
    folders.push_back(mount / p);
    if (p.empty()) break;
  }
  return folders;
}

int leastQuota(const std::vector<fs::path>& folders, bool unified) {
  int least = 0;
  for (const fs::path& dir : folders) {
    const std::string text =
        unified ? smallFile(dir / "cpu.max")
                : smallFile(dir / "cpu.cfs_quota_us") + " " + smallFile(dir / "cpu.cfs_period_us");
    const int cpus = cpusOfQuota(text);
    if (cpus > 0 && (least == 0 || cpus < least)) least = cpus;
  }
  return least;
}

// /proc/self/cgroup: "0::/PATH" for the unified hierarchy, "N:cpu,cpuacct:/PATH" for the older.
int quotaCpus() {
  std::istringstream lines(smallFile("/proc/self/cgroup"));
  int least = 0;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t a = line.find(':'), b = line.find(':', a + 1);
    if (a == std::string::npos || b == std::string::npos) continue;
    const std::string controllers = line.substr(a + 1, b - a - 1), path = line.substr(b + 1);
    int cpus = 0;
    if (controllers.empty()) {
      cpus = leastQuota(groupFolders(kCgroupRoot, path), true);
    } else if (("," + controllers + ",").find(",cpu,") != std::string::npos) {
      for (const char* mount : {"cpu", "cpu,cpuacct", "cpuacct,cpu"}) {
        const fs::path dir = kCgroupRoot / mount;
        std::error_code ec;
        if (fs::is_directory(dir, ec)) {
          cpus = leastQuota(groupFolders(dir, path), false);
          break;
        }
      }
    }
    if (cpus > 0 && (least == 0 || cpus < least)) least = cpus;
  }
  return least;
}

int slurmCpus() {
  const char* text = std::getenv("SLURM_CPUS_PER_TASK");
  if (!text) return 0;
  char* end = nullptr;
  const long n = std::strtol(text, &end, 10);
  // The whole text must be a number in range: "8x" counts as not set, and so does an overflow,
  // which strtol caps far above the limit.
  return end != text && *end == '\0' && n > 0 && n <= kMostCpus ? static_cast<int>(n) : 0;
}

}  // namespace

CpuAllowance leastCpus(int affinity, int quota, int slurmCpusPerTask) {
  CpuAllowance a{0, ""};
  const auto limit = [&](int n, const char* by) {
    // Strictly less, so on a tie the earlier limit keeps the label.
    if (n > 0 && (a.count == 0 || n < a.count)) a = {n, by};
  };
  limit(affinity, "the processors it may run on");
  limit(quota, "its CPU quota");
  limit(slurmCpusPerTask, "SLURM_CPUS_PER_TASK");
  if (a.count == 0) a = {1, "no processor count found"};
  return a;
}

int cpusOfQuota(std::string_view quotaAndPeriod) {
  std::istringstream in{std::string(quotaAndPeriod)};
  std::string quota;
  long long period = 0;
  if (!(in >> quota >> period) || period <= 0 || quota == "max") return 0;
  char* end = nullptr;
  const long long q = std::strtoll(quota.c_str(), &end, 10);
  // "-1", the older files' mark for no quota, ends here.
  if (*end != '\0' || q <= 0) return 0;
  // 150000 over 100000 gives 249999 / 100000 = 2; half a processor still gives 1, not the 0 that
  // means no quota.
  const long long cpus = (q + period - 1) / period;
  return cpus > kMostCpus ? kMostCpus : static_cast<int>(cpus);
}

CpuAllowance usableCpus() {
  return leastCpus(affinityCpus(), quotaCpus(), slurmCpus());
}

}  // namespace yulora
