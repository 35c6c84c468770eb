/*
 * Runs animations as a graph of numbered nodes whose results reach views as changed props. Script
 * calls build the graph and start animations; view events and frame ticks put new numbers into
 * nodes. Changed posts one merged Update for script calls and events, while Frame steps the
 * animations and calls Update itself. Update works backwards, from each connected props node
 * through its inputs, and sends on what differs from last time. The state has no lock, so calls,
 * posted tasks and the timer must share the thread whose dispatcher was taken at construction.
 */
#include "native_animated_module.h"

#include "platform/dispatcher.h"
#include "platform/hresult.h"
#include "platform/log.h"
#include "void_method.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <unordered_map>

namespace platform::react::detail {

namespace {

using Clock = Dispatcher::Clock;
constexpr double kFrameMs = 1000.0 / 60;
constexpr auto kFrame =
    std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));

// Rounds up to a grid of sixtieths counted from the clock's epoch, so frames do not drift with the
// time the work takes. At 40 ms the division gives 2 and the result is frame 3, at 50 ms. A time
// exactly on the grid moves to the next frame, never to itself.
Clock::time_point NextFrame(Clock::time_point time) {
    return Clock::time_point((time.time_since_epoch() / kFrame + 1) * kFrame);
}

double Milliseconds(Clock::time_point time) {
    return std::chrono::duration<double, std::milli>(time.time_since_epoch()).count();
}

// An absent member gives a default JSValue instead of an error, so callers read optional settings
// without testing for them first.
JSValue Member(JSValue const& object, char const* name) {
    auto const& members = object.AsObject();
    const auto found = members.find(name);
    return found == members.end() ? JSValue() : found->second;
}

// React Native's interpolation of one segment, with its extrapolation at either end.
double InterpolateSegment(double input, double inputMin, double inputMax, double outputMin,
                          double outputMax, std::string const& left, std::string const& right) {
    // Outside the segment, "identity" returns the input itself and "clamp" moves it to the nearer
    // end. Any other mode leaves it as it is, and the formula below then extends the segment's
    // straight line.
    double result = input;
    if (result < inputMin) {
        if (left == "identity") {
            return result;
        }
        if (left == "clamp") {
            result = inputMin;
        }
    }
    if (result > inputMax) {
        if (right == "identity") {
            return result;
        }
        if (right == "clamp") {
            result = inputMax;
        }
    }
    if (outputMin == outputMax) {
        return outputMin;
    }
    // A segment without width is a step; handling it here keeps the division below from dividing
    // by zero.
    if (inputMin == inputMax) {
        return input <= inputMin ? outputMin : outputMax;
    }
    constexpr double inf = std::numeric_limits<double>::infinity();
    // An infinite bound leaves no width to divide by, so the distance is carried on unscaled. With
    // inputs from 0 to infinity and outputs from 100 to infinity, 30 becomes 30 + 100 = 130.
    if (inputMin == -inf) {
        result = -result;
    } else if (inputMax == inf) {
        result = result - inputMin;
    } else {
        result = (result - inputMin) / (inputMax - inputMin);
    }
    if (outputMin == -inf) {
        return -result;
    }
    if (outputMax == inf) {
        return result + outputMin;
    }
    // In a finite segment `result` is the fraction of the way: 5 in 0..10 is 0.5, which gives 150
    // in 100..200.
    return result * (outputMax - outputMin) + outputMin;
}

JSValue Interpolate(double input, JSValue const& config) {
    auto const& inputs = Member(config, "inputRange").AsArray();
    auto const& outputs = Member(config, "outputRange").AsArray();
    // Ranges that do not pair up, or have fewer than two points, leave the input unchanged.
    if (inputs.size() < 2 || outputs.size() != inputs.size()) {
        return input;
    }
    // Finds the first inner point at or above the input, then steps back to the segment's start.
    // With points 0, 10, 20, an input of 10 uses 0..10 and 15 uses 10..20. Inputs past either end
    // get the first or last segment, where extrapolation applies. The points must ascend.
    size_t i = 1;
    for (; i + 1 < inputs.size(); ++i) {
        if (inputs[i].AsDouble() >= input) {
            break;
        }
    }
    --i;
    const std::string left = Member(config, "extrapolateLeft").AsString();
    const std::string right = Member(config, "extrapolateRight").AsString();
    auto segment = [&](double outMin, double outMax) {
        return InterpolateSegment(input, inputs[i].AsDouble(), inputs[i + 1].AsDouble(), outMin,
                                  outMax, left, right);
    };
    if (Member(config, "outputType").AsString() != "color") {
        return segment(outputs[i].AsDouble(), outputs[i + 1].AsDouble());
    }
    // Each channel of 0xAARRGGBB on its own.
    const auto from = uint32_t(outputs[i].AsInt64());
    const auto to = uint32_t(outputs[i + 1].AsInt64());
    uint32_t color = 0;
    // Blending the packed number as a whole would carry from one channel into the next. Halfway
    // from 0x00 to 0xFF is 127.5, rounded to 128; the clamp holds back what extrapolation takes
    // beyond a byte.
    for (int shift = 0; shift < 32; shift += 8) {
        const double channel = segment((from >> shift) & 0xFF, (to >> shift) & 0xFF);
        color |= uint32_t(std::clamp(std::lround(channel), 0L, 255L)) << shift;
    }
    return int64_t(color);
}

} // namespace

// Owns the graph, the running animations and the record of what each view was last sent. It
// borrows the ViewRegistry, which must outlive it.
class NativeAnimated final : public Object {
public:
    explicit NativeAnimated(ViewRegistry& registry) : registry_(registry) {}

    // Cancels the frame that may be waiting. Tasks already posted are stopped by `alive_` instead,
    // which expires with this object.
    ~NativeAnimated() override { dispatcher_.CancelTimer(frameTimer_); }

    // The handlers hold a bare `this`, so they must not be called once the module is gone.
    void Register(IReactModuleBuilder& builder) {
        builder.AddInitializer([this](ReactContext const& context) { context_ = context; });
        // Batches need no work, because Changed already merges the changes made before its posted
        // task runs into one update.
        AddVoidMethod(builder, u"startOperationBatch", [](JSValueArray const&) {});
        AddVoidMethod(builder, u"finishOperationBatch", [](JSValueArray const&) {});
        AddVoidMethod(builder, u"createAnimatedNode",
                      [this](JSValueArray const& a) { Create(a.at(0).AsInt64(), a.at(1)); });
        AddVoidMethod(builder, u"updateAnimatedNodeConfig", [this](JSValueArray const& a) {
            // A configuration for an unknown node is ignored, while the calls that use Require
            // throw.
            if (auto* node = Find(a.at(0).AsInt64())) {
                node->config = a.at(1);
                Changed();
            }
        });
        builder.AddMethod(u"getValue", MethodReturnType::Callback,
                          [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                              done({Value(a.at(0).AsInt64())});
                          });
        AddVoidMethod(builder, u"startListeningToAnimatedNodeValue", [this](JSValueArray const& a) {
            // NaN is unequal to every number, so the next Update reports the value whatever it is.
            // Listening does not itself ask for an update.
            listened_[a.at(0).AsInt64()] = std::nan("");
        });
        AddVoidMethod(builder, u"stopListeningToAnimatedNodeValue",
                      [this](JSValueArray const& a) { listened_.erase(a.at(0).AsInt64()); });
        AddVoidMethod(builder, u"connectAnimatedNodes", [this](JSValueArray const& a) {
            // The link is kept on the child, the second argument, which must exist already; the
            // parent's tag is stored without a check. Interpolations read these links, whereas
            // arithmetic nodes take their operands from their configuration.
            Require(a.at(1).AsInt64()).inputs.push_back(a.at(0).AsInt64());
            Changed();
        });
        AddVoidMethod(builder, u"disconnectAnimatedNodes", [this](JSValueArray const& a) {
            std::erase(Require(a.at(1).AsInt64()).inputs, a.at(0).AsInt64());
        });
        builder.AddMethod(u"startAnimatingNode", MethodReturnType::Callback,
                          [this](JSValueArray a, MethodResultCallback done, MethodResultCallback) {
                              Start(a.at(0).AsInt64(), a.at(1).AsInt64(), a.at(2), std::move(done));
                          });
        AddVoidMethod(builder, u"stopAnimation",
                      [this](JSValueArray const& a) { Stop(a.at(0).AsInt64(), false); });
        AddVoidMethod(builder, u"setAnimatedNodeValue", [this](JSValueArray const& a) {
            // Replaces the base value and leaves the offset, so with an offset of 12 a value of 30
            // shows as 42.
            Require(a.at(0).AsInt64()).value = a.at(1).AsDouble();
            Changed();
        });
        AddVoidMethod(builder, u"setAnimatedNodeOffset", [this](JSValueArray const& a) {
            Require(a.at(0).AsInt64()).offset = a.at(1).AsDouble();
            Changed();
        });
        AddVoidMethod(builder, u"flattenAnimatedNodeOffset", [this](JSValueArray const& a) {
            // Value 30 with offset 12 becomes 42 with 0. The sum is the same, so no update is
            // needed.
            auto& node = Require(a.at(0).AsInt64());
            node.value += node.offset;
            node.offset = 0;
        });
        AddVoidMethod(builder, u"extractAnimatedNodeOffset", [this](JSValueArray const& a) {
            // The reverse of flattening: 30 with offset 12 becomes 0 with 42, and again the sum
            // does not change.
            auto& node = Require(a.at(0).AsInt64());
            node.offset += node.value;
            node.value = 0;
        });
        AddVoidMethod(builder, u"connectAnimatedNodeToView", [this](JSValueArray const& a) {
            connected_[a.at(0).AsInt64()] = a.at(1).AsInt64();
            // Forgetting what was sent before makes the next update send the newly connected view
            // all its props, not just the differences.
            applied_.erase(a.at(0).AsInt64());
            Changed();
        });
        // RestoreDefaults looks the view up in `connected_`, so it has an effect only when called
        // before this.
        AddVoidMethod(builder, u"disconnectAnimatedNodeFromView",
                      [this](JSValueArray const& a) { connected_.erase(a.at(0).AsInt64()); });
        AddVoidMethod(builder, u"restoreDefaultValues",
                      [this](JSValueArray const& a) { RestoreDefaults(a.at(0).AsInt64()); });
        AddVoidMethod(builder, u"dropAnimatedNode", [this](JSValueArray const& a) {
            // Nodes that still refer to this one read it as 0 from now on, and an animation
            // driving it ends at its next frame.
            nodes_.erase(a.at(0).AsInt64());
            connected_.erase(a.at(0).AsInt64());
            applied_.erase(a.at(0).AsInt64());
        });
        AddVoidMethod(builder, u"addAnimatedEventToView", [this](JSValueArray const& a) {
            EventMapping mapping;
            mapping.view = a.at(0).AsInt64();
            // Stored in the "top" form, in which ViewEvent compares names.
            mapping.event = TopLevelName(a.at(1).AsString());
            for (auto const& step : Member(a.at(2), "nativeEventPath").AsArray()) {
                mapping.path.push_back(step.AsString());
            }
            mapping.value = Member(a.at(2), "animatedValueTag").AsInt64();
            events_.push_back(std::move(mapping));
        });
        AddVoidMethod(builder, u"removeAnimatedEventFromView", [this](JSValueArray const& a) {
            const auto event = TopLevelName(a.at(1).AsString());
            // View, event and node must all match, so other nodes driven by the same event keep
            // their mappings.
            std::erase_if(events_, [&](EventMapping const& m) {
                return m.view == a.at(0).AsInt64() && m.event == event &&
                       m.value == a.at(2).AsInt64();
            });
        });
        AddVoidMethod(builder, u"addListener", [](JSValueArray const&) {});
        AddVoidMethod(builder, u"removeListeners", [](JSValueArray const&) {});
    }

    // A view's event moves the values mapped to it.
    bool Animating() const {
        // Endless animations, with iterations of -1, are not counted; otherwise one looping
        // spinner would make this true for as long as it ran.
        return std::any_of(animations_.begin(), animations_.end(), [](auto const& entry) {
            return Member(entry.second.config, "iterations").AsInt64() != -1;
        });
    }

    void ViewEvent(int64_t tag, std::string const& name, JSValue const& payload) {
        // Goes through all mappings, since one event can drive several nodes. The path is followed
        // a member at a time: contentOffset, then y, reaches the number in a scroll payload. It
        // replaces the node's base value and keeps the offset; several matches still lead to one
        // posted update.
        for (auto const& mapping : events_) {
            if (mapping.view != tag || mapping.event != name) {
                continue;
            }
            JSValue at = payload;
            for (auto const& step : mapping.path) {
                at = Member(at, step.c_str());
            }
            if (auto* node = Find(mapping.value)) {
                node->value = at.AsDouble();
                Changed();
            }
        }
    }

private:
    // Which fields count depends on `type`: `value` and `offset` serve value nodes, `inputs` holds
    // parents' tags, and most other types work from `config`.
    struct Node {
        std::string type;
        JSValue config;
        std::vector<int64_t> inputs;
        double value = 0;
        double offset = 0;
        // A diffclamp's last input and value.
        std::optional<double> lastInput;
        // Starts at 0 and carries over from one evaluation to the next, so this result depends on
        // the input's history.
        double clamped = 0;
    };
    // One running animation. `from` is the base value without offset at the start, to which each
    // repetition returns; `startMs` is negative until the first frame; `iteration` counts
    // completed runs.
    struct Animation {
        int64_t node = 0;
        JSValue config;
        MethodResultCallback end;
        double startMs = 0;
        double from = 0;
        int iteration = 0;
        // A spring's or a decay's last position and time.
        double lastPosition = 0;
        double lastVelocity = 0;
    };
    // Here `value` is the tag of the node to set, not a number from the event.
    struct EventMapping {
        int64_t view = 0;
        std::string event;
        std::vector<std::string> path;
        int64_t value = 0;
    };

    // Turns "onScroll" into "topScroll" and leaves a name without the "on" prefix alone.
    static std::string TopLevelName(std::string const& prop) {
        return prop.starts_with("on") ? "top" + prop.substr(2) : prop;
    }

    // The pointer stays good while other nodes are added, as unordered_map does not move its
    // elements, but not after this node is erased.
    Node* Find(int64_t tag) {
        const auto found = nodes_.find(tag);
        return found == nodes_.end() ? nullptr : &found->second;
    }

    Node& Require(int64_t tag) {
        if (auto* node = Find(tag)) {
            return *node;
        }
        throw hresult_error(hr::invalid_parameter,
                            to_hstring("there is no animated node " + std::to_string(tag)));
    }

    // An existing tag is overwritten whole, which also loses its links to parents. No update is
    // asked for, as connecting the node does that.
    void Create(int64_t tag, JSValue const& config) {
        Node node;
        node.type = Member(config, "type").AsString();
        node.config = config;
        node.value = Member(config, "value").AsDouble();
        node.offset = Member(config, "offset").AsDouble();
        nodes_[tag] = std::move(node);
    }

    // A node's number: a value with its offset, or what the node makes of its inputs.
    double Value(int64_t tag, int depth = 0) {
        auto* node = Find(tag);
        // The depth limit ends the recursion if nodes refer to each other in a circle; a missing
        // node counts as 0.
        if (!node || depth > 64) {
            return 0;
        }
        auto const& config = node->config;
        // Configurations name their operands by tag, so each must be evaluated in turn.
        auto input = [&](JSValue const& value) { return Value(value.AsInt64(), depth + 1); };
        auto const& type = node->type;
        if (type == "value") {
            return node->value + node->offset;
        }
        if (type == "interpolation") {
            const double in = node->inputs.empty() ? 0 : Value(node->inputs.front(), depth + 1);
            return Interpolate(in, config).AsDouble();
        }
        if (type == "addition" || type == "subtraction" || type == "multiplication" ||
            type == "division") {
            auto const& operands = Member(config, "input").AsArray();
            if (operands.empty()) {
                return 0;
            }
            // Operands are folded from the left: subtracting with 10, 3, 2 gives 5. A zero divisor
            // makes the result 0 instead of infinity, and the fold goes on from there.
            double result = input(operands[0]);
            for (size_t i = 1; i < operands.size(); ++i) {
                const double operand = input(operands[i]);
                result = type == "addition"         ? result + operand
                         : type == "subtraction"    ? result - operand
                         : type == "multiplication" ? result * operand
                         : operand == 0             ? 0
                                                    : result / operand;
            }
            return result;
        }
        if (type == "modulus") {
            const double modulus = Member(config, "modulus").AsDouble();
            const double in = input(Member(config, "input"));
            // fmod keeps the sign of its input, so the modulus is added and taken again: -3 modulo
            // 10 goes from -3 to 7, and for a positive modulus the result is never negative.
            return modulus == 0 ? 0 : std::fmod(std::fmod(in, modulus) + modulus, modulus);
        }
        if (type == "diffclamp") {
            const double in = input(Member(config, "input"));
            // Follows the input's movement, not its position. Between 0 and 50, a first input of
            // 100 gives 50, and a drop to 80 then gives 30 at once. Evaluating changes the node,
            // but a second evaluation with the same input adds a difference of 0.
            const double delta = node->lastInput ? in - *node->lastInput : in;
            node->lastInput = in;
            node->clamped = std::clamp(node->clamped + delta, Member(config, "min").AsDouble(),
                                       Member(config, "max").AsDouble());
            return node->clamped;
        }
        if (type == "tracking") {
            return input(Member(config, "value"));
        }
        return 0;
    }

    // What a node gives a view's props: a number, a colour, a transform list or a style.
    JSValue Output(int64_t tag, int depth = 0) {
        auto* node = Find(tag);
        if (!node || depth > 64) {
            return JSValue();
        }
        auto const& config = node->config;
        // Colours keep the packed integer that Interpolate returns, instead of going through Value
        // as a double.
        if (node->type == "interpolation" && Member(config, "outputType").AsString() == "color") {
            const double in = node->inputs.empty() ? 0 : Value(node->inputs.front(), depth + 1);
            return Interpolate(in, config);
        }
        if (node->type == "color") {
            // Each channel is a node of its own. Red, green and blue run from 0 to 255 but alpha
            // from 0 to 1, hence the factor: an alpha of 0.5 gives 127.5, rounded to 128.
            auto channel = [&](char const* name) {
                return Value(Member(config, name).AsInt64(), depth + 1);
            };
            const auto r = uint32_t(std::clamp(std::lround(channel("r")), 0L, 255L));
            const auto g = uint32_t(std::clamp(std::lround(channel("g")), 0L, 255L));
            const auto b = uint32_t(std::clamp(std::lround(channel("b")), 0L, 255L));
            const auto a = uint32_t(std::clamp(std::lround(channel("a") * 255), 0L, 255L));
            return int64_t((a << 24) | (r << 16) | (g << 8) | b);
        }
        if (node->type == "transform") {
            JSValueArray transforms;
            // Order is kept, because transforms applied in another order give another result.
            // Entries not marked "animated" pass their fixed value through.
            for (auto const& entry : Member(config, "transforms").AsArray()) {
                const std::string property = Member(entry, "property").AsString();
                const JSValue value =
                    Member(entry, "type").AsString() == "animated"
                        ? JSValue(Value(Member(entry, "nodeTag").AsInt64(), depth + 1))
                        : Member(entry, "value");
                transforms.emplace_back(JSValueObject{{property, value}});
            }
            return transforms;
        }
        if (node->type == "style" || node->type == "props") {
            JSValueObject values;
            for (auto const& [key, child] :
                 Member(config, node->type == "style" ? "style" : "props").AsObject()) {
                const JSValue value = Output(child.AsInt64(), depth + 1);
                // Without this step a props node would send one nested style object, and Update
                // could not compare its entries one by one.
                if (value.Type() == JSValueType::Object && node->type == "props") {
                    // A style's entries are props of the view, as the renderer flattens them.
                    for (auto const& [name, entry] : value.AsObject()) {
                        values[name] = entry;
                    }
                } else {
                    values[key] = value;
                }
            }
            return values;
        }
        if (node->type == "object") {
            return Member(config, "value");
        }
        // The remaining types are plain numbers, which Value works out.
        return Value(tag, depth + 1);
    }

    // Ten changes before the task runs give one update. `pending_` is cleared before Update, so
    // that a change made during it posts another task instead of being lost.
    void Changed() {
        if (!pending_) {
            pending_ = true;
            dispatcher_.Post([this, alive = std::weak_ptr<bool>(alive_)] {
                if (alive.lock()) {
                    pending_ = false;
                    Update();
                }
            });
        }
    }

    // Every connected view gets the props that changed; listeners hear of new values.
    void Update() {
        for (auto const& [props, view] : connected_) {
            const JSValue values = Output(props);
            // Only differences are sent: if opacity stays 1 while a transform moves, the view gets
            // the transform alone. For a newly connected node the record is empty, so everything
            // counts as changed.
            auto& last = applied_[props];
            JSValueObject changed;
            for (auto const& [key, value] : values.AsObject()) {
                const auto before = last.find(key);
                if (before == last.end() || !(before->second == value)) {
                    changed[key] = value;
                }
            }
            if (changed.empty()) {
                continue;
            }
            for (auto const& [key, value] : changed) {
                last[key] = value;
            }
            if (connected_.contains(props) && registry_.Find(view)) {
                registry_.UpdateView(view, JSValue(std::move(changed)));
            }
        }
        for (auto& [tag, heard] : listened_) {
            const double value = Value(tag);
            // A listener hears of a value once per change, and the value is noted before the event
            // goes out.
            if (value != heard) {
                heard = value;
                context_.EmitJSEvent(
                    u"RCTDeviceEventEmitter", u"onAnimatedValueUpdate",
                    [tag, value](IJSValueWriter& writer) {
                        JSValue(JSValueObject{{"tag", tag}, {"value", value}}).WriteTo(writer);
                    });
            }
        }
    }

    // Sends null for each prop this node has set, so that the view falls back to its defaults. The
    // record is dropped as well, so a later update sends the props afresh.
    void RestoreDefaults(int64_t props) {
        const auto view = connected_.find(props);
        const auto last = applied_.find(props);
        if (view == connected_.end() || last == applied_.end() || !registry_.Find(view->second)) {
            return;
        }
        JSValueObject defaults;
        for (auto const& [key, value] : last->second) {
            defaults[key] = nullptr;
        }
        applied_.erase(last);
        registry_.UpdateView(view->second, JSValue(std::move(defaults)));
    }

    void Start(int64_t id, int64_t tag, JSValue const& config, MethodResultCallback end) {
        // An animation already running under this id ends first, and its callback hears that it
        // did not finish. This comes before the node is looked up, so it happens even if Require
        // then throws.
        Stop(id, false);
        auto& node = Require(tag);
        Animation animation;
        animation.node = tag;
        animation.config = config;
        animation.end = std::move(end);
        // Counted from its first frame, which shows its first value.
        animation.startMs = -1;
        animation.from = node.value;
        animation.lastPosition = node.value;
        animation.lastVelocity = Member(config, "initialVelocity").AsDouble();
        animations_[id] = std::move(animation);
        ScheduleFrame();
    }

    void Stop(int64_t id, bool finished) {
        const auto found = animations_.find(id);
        if (found == animations_.end()) {
            return;
        }
        // Taken out of the map before its callback runs, so the callback is called once and finds
        // the animation gone if it starts or stops others. The reported value includes the offset.
        auto animation = std::move(found->second);
        animations_.erase(found);
        if (animation.end) {
            animation.end(
                {JSValueObject{{"finished", finished}, {"value", Value(animation.node)}}});
        }
    }

    void ScheduleFrame() {
        // At most one timer waits at a time, and with nothing left to animate none is set, so an
        // idle module does not wake the thread.
        if (frameTimer_ != 0 || animations_.empty()) {
            return;
        }
        frameTimer_ = dispatcher_.PostAt(NextFrame(Clock::now()),
                                         [this, alive = std::weak_ptr<bool>(alive_)] {
                                             if (alive.lock()) {
                                                 // Cleared first, or the ScheduleFrame at the end of
                                                 // Frame would take this timer for one still waiting.
                                                 frameTimer_ = 0;
                                                 Frame();
                                             }
                                         });
    }

    void Frame() {
        // One time for all animations keeps those started together in step.
        const double now = Milliseconds(Clock::now());
        // Finished ids are gathered because Stop erases from the map this loop is walking.
        std::vector<int64_t> done;
        for (auto& [id, animation] : animations_) {
            auto* node = Find(animation.node);
            if (!node) {
                done.push_back(id);
                continue;
            }
            if (animation.startMs < 0) {
                animation.startMs = now;
            }
            bool finished = false;
            node->value = Step(animation, now, finished);
            if (finished) {
                const auto iterations = Member(animation.config, "iterations").AsInt64();
                // -1 repeats for ever, and anything else below 1 counts as a single run. With 3,
                // the count reaches 1 and 2 and starts again, then 3 and ends: three runs in all.
                if (iterations == -1 || ++animation.iteration < std::max<int64_t>(iterations, 1)) {
                    // Again from the start.
                    animation.startMs = now;
                    // Back to the start in the same frame, so the end value of a run that repeats
                    // is not shown.
                    node->value = animation.from;
                    animation.lastPosition = animation.from;
                    animation.lastVelocity = Member(animation.config, "initialVelocity").AsDouble();
                } else {
                    done.push_back(id);
                }
            }
        }
        // Views get the last value before the end callbacks run, so script that reacts to the end
        // finds it already applied.
        Update();
        for (auto id : done) {
            Stop(id, true);
        }
        // Comes after the callbacks, which may have started animations of their own; if one of
        // them set the timer, this does nothing.
        ScheduleFrame();
    }

    // Where an animation has its value at `now`; `finished` once it has arrived.
    static double Step(Animation& animation, double now, bool& finished) {
        auto const& config = animation.config;
        const std::string type = Member(config, "type").AsString();
        const double elapsed = now - animation.startMs;
        const double to = Member(config, "toValue").AsDouble();
        if (type == "frames") {
            auto const& frames = Member(config, "frames").AsArray();
            // The entries are fractions of the way, one per sixtieth of a second. At 40 ms the
            // index is 2; an entry of 0.25 there gives 125 between 100 and 200. From the last
            // entry's time on, the exact target is returned instead.
            const auto index = size_t(elapsed / kFrameMs);
            if (frames.empty() || index + 1 >= frames.size()) {
                finished = true;
                return to;
            }
            return animation.from + frames[index].AsDouble() * (to - animation.from);
        }
        if (type == "spring") {
            const double c = Member(config, "damping").AsDouble();
            const double m = Member(config, "mass").AsDouble();
            const double k = Member(config, "stiffness").AsDouble();
            // The equations describe the distance still to go, which shrinks as the value moves
            // towards its target, hence the changed sign. Time is in seconds here, unlike the
            // milliseconds elsewhere.
            const double v0 = -Member(config, "initialVelocity").AsDouble();
            const double t = elapsed / 1000;
            // The damping ratio: below 1 the spring swings past its target. Stiffness 100, mass 1
            // and damping 10 give 10 / (2 * 10) = 0.5, with a natural frequency of 10 per second.
            const double zeta = c / (2 * std::sqrt(k * m));
            const double omega0 = std::sqrt(k / m);
            const double x0 = to - animation.from;
            double position = 0;
            double velocity = 0;
            // A swing inside a shrinking envelope. At time 0 the sine is 0 and the cosine 1, so
            // the position is to - x0, the starting value.
            if (zeta < 1) {
                const double omega1 = omega0 * std::sqrt(1.0 - zeta * zeta);
                const double envelope = std::exp(-zeta * omega0 * t);
                const double a = (v0 + zeta * omega0 * x0) / omega1;
                position = to - envelope * (a * std::sin(omega1 * t) + x0 * std::cos(omega1 * t));
                velocity = zeta * omega0 * envelope *
                               (a * std::sin(omega1 * t) + x0 * std::cos(omega1 * t)) -
                           envelope * (std::cos(omega1 * t) * (v0 + zeta * omega0 * x0) -
                                       omega1 * x0 * std::sin(omega1 * t));
            } else {
                // Used for ratios of 1 and above alike. The formula holds no damping term, so
                // damping beyond critical does not slow the spring further.
                const double envelope = std::exp(-omega0 * t);
                position = to - envelope * (x0 + (v0 + omega0 * x0) * t);
                velocity = envelope * (v0 * (t * omega0 - 1) + t * x0 * (omega0 * omega0));
            }
            bool overshooting = false;
            if (Member(config, "overshootClamping").AsBoolean() && k != 0) {
                // Which side counts as past the target depends on the direction of travel.
                overshooting = animation.from < to ? position > to : position < to;
            }
            const bool resting =
                std::abs(velocity) <= Member(config, "restSpeedThreshold").AsDouble();
            const bool arrived =
                k == 0 ||
                std::abs(to - position) <= Member(config, "restDisplacementThreshold").AsDouble();
            // Both tests are needed: at the turn of a swing the speed is 0 far from the target,
            // and while crossing the target the distance is 0 at full speed. Ending on `to`
            // removes the last small gap; with no stiffness nothing pulls there, so the position
            // stands.
            if (overshooting || (resting && arrived)) {
                finished = true;
                return k != 0 ? to : position;
            }
            return position;
        }
        if (type == "decay") {
            const double deceleration = Member(config, "deceleration").AsDouble();
            const double velocity = Member(config, "velocity").AsDouble();
            // Velocity is per millisecond, and the total travel tends to velocity / (1 -
            // deceleration): 1 and 0.998 give 1 / 0.002 = 500.
            const double value = animation.from + velocity / (1 - deceleration) *
                                                      (1 - std::exp(-(1 - deceleration) * elapsed));
            // Ends when a frame moves the value by less than 0.1. On the first frame it has not
            // moved at all, so without the test of elapsed time every decay would end at once.
            if (std::abs(animation.lastPosition - value) < 0.1 && elapsed > 0) {
                finished = true;
            }
            animation.lastPosition = value;
            return value;
        }
        // An unknown type jumps to its target on the first frame, so its callback still gets
        // called.
        finished = true;
        return to;
    }

    ViewRegistry& registry_;
    Dispatcher& dispatcher_ = Dispatcher::RequireCurrent();
    ReactContext context_;
    std::unordered_map<int64_t, Node> nodes_;
    std::map<int64_t, Animation> animations_;
    // Props nodes and the views they drive, and the props each gave its view last.
    std::map<int64_t, int64_t> connected_;
    std::unordered_map<int64_t, JSValueObject> applied_;
    std::vector<EventMapping> events_;
    // Node tags and the value last reported for each, NaN until the first report.
    std::unordered_map<int64_t, double> listened_;
    bool pending_ = false;
    // 0 means that no frame is waiting.
    uint64_t frameTimer_ = 0;
    // Posted tasks hold this weakly and do nothing once it has expired, so they never touch a
    // destroyed module.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

ReactModuleProvider NativeAnimatedModule(ViewRegistry& views,
                                         std::function<void(NativeAnimatedHooks)> made) {
    // `views` is captured by reference and must outlive the provider and each module it makes.
    return [&views, made](IReactModuleBuilder& builder) {
        auto module = std::make_shared<NativeAnimated>(views);
        module->Register(builder);
        // The hooks hold the module weakly, so whoever keeps them does not prolong its life. After
        // it is gone, events are dropped and the second hook answers false.
        const auto weak = std::weak_ptr(module);
        made({[weak](int64_t tag, std::string const& name, JSValue const& payload) {
                  if (auto self = weak.lock()) {
                      self->ViewEvent(tag, name, payload);
                  }
              },
              [weak] {
                  const auto self = weak.lock();
                  return self && self->Animating();
              }});
        return module;
    };
}

} // namespace platform::react::detail
