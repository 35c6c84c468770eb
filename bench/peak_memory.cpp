/*
 * Reads resident sizes from the kernel's status text and restarts the peak count.
 */
#include "peak_memory.h"

#include <fstream>
#include <string>

namespace bench {

namespace {

uint64_t StatusKilobytes(std::string const& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            // Leading blanks are skipped and parsing stops at the unit: "VmRSS: 1234 kB" gives
            // 1234.
            return std::stoull(line.substr(field.size() + 1));
        }
    }
    return 0;
}

} // namespace

uint64_t ResidentBytes() {
    return StatusKilobytes("VmRSS") * 1024;
}

uint64_t PeakResidentBytes() {
    return StatusKilobytes("VmHWM") * 1024;
}

bool ResetPeakResident() {
    // Writing 5 to clear_refs resets the peak resident size (Linux 4.0 and later).
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    // Sends the buffered byte now, so a refusal shows in the stream's state.
    clear.flush();
    return static_cast<bool>(clear);
}

} // namespace bench
