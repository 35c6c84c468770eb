/*
 * Queues the script's alert requests and shows them one after another. Ask turns the arguments
 * into dialog content and queues it with its callback; ShowNext takes the oldest and shows it. The
 * dialog's answer goes to the script first, then a posted task clears shown_ and calls ShowNext
 * again. A non-null shown_ is what holds the queue back, so it must be cleared before the next
 * alert can appear.
 */
#include "alert_manager_module.h"

#include "platform/dispatcher.h"
#include "platform/log.h"
#include "platform/ui/window.h"
#include "react/dialogs/alert_dialog.h"

#include <deque>

namespace platform::react::detail {

namespace {

// A missing name reads as null, so callers can test the type or convert the value without checking
// for the member first.
JSValue Member(JSValue const& object, char const* name) {
    auto const& members = object.AsObject();
    const auto found = members.find(name);
    return found == members.end() ? JSValue() : found->second;
}

AlertContent ContentOf(JSValue const& args) {
    AlertContent content;
    content.title = Member(args, "title").AsString();
    if (const auto message = Member(args, "message"); message.Type() == JSValueType::String) {
        content.message = message.AsString();
    }
    const std::string cancel = Member(args, "cancelButtonKey").AsString();
    const std::string destructive = Member(args, "destructiveButtonKey").AsString();
    if (const auto preferred = Member(args, "preferredButtonKey");
        preferred.Type() == JSValueType::String) {
        content.preferredKey = preferred.AsString();
    }
    // Each button is {key: text}.
    for (auto const& button : Member(args, "buttons").AsArray()) {
        for (auto const& [key, text] : button.AsObject()) {
            // The cancel key is tested first, so a key named as both is a cancel button. With
            // cancel 0 and destructive 1, the keys 0, 1 and 2 become Cancel, Destructive and
            // Default.
            content.buttons.push_back({key, text.AsString(),
                                       key == cancel        ? AlertContent::Style::Cancel
                                       : key == destructive ? AlertContent::Style::Destructive
                                                            : AlertContent::Style::Default});
        }
    }
    if (const auto type = Member(args, "type"); type.Type() == JSValueType::String) {
        content.type = type.AsString();
    }
    if (const auto value = Member(args, "defaultValue"); value.Type() == JSValueType::String) {
        content.defaultValue = value.AsString();
    }
    return content;
}

class AlertManager final : public Object {
public:
    void Ask(JSValue const& args, MethodResultCallback answer) {
        waiting_.push_back({ContentOf(args), std::move(answer)});
        if (!shown_) {
            ShowNext();
        }
    }

    ~AlertManager() override {
        // What is still asked is dismissed with the script.
        waiting_.clear();
    }

private:
    struct Asked {
        AlertContent content;
        MethodResultCallback answer;
    };

    void ShowNext() {
        if (waiting_.empty()) {
            return;
        }
        auto asked = std::move(waiting_.front());
        waiting_.pop_front();
        const auto window = ui::Window::Current();
        // Without a window the alert counts as dismissed and the next one is tried, so the script
        // gets its answer instead of waiting.
        if (!window) {
            log::Warn("react: an alert has no window to show in: \"" + asked.content.title + "\"");
            asked.answer({-1, ""});
            return ShowNext();
        }
        // The manager owns the dialog and the dialog owns this callback, so a strong reference
        // back would keep both alive.
        shown_ = std::make_shared<AlertDialog>(
            std::move(asked.content),
            [weak = get_weak<AlertManager>(), answer = std::move(asked.answer)](
                std::optional<std::string> const& key, std::string const& text) {
                // Keys must be decimal text, as stoll throws on what it cannot read: key 2 answers
                // 2.
                answer({key ? std::stoll(*key) : -1, text});
                if (auto self = weak.lock()) {
                    // The dialog goes once the click that answered it has unwound.
                    Dispatcher::RequireCurrent().Post([weak] {
                        if (auto self = weak.lock()) {
                            // Cleared before ShowNext so that, when the queue is empty, the next
                            // Ask shows its alert at once.
                            self->shown_.reset();
                            self->ShowNext();
                        }
                    });
                }
            });
        shown_->Show(window);
    }

    std::deque<Asked> waiting_;
    std::shared_ptr<AlertDialog> shown_;
};

} // namespace

ReactModuleProvider AlertManagerModule() {
    return [](IReactModuleBuilder& builder) {
        auto module = std::make_shared<AlertManager>();
        // The method does not keep the module alive: once the module is gone, a late call does
        // nothing and its callback is not run.
        builder.AddMethod(u"alertWithArgs", MethodReturnType::Callback,
                          [weak = std::weak_ptr(module)](JSValueArray a, MethodResultCallback done,
                                                         MethodResultCallback) {
                              if (auto self = weak.lock()) {
                                  self->Ask(a.empty() ? JSValue() : a[0], std::move(done));
                              }
                          });
        return module;
    };
}

} // namespace platform::react::detail
