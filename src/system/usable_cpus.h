#pragma once

#include <string>
#include <string_view>

namespace yulora {

// How many processors the program may keep busy, and what set that figure: the processors it
// may run on (its affinity, as taskset or a job runner set it), its control group's CPU quota
// and a cluster job's SLURM_CPUS_PER_TASK, whichever is least.
struct CpuAllowance {
  int count = 1;
  std::string limitedBy;  // "the processors it may run on", "its CPU quota", ...
};

// The least of the limits that are set (0: not set); at least 1.
CpuAllowance leastCpus(int affinity, int quota, int slurmCpusPerTask);

// The processors a CPU quota comes to, rounded up: a control group's cpu.max ("max 100000",
// "150000 100000"), or the quota and the period of the older cpu.cfs_quota_us and
// cpu.cfs_period_us given as one text ("-1 100000"). 0 when there is no quota or the text is
// not one.
int cpusOfQuota(std::string_view quotaAndPeriod);

// What this process may use now.
CpuAllowance usableCpus();

}  // namespace yulora
