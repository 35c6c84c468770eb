/*
 * Keeps the script's timers as dispatcher timers and tells JSTimers which have fired. Create works
 * out when a timer is due and Schedule posts it; Fired then schedules the next round or drops the
 * entry, and gathers the id for a shared call. Idle callbacks run on a separate chain that posts
 * itself again until they are switched off. Posted callbacks hold the object by bare pointer with
 * a weak reference to alive_, so one that runs after the object is gone does nothing.
 */
#include "timing_module.h"

#include "platform/dispatcher.h"

#include <chrono>
#include <unordered_map>
#include <vector>

namespace platform::react::detail {

namespace {

using Clock = Dispatcher::Clock;
using std::chrono::duration;
using std::chrono::milliseconds;

constexpr auto kFrame = std::chrono::duration_cast<Clock::duration>(duration<double>(1.0 / 60));

// The first frame of the 60 Hz clock after `time`.
Clock::time_point NextFrame(Clock::time_point time) {
    // Frames are counted from the clock's epoch, so timers set at different moments share the same
    // boundaries. The division drops the fraction: 2.5 frames gives 3, and exactly 2 gives 3 as
    // well.
    const auto frames = time.time_since_epoch() / kFrame + 1;
    return Clock::time_point(frames * kFrame);
}

// Wall-clock time, because Create compares it with the time at which the script says it set the
// timer.
double EpochMilliseconds() {
    return duration<double, std::milli>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class Timing final : public Object {
public:
    void Register(IReactModuleBuilder& builder) {
        builder.AddInitializer([this](ReactContext const& context) { context_ = context; });
        builder.AddMethod(u"createTimer", MethodReturnType::Void,
                          [this](JSValueArray a, MethodResultCallback, MethodResultCallback) {
                              Create(a.at(0).AsInt64(), a.at(1).AsDouble(), a.at(2).AsDouble(),
                                     a.at(3).AsBoolean());
                          });
        builder.AddMethod(u"deleteTimer", MethodReturnType::Void,
                          [this](JSValueArray a, MethodResultCallback, MethodResultCallback) {
                              Delete(a.at(0).AsInt64());
                          });
        builder.AddMethod(u"setSendIdleEvents", MethodReturnType::Void,
                          [this](JSValueArray a, MethodResultCallback, MethodResultCallback) {
                              SendIdleEvents(a.at(0).AsBoolean());
                          });
    }

    ~Timing() override {
        for (auto const& [id, timer] : timers_) {
            dispatcher_.CancelTimer(timer.dispatcherTimer);
        }
        dispatcher_.CancelTimer(idleTimer_);
    }

private:
    struct Timer {
        Clock::duration interval{};
        bool repeats = false;
        uint64_t dispatcherTimer = 0;
    };

    void Create(int64_t id, double durationMs, double scheduledAtMs, bool repeats) {
        // A reused id replaces its old timer; otherwise the old dispatcher timer would still fire
        // under the same id.
        Delete(id);
        const auto length = std::chrono::duration_cast<Clock::duration>(
            duration<double, std::milli>(std::max(durationMs, 0.0)));
        Timer timer;
        timer.repeats = repeats;
        // An interval shorter than a frame runs once a frame: it cannot spin.
        timer.interval = std::max(length, kFrame);
        Clock::time_point due;
        if (length <= kFrame) {
            due = NextFrame(Clock::now());
        } else {
            // Counted from when the script set it: the way here took some of the time.
            const double late = std::clamp(EpochMilliseconds() - scheduledAtMs, 0.0, durationMs);
            // For a 100 ms timer set 5 ms ago, late is 5 and the timer is due in 95 ms. The clamp
            // keeps a clock that stepped back from lengthening the wait, and a long delay from
            // putting the due time in the past.
            due = Clock::now() + length -
                  std::chrono::duration_cast<Clock::duration>(duration<double, std::milli>(late));
        }
        timers_[id] = timer;
        Schedule(id, due);
    }

    void Schedule(int64_t id, Clock::time_point due) {
        timers_[id].dispatcherTimer =
            dispatcher_.PostAt(due, [this, alive = std::weak_ptr<bool>(alive_), id, due] {
                if (alive.lock()) {
                    Fired(id, due);
                }
            });
    }

    void Delete(int64_t id) {
        if (const auto found = timers_.find(id); found != timers_.end()) {
            dispatcher_.CancelTimer(found->second.dispatcherTimer);
            timers_.erase(found);
        }
    }

    void Fired(int64_t id, Clock::time_point due) {
        const auto found = timers_.find(id);
        if (found == timers_.end()) {
            return;
        }
        if (found->second.repeats) {
            // Counted from the planned time, so small delays don't add up: due at 1000 with an
            // interval of 100, it may fire at 1003 and is next due at 1100. If it only runs at
            // 1250, the next is due at once and the one after at 1350.
            Schedule(id, std::max(due + found->second.interval, Clock::now()));
        } else {
            timers_.erase(found);
        }
        fired_.emplace_back(id);
        // The first id posts the call and later ones join it. Emptying fired_ there lets the next
        // id post again.
        if (fired_.size() == 1) {
            // Every timer that fires in this turn goes in one call.
            dispatcher_.Post([this, alive = std::weak_ptr<bool>(alive_)] {
                if (alive.lock()) {
                    context_.CallJSFunction(
                        u"JSTimers", u"callTimers",
                        [ids = std::exchange(fired_, {})](IJSValueWriter& writer) {
                            // The outer array is the argument list and the id list its one
                            // argument, as in [[3, 7]].
                            writer.WriteArrayBegin();
                            JSValue(ids).WriteTo(writer);
                            writer.WriteArrayEnd();
                        });
                }
            });
        }
    }

    void SendIdleEvents(bool send) {
        sendIdle_ = send;
        // A pending timer means the chain is still running, even if events went off and on within
        // a frame. A second chain would offer idle callbacks twice a frame.
        if (send && idleTimer_ == 0) {
            ScheduleIdle();
        }
    }

    void ScheduleIdle() {
        idleTimer_ = dispatcher_.PostAt(
            NextFrame(Clock::now()), [this, alive = std::weak_ptr<bool>(alive_)] {
                if (!alive.lock()) {
                    return;
                }
                idleTimer_ = 0;
                if (!sendIdle_) {
                    return;
                }
                context_.CallJSFunction(u"JSTimers", u"callIdleCallbacks",
                                        [now = EpochMilliseconds()](IJSValueWriter& writer) {
                                            writer.WriteArrayBegin();
                                            writer.WriteDouble(now);
                                            writer.WriteArrayEnd();
                                        });
                ScheduleIdle();
            });
    }

    Dispatcher& dispatcher_ = Dispatcher::RequireCurrent();
    ReactContext context_;
    std::unordered_map<int64_t, Timer> timers_;
    JSValueArray fired_;
    bool sendIdle_ = false;
    uint64_t idleTimer_ = 0;
    // Only its lifetime matters; the value is not read.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace

ReactModuleProvider TimingModule() {
    return [](IReactModuleBuilder& builder) {
        auto module = std::make_shared<Timing>();
        module->Register(builder);
        return module;
    };
}

} // namespace platform::react::detail
