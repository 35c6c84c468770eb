#pragma once
// The process's resident memory as the kernel counts it (/proc/self/status).

#include <cstdint>

namespace bench {

// VmRSS: resident now.
uint64_t ResidentBytes();
// VmHWM: the most that has been resident since the process started or since the last
// ResetPeakResident.
uint64_t PeakResidentBytes();
// Starts the peak again from what is resident now; false when the kernel refuses.
bool ResetPeakResident();

} // namespace bench
