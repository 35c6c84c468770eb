/*
 * Runs a script in a child process and keeps a table of native views in step with the ops it
 * sends. Its lines are parsed and queued on the process's reader thread; a posted Drain applies
 * them on the UI thread, changing the table, the stored props and the native panels. A drain ends
 * by invalidating the root view's layout, and the layout callback rebuilds a flex tree from the
 * table and places the views. The reader thread writes only to the inbox, under its mutex; the
 * table, the interrupted batch and the stop flag have no lock and belong to the UI thread.
 */
#include "script_bridge.h"

#include "platform/app/launch_options.h"
#include "platform/app/package.h"
#include "platform/log.h"
#include "platform/react/core/react_text.h"
#include "platform/react/core/react_text_input.h"
#include "platform/react/core/view_children.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/react/json.h"
#include "platform/react/react_native_host.h"
#include "platform/react/react_root_view.h"
#include "platform/ui/application.h"
#include "platform/ui/flex/calculate_layout.h"
#include "platform/ui/flex/flex_style_from_js.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace platform::react::detail {

namespace {

// How many ops one turn of the UI thread applies before it lets other work run.
constexpr size_t opsPerTurn = 256;

// These names travel to the script as the nativeProps types of the init message. A value that
// matches no case falls out of the switch and counts as "String".
std::string_view PropertyTypeName(ViewManagerPropertyType type) {
    switch (type) {
    case ViewManagerPropertyType::Boolean:
        return "Boolean";
    case ViewManagerPropertyType::Number:
        return "Number";
    case ViewManagerPropertyType::String:
        return "String";
    case ViewManagerPropertyType::Array:
        return "Array";
    case ViewManagerPropertyType::Map:
        return "Map";
    case ViewManagerPropertyType::Color:
        return "Color";
    case ViewManagerPropertyType::Function:
        return "Function";
    }
    return "String";
}

// The object is opened and closed here, so a provider writes only its members. An empty provider
// gives an empty object, not a null.
JSValue Constants(ConstantProviderDelegate const& provider) {
    JSValueTreeWriter writer;
    writer.WriteObjectBegin();
    if (provider) {
        provider(writer);
    }
    writer.WriteObjectEnd();
    return writer.TakeValue();
}

// Returns a copy, so the result does not depend on `object` living on. A missing key gives a null
// value, which ApplyOp relies on to reject an op without a tag.
JSValue Member(JSValue const& object, char const* name) {
    auto const& members = object.AsObject();
    const auto found = members.find(name);
    return found == members.end() ? JSValue() : found->second;
}

} // namespace

// Must run on a thread that has a dispatcher, because every drain is posted to it. The root view
// is held weakly, so the bridge does not keep it alive and each later use has to lock it.
ScriptBridge::ScriptBridge(ReactNativeHost& host, std::shared_ptr<ReactRootView> const& rootView)
    : host_(host), rootView_(rootView), dispatcher_(Dispatcher::RequireCurrent()) {
    const auto settings = host.InstanceSettings();
    const auto bundle =
        app::PackageFolder() / (to_string(settings->JavaScriptBundleFile()) + ".bundle");
    // With an error_code the check does not throw on a path it cannot examine: such a path counts
    // as no regular file and ends in the same file_not_found.
    std::error_code error;
    if (!std::filesystem::is_regular_file(bundle, error)) {
        throw hresult_error(hr::file_not_found,
                            u"The script bundle " + to_hstring(bundle.string()) + u" is missing.");
    }
    // The callback holds a bare `this`, which is why the destructor takes it back.
    rootView->SetFlexLayout([this](ui::Size size) { LayOut(size); });
    // Both handlers run on the process's reader thread, possibly before this constructor has
    // returned. They only fill the inbox and post a drain, so no view is touched from there.
    process_ = std::make_unique<ScriptProcess>(
        bundle, settings->UseDirectDebugger(),
        [this](std::string line) { Receive(std::move(line)); },
        [this](int status) { Ended(status); });
    log::Info("react: the script runs " + bundle.string());
    // The registry goes out ahead of the run message, so the script has the view managers and
    // modules in hand before it is told to run a component.
    Send(InitMessage());
    // A root view without a props writer still sends an object, an empty one, so initialProps is
    // not null for lack of a writer.
    JSValue initialProps = JSValueObject{};
    if (auto const& writer = rootView->InitialProps()) {
        JSValueTreeWriter props;
        writer(props);
        initialProps = props.TakeValue();
    }
    Send(JSValueObject{{"type", "run"},
                       {"appKey", to_string(rootView->ComponentName())},
                       {"initialProps", initialProps},
                       {"rootTag", rootTag_}});
}

ScriptBridge::~ScriptBridge() {
    shuttingDown_ = true;
    // Ending the process joins its reader thread, so Receive and Ended cannot run after this line.
    // A drain they posted may still wait in the dispatcher's queue; it will find alive_ expired
    // and do nothing.
    process_.reset();
    // The script's views go with it (a reload starts from an empty root view).
    if (auto root = rootView_.lock()) {
        root->SetFlexLayout(nullptr);
        root->ReplaceChildren({});
    }
}

// Builds the script's picture of the host from the optional interfaces each view manager
// implements. nativeProps and commands are in every entry, empty when the manager has none; the
// two event type maps are present only when the manager exports event types.
JSValue ScriptBridge::InitMessage() const {
    JSValueObject viewManagers;
    for (auto const& name : host_.ViewManagerNames()) {
        auto manager = host_.ViewManager(name);
        JSValueObject config;
        JSValueObject props;
        if (auto native = try_as<IViewManagerWithNativeProperties>(manager)) {
            const auto nativeProps = native->NativeProps();
            for (auto const& [prop, type] : *nativeProps) {
                props[to_string(prop)] = std::string(PropertyTypeName(type));
            }
        }
        config["nativeProps"] = std::move(props);
        JSValueArray commands;
        if (auto withCommands = try_as<IViewManagerWithCommands>(manager)) {
            const auto names = withCommands->Commands();
            for (auto const& command : *names) {
                commands.emplace_back(to_string(command));
            }
        }
        config["commands"] = std::move(commands);
        if (auto events = try_as<IViewManagerWithExportedEventTypeConstants>(manager)) {
            config["bubblingEventTypes"] =
                Constants(events->ExportedCustomBubblingEventTypeConstants());
            config["directEventTypes"] =
                Constants(events->ExportedCustomDirectEventTypeConstants());
        }
        config["constants"] = JSValueObject{};
        viewManagers[to_string(name)] = std::move(config);
    }
    JSValueObject modules;
    for (auto const& name : host_.ModuleNames()) {
        modules[to_string(name)] = JSValueObject{};
    }
    // Registered modules are announced by name with an empty object. This entry is set after the
    // loop, so it replaces a module registered under the same name.
    modules["QuilletLaunch"] =
        JSValueObject{{"arguments", to_string(app::GetLaunchOptions().arguments)},
                      {"workingDirectory", to_string(app::GetLaunchOptions().workingDirectory)}};
    return JSValueObject{{"type", "init"},
                         {"viewManagers", std::move(viewManagers)},
                         {"modules", std::move(modules)},
                         // At debug level the log follows every event the script hears.
                         {"reportEvents", app::GetLaunchOptions().reportScriptEvents ||
                                              log::Enabled(log::Level::Debug)}};
}

// Once the bridge has stopped, messages are dropped silently. The result of WriteLine is not
// looked at: the end of the script is reported through Ended instead.
void ScriptBridge::Send(JSValue const& message) {
    if (!stopped_) {
        process_->WriteLine(ToJson(message));
    }
}

// On the reader thread.
void ScriptBridge::Receive(std::string line) {
    // Parsing is done here, before the lock is taken, so a large message holds up neither the UI
    // thread nor a drain that wants the inbox.
    JSValue message;
    std::string malformed;
    try {
        message = ParseJson(line);
        if (message.Type() != JSValueType::Object) {
            malformed = "a message that is not an object";
        }
    } catch (hresult_error const& e) {
        malformed = to_string(e.message());
    }
    {
        std::lock_guard lock(inbox_.mutex);
        if (!malformed.empty()) {
            // Only the first bad line is kept until a drain reports it, cut to 200 bytes, so a
            // stream of bad lines takes no growing memory.
            if (inbox_.malformed.empty()) {
                inbox_.malformed = malformed + ": " + line.substr(0, 200);
            }
        } else {
            inbox_.messages.push_back(std::move(message));
        }
    }
    PostDrain();
}

// On the reader thread.
void ScriptBridge::Ended(int status) {
    {
        std::lock_guard lock(inbox_.mutex);
        // The end is only noted here. Drain looks at it when the queue is empty, so the messages
        // sent before the end are applied first.
        inbox_.ended = true;
        inbox_.endStatus = status;
    }
    PostDrain();
}

// Called from the reader thread and, at the end of a spent turn, from Drain. The flag keeps a
// single drain in the queue: a hundred lines that arrive before the UI thread gets to run cost one
// post, not a hundred.
void ScriptBridge::PostDrain() {
    {
        std::lock_guard lock(inbox_.mutex);
        if (inbox_.drainPosted) {
            return;
        }
        inbox_.drainPosted = true;
    }
    // The weak pointer is what makes the bare `this` usable: both the destructor and this callback
    // run on the UI thread, so a bridge found alive here stays so throughout the drain.
    dispatcher_.Post([this, alive = std::weak_ptr<bool>(alive_)] {
        if (alive.lock()) {
            Drain();
        }
    });
}

// One turn of the UI thread. It ends when the inbox is empty, when the bridge has stopped, or when
// the op budget is used up, in which case it posts itself again.
void ScriptBridge::Drain() {
    size_t budget = opsPerTurn;
    // Whatever the script changed is laid out again once the turn is over.
    struct Relayout {
        // Done in a destructor so that each way out of Drain, early returns included, asks for a
        // layout exactly once, however many ops were applied.
        std::weak_ptr<ReactRootView> root;
        ~Relayout() {
            if (auto view = root.lock()) {
                view->InvalidateLayout();
            }
        }
    } relayout{rootView_};
    for (;;) {
        // An interrupted batch comes before the inbox, since the messages waiting there were sent
        // after it and may refer to views its remaining ops create.
        if (currentBatch_.Type() != JSValueType::Null) {
            if (!Apply(currentBatch_, budget)) {
                // A false result means the bridge has stopped. drainPosted stays true on this way
                // out, so later lines from the script post no further drains.
                return;
            }
            if (budget == 0) {
                break;
            }
            continue;
        }
        JSValue message;
        {
            std::lock_guard lock(inbox_.mutex);
            if (inbox_.messages.empty()) {
                // Cleared under the same lock that saw the queue empty. A message pushed before
                // the check is taken by this drain, and one pushed after it finds the flag down
                // and posts a new drain, so none is left stranded.
                inbox_.drainPosted = false;
                // Reached only with an empty queue, so a bad line is reported after the
                // well-formed messages already queued, even those that came later than it.
                if (!inbox_.malformed.empty()) {
                    const auto what = std::exchange(inbox_.malformed, {});
                    Fail("a malformed message from the script (" + what + ")");
                } else if (inbox_.ended && !shuttingDown_ && !stopped_) {
                    inbox_.ended = false;
                    // A clean exit of the script ends the application with status 0, whether
                    // developer support is on or not; a nonzero status goes through Fail, which
                    // heeds that setting.
                    if (inbox_.endStatus == 0) {
                        log::Info("react: the script ended");
                        stopped_ = true;
                        ui::Application::Exit(0);
                    } else {
                        Fail("the script process ended with status " +
                             std::to_string(inbox_.endStatus));
                    }
                }
                return;
            }
            message = std::move(inbox_.messages.front());
            inbox_.messages.pop_front();
        }
        if (!Apply(message, budget)) {
            return;
        }
        if (budget == 0) {
            break;
        }
    }
    // The turn's share is spent: the rest waits behind whatever else is queued.
    {
        std::lock_guard lock(inbox_.mutex);
        // The flag has to come down first, or PostDrain would take this running drain for one
        // still queued and post nothing. If the reader thread posts in between, PostDrain finds
        // the flag up and one drain is still enough.
        inbox_.drainPosted = false;
    }
    PostDrain();
}

// Only the ops of a batch draw on the budget; other messages leave it as it is. Errors thrown
// while a message is handled are turned into a Fail here and do not reach the dispatcher.
bool ScriptBridge::Apply(JSValue const& message, size_t& opsBudget) {
    if (stopped_) {
        return false;
    }
    const std::string type = Member(message, "type").AsString();
    try {
        if (type == "batch") {
            JSValue const& batch = &message == &currentBatch_ ? currentBatch_ : message;
            auto const& ops = Member(batch, "ops").AsArray();
            // The address tells a resumed batch from a new one: Drain passes currentBatch_ itself
            // to go on at the saved op, while a message from the inbox starts at 0.
            size_t index = &message == &currentBatch_ ? currentOp_ : 0;
            for (; index < ops.size() && opsBudget > 0; ++index, --opsBudget) {
                ApplyOp(ops[index]);
                // ApplyOp reports some errors through Fail without throwing, so the flag is
                // checked after each op to keep the rest of the batch from being applied.
                if (stopped_) {
                    return false;
                }
            }
            // With 256 ops a turn, a batch of 600 stops at op 256, then at op 512, and the third
            // turn applies the last 88, leaving 168 for the messages behind it. A batch that ends
            // just as the budget does is cleared, not resumed.
            if (index < ops.size()) {
                if (&message != &currentBatch_) {
                    currentBatch_ = message;
                }
                currentOp_ = index;
            } else {
                currentBatch_ = JSValue();
                currentOp_ = 0;
            }
        } else if (type == "error") {
            const bool fatal = Member(message, "fatal").AsBoolean();
            const std::string stack = Member(message, "stack").AsString();
            std::string text = "script error: " + Member(message, "message").AsString();
            if (!stack.empty()) {
                text += "\n" + stack;
            }
            if (fatal) {
                Fail(text);
            } else {
                // An error that is not fatal is printed directly, since going through Fail could
                // end the application.
                std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, text.c_str());
                std::fflush(stderr);
            }
        } else if (type == "delivered") {
            if (log::Enabled(log::Level::Debug)) {
                log::Debug("react: script " + Member(message, "handler").AsString() + " " +
                           ToJson(Member(message, "nativeEvent")).substr(0, 400));
            }
            host_.ScriptEventDelivered(Member(message, "handler").AsString(),
                                       Member(message, "nativeEvent"));
        } else {
            Fail("an unknown message from the script: " + ToJson(message).substr(0, 200));
        }
    } catch (hresult_error const& e) {
        // Errors thrown by an op land here, such as an unknown tag from ViewAt or a view name
        // without a manager.
        Fail("the script's " + type + " failed: " + to_string(e.message()));
    }
    return !stopped_;
}

void ScriptBridge::ApplyOp(JSValue const& op) {
    if (log::Enabled(log::Level::Debug)) {
        log::Debug("react: " + ToJson(op).substr(0, 400));
    }
    const std::string name = Member(op, "op").AsString();
    const auto tagValue = Member(op, "tag");
    // The tag is checked before the op's name, because every op needs one. A missing tag reads as
    // null and fails here too.
    if (tagValue.Type() != JSValueType::Int64) {
        Fail("a malformed op from the script: " + ToJson(op).substr(0, 200));
        return;
    }
    const int64_t tag = tagValue.AsInt64();
    if (name == "create") {
        Create(tag, to_hstring(Member(op, "view").AsString()), Member(op, "props"));
    } else if (name == "update") {
        Update(ViewAt(tag), Member(op, "props"));
    } else if (name == "setChildren") {
        SetChildren(tag, Member(op, "children"));
    } else if (name == "remove") {
        Remove(tag);
    } else if (name == "command") {
        Command(ViewAt(tag), to_hstring(Member(op, "command").AsString()), Member(op, "args"));
    } else {
        Fail("an unknown op from the script: " + ToJson(op).substr(0, 200));
    }
}

// The reference stays good while other views are added, as an unordered_map does not move its
// elements, but not once this view is erased. An unknown tag throws, which Apply reports.
ScriptBridge::View& ScriptBridge::ViewAt(int64_t tag) {
    const auto found = views_.find(tag);
    if (found == views_.end()) {
        throw hresult_error(hr::invalid_parameter,
                            to_hstring("there is no view " + std::to_string(tag)));
    }
    return found->second;
}

// All checks come before the tables are changed, so a refused create leaves no half-made record.
// The new view has no parent until a setChildren op names it.
void ScriptBridge::Create(int64_t tag, hstring const& viewName, JSValue const& props) {
    if (tag == rootTag_ || views_.contains(tag)) {
        throw hresult_error(hr::invalid_parameter,
                            to_hstring("view " + std::to_string(tag) + " exists already"));
    }
    auto manager = host_.ViewManager(viewName);
    if (!manager) {
        throw hresult_error(hr::invalid_parameter, u"no view manager is registered as " + viewName);
    }
    auto view = manager->CreateView();
    if (!view) {
        throw hresult_error(hr::pointer, viewName + u" made no view");
    }
    // The pointer is read here before the view is moved into its record below. Registering it
    // ahead of Update also means that an event raised while the first props are applied already
    // finds its tag.
    tags_[view.get()] = tag;
    auto& record = views_[tag];
    record.view = std::move(view);
    record.managerName = viewName;
    Update(record, props);
}

// Merges the changes into the stored props, which layout reads, and hands only the changes to the
// manager. Stored {width: 100, color: "red"} with an update of {width: null, height: 50} becomes
// {color: "red", height: 50}.
void ScriptBridge::Update(View& view, JSValue const& props) {
    if (props.Type() != JSValueType::Object || props.AsObject().empty()) {
        return;
    }
    auto const& members = props.AsObject();
    for (auto const& [key, value] : members) {
        if (value.Type() == JSValueType::Null) {
            view.props.erase(key);
        } else {
            view.props[key] = value;
        }
    }
    // Handled here for any UIElement, so the label works without the view's manager declaring it
    // as a native property.
    if (const auto label = members.find("accessibilityLabel"); label != members.end()) {
        if (auto element = try_as<ui::UIElement>(view.view)) {
            element->AutomationName(to_hstring(label->second.AsString()));
        }
    }
    auto manager = try_as<IViewManagerWithNativeProperties>(host_.ViewManager(view.managerName));
    if (manager) {
        // The reader gets the changes with their nulls, not the merged props, so the manager can
        // see which properties were taken back.
        JSValueTreeReader reader(props);
        manager->UpdateProperties(view.view, reader);
    }
}

// The list given is the complete new list of children, in order. The table is brought up to date
// first, then the native side gets the whole list in one call. A view that is a Panel is filled as
// one, even if it also implements IViewChildren.
void ScriptBridge::SetChildren(int64_t tag, JSValue const& children) {
    std::shared_ptr<ui::Panel> panel;
    std::shared_ptr<core::IViewChildren> takesChildren;
    // Points into the root's list or into a record of views_. It stays valid because nothing below
    // adds or removes records.
    std::vector<int64_t>* list = nullptr;
    if (tag == rootTag_) {
        panel = rootView_.lock();
        list = &rootChildren_;
    } else {
        auto& parent = ViewAt(tag);
        panel = try_as<ui::Panel>(parent.view);
        takesChildren = try_as<core::IViewChildren>(parent.view);
        list = &parent.children;
        if (!panel && !takesChildren) {
            throw hresult_error(hr::invalid_parameter,
                                parent.managerName + u" views hold no children");
        }
    }
    std::vector<int64_t> tags;
    std::vector<std::shared_ptr<ui::UIElement>> elements;
    for (auto const& child : children.AsArray()) {
        auto& record = ViewAt(child.AsInt64());
        // A parent of 0 means the view is attached nowhere. A child that stays under the same
        // parent needs no detaching, since the whole list is replaced below.
        if (record.parent != 0 && record.parent != tag) {
            // Moved from another parent: it leaves that one first.
            auto& siblings =
                record.parent == rootTag_ ? rootChildren_ : ViewAt(record.parent).children;
            std::erase(siblings, child.AsInt64());
            auto oldPanel = record.parent == rootTag_
                                ? std::shared_ptr<ui::Panel>(rootView_.lock())
                                : try_as<ui::Panel>(ViewAt(record.parent).view);
            if (oldPanel) {
                std::vector<std::shared_ptr<ui::UIElement>> rest;
                for (auto sibling : siblings) {
                    rest.push_back(as<ui::UIElement>(ViewAt(sibling).view));
                }
                oldPanel->ReplaceChildren(std::move(rest));
            }
        }
        record.parent = tag;
        tags.push_back(child.AsInt64());
        if (panel) {
            elements.push_back(as<ui::UIElement>(record.view));
        }
    }
    // Children dropped from the list lose their parent but keep their record until a remove op.
    // Going from [5, 6, 7] to [7, 8] sets the parent of 5 and 6 to 0, and either can be attached
    // again later.
    for (auto old : *list) {
        if (std::find(tags.begin(), tags.end(), old) == tags.end()) {
            if (auto found = views_.find(old); found != views_.end()) {
                found->second.parent = 0;
            }
        }
    }
    *list = std::move(tags);
    if (panel) {
        panel->ReplaceChildren(std::move(elements));
    } else {
        std::vector<std::shared_ptr<IInspectable>> views;
        for (auto child : *list) {
            views.push_back(ViewAt(child).view);
        }
        takesChildren->SetViewChildren(std::move(views));
    }
}

// Detaches the view from its parent's list and panel, then drops the records of its whole subtree.
// The parent's tag is copied because Forget destroys the record it came from.
void ScriptBridge::Remove(int64_t tag) {
    auto& record = ViewAt(tag);
    if (record.parent != 0) {
        const int64_t parent = record.parent;
        auto& siblings = parent == rootTag_ ? rootChildren_ : ViewAt(parent).children;
        std::erase(siblings, tag);
        auto panel = parent == rootTag_ ? std::shared_ptr<ui::Panel>(rootView_.lock())
                                        : try_as<ui::Panel>(ViewAt(parent).view);
        if (panel) {
            std::vector<std::shared_ptr<ui::UIElement>> rest;
            for (auto sibling : siblings) {
                rest.push_back(as<ui::UIElement>(ViewAt(sibling).view));
            }
            panel->ReplaceChildren(std::move(rest));
        }
    }
    Forget(tag);
}

// The child list is copied and the pointer entry erased before the record goes, as both are read
// from it. A stale entry in tags_ could otherwise match a later view made at the same address. A
// tag that is already gone is skipped.
void ScriptBridge::Forget(int64_t tag) {
    const auto found = views_.find(tag);
    if (found == views_.end()) {
        return;
    }
    const auto children = found->second.children;
    tags_.erase(found->second.view.get());
    views_.erase(found);
    for (auto child : children) {
        Forget(child);
    }
}

void ScriptBridge::Command(View& view, hstring const& command, JSValue const& args) {
    auto manager = try_as<IViewManagerWithCommands>(host_.ViewManager(view.managerName));
    if (!manager) {
        throw hresult_error(hr::invalid_parameter, view.managerName + u" takes no commands");
    }
    // Arguments that are missing or not an array are read as an empty array, so the manager gets
    // an array either way.
    JSValueTreeReader reader(args.Type() == JSValueType::Array ? args : JSValue(JSValueArray{}));
    manager->DispatchCommand(view.view, command, reader);
}

void ScriptBridge::SendEvent(std::shared_ptr<IInspectable> const& view, hstring const& eventName,
                             JSValue const& payload) {
    // Views are told apart by address. One the script did not make, or has removed, is not in the
    // table and its event is dropped.
    const auto found = tags_.find(view.get());
    if (found == tags_.end()) {
        return;
    }
    Send(JSValueObject{{"type", "event"},
                       {"tag", found->second},
                       {"name", to_string(eventName)},
                       {"payload", payload}});
}

// The map has no order, so all records are scanned for the lowest tag; 0 marks that none has been
// found yet. With matching views 9, 3 and 5 the result is view 3.
std::shared_ptr<IInspectable> ScriptBridge::FirstViewOf(hstring const& viewManagerName) const {
    int64_t first = 0;
    std::shared_ptr<IInspectable> view;
    for (auto const& [tag, record] : views_) {
        if (record.managerName == viewManagerName && (first == 0 || tag < first)) {
            first = tag;
            view = record.view;
        }
    }
    return view;
}

// The root view has no record of its own, so a node of its exact size stands in for it. The whole
// tree is built anew for each layout, and nothing is kept between passes.
void ScriptBridge::LayOut(ui::Size size) {
    ui::flex::FlexNode root;
    root.style.width = ui::flex::Length::Points(size.Width);
    root.style.height = ui::flex::Length::Points(size.Height);
    for (auto tag : rootChildren_) {
        root.children.push_back(NodeFor(tag));
    }
    ui::flex::CalculateLayout(root, size.Width, size.Height);
    Place(rootChildren_, root.children);
}

// Builds the node of one view and, for a panel, of its children in the same order, which Place
// counts on. Texts and text inputs measure themselves and get no child nodes; any other view that
// is not a panel is a leaf as well.
ui::flex::FlexNode ScriptBridge::NodeFor(int64_t tag) {
    auto& view = ViewAt(tag);
    ui::flex::FlexNode node;
    node.style = ui::flex::FlexStyleFromJS(JSValue(view.props));
    if (auto text = try_as<core::ReactText>(view.view)) {
        // The callback holds a shared pointer to the text and not a reference to its record. An
        // undefined width mode means there is no limit, so the text is measured at infinite width
        // instead of at whatever `width` holds.
        node.measure = [text](double width, ui::flex::MeasureMode widthMode, double,
                              ui::flex::MeasureMode) {
            const auto size =
                text->MeasureText(widthMode == ui::flex::MeasureMode::Undefined ? INFINITY : width);
            return ui::flex::FlexSize{size.Width, size.Height};
        };
    } else if (auto input = try_as<core::ReactTextInput>(view.view)) {
        node.measure = [input](double, ui::flex::MeasureMode, double, ui::flex::MeasureMode) {
            const auto size = input->MeasureContent();
            return ui::flex::FlexSize{size.Width, size.Height};
        };
    } else if (try_as<ui::Panel>(view.view)) {
        for (auto child : view.children) {
            node.children.push_back(NodeFor(child));
        }
    }
    return node;
}

namespace {

// The padding and border inside a laid-out frame of `width`. A percentage counts against
// the frame's own width here, where layout counts it against the parent's: the parent's
// is no longer at hand, and nothing but a text input, whose padding is in points in
// every style we know, asks.
ui::Thickness ContentInsets(ui::flex::FlexStyle const& style, double width) {
    // Ten percent padding in a frame 200 wide gives 20, and a border of 1 makes the inset 21.
    // Units other than points and percent add no padding, leaving just the border.
    auto edge = [&](ui::flex::Edge edge) {
        auto const& length = style.padding[edge];
        const double padding = length.unit == ui::flex::Unit::Point     ? length.value
                               : length.unit == ui::flex::Unit::Percent ? length.value * width / 100
                                                                        : 0;
        return padding + style.border[edge];
    };
    return {edge(ui::flex::kLeft), edge(ui::flex::kTop), edge(ui::flex::kRight),
            edge(ui::flex::kBottom)};
}

} // namespace

// Walks the tags and the laid-out nodes side by side: node i belongs to tag i because NodeFor was
// called in the order of the same list.
void ScriptBridge::Place(std::vector<int64_t> const& tags,
                         std::vector<ui::flex::FlexNode> const& nodes) {
    for (size_t i = 0; i < tags.size() && i < nodes.size(); ++i) {
        auto& view = ViewAt(tags[i]);
        auto const& frame = nodes[i].layout;
        if (auto element = try_as<ui::FrameworkElement>(view.view)) {
            element->FlexFrame(ui::Rect{frame.left, frame.top, frame.width, frame.height});
        }
        if (auto input = try_as<core::ReactTextInput>(view.view)) {
            input->ContentInsets = ContentInsets(nodes[i].style, frame.width);
        }
        // A view that is not a panel may have children in the table but none in the flex tree, so
        // the nodes decide whether to go deeper.
        if (!nodes[i].children.empty()) {
            Place(view.children, nodes[i].children);
        }
    }
}

// Returns to its caller in either case, so callers that go on working have to look at stopped_
// themselves. With developer support on, the bridge keeps running and later messages are still
// applied.
void ScriptBridge::Fail(std::string const& what) {
    std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, what.c_str());
    std::fflush(stderr);
    if (host_.InstanceSettings()->UseDeveloperSupport()) {
        return;
    }
    stopped_ = true;
    ui::Application::Exit(1);
}

} // namespace platform::react::detail
