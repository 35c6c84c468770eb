#pragma once
// The viewer's time and the reference's, taken in pairs iteration by iteration in the
// same run, reported as medians with the median of the pairs' ratios and the limit
// that ratio must stay within. Medians, because other work on the machine delays the
// viewer's hand-offs between threads now and then, which the reference never makes.

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <string>
#include <vector>

namespace bench {

using Clock = std::chrono::steady_clock;

class SideBySide {
public:
    SideBySide(std::string oursName, std::string referenceName)
        : oursName_(std::move(oursName)), referenceName_(std::move(referenceName)) {}

    void Add(Clock::duration ours, Clock::duration reference) {
        ours_.push_back(std::chrono::duration<double, std::milli>(ours).count());
        reference_.push_back(std::chrono::duration<double, std::milli>(reference).count());
        ratios_.push_back(reference_.back() > 0 ? ours_.back() / reference_.back() : 0);
    }

    double Ratio() const { return Median(ratios_); }

    // Counters "<ours>_ms" and "<reference>_ms", "ratio", "limit", and "met" (1 when
    // the ratio is within the limit, else 0).
    void Report(benchmark::State& state, double limit) const {
        ReportAlso(state, "ratio");
        state.counters["limit"] = limit;
        state.counters["met"] = Ratio() <= limit ? 1 : 0;
    }

    // The two medians and the median ratio, under `ratioName`, for a figure with no limit.
    void ReportAlso(benchmark::State& state, std::string const& ratioName) const {
        state.counters[oursName_ + "_ms"] = Median(ours_);
        state.counters[referenceName_ + "_ms"] = Median(reference_);
        state.counters[ratioName] = Ratio();
    }

private:
    static double Median(std::vector<double> values) {
        if (values.empty()) {
            return 0;
        }
        const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
        std::nth_element(values.begin(), middle, values.end());
        return *middle;
    }

    std::string oursName_;
    std::string referenceName_;
    std::vector<double> ours_;
    std::vector<double> reference_;
    std::vector<double> ratios_;
};

} // namespace bench
