#include "ViewerSession.h"

#include "platform/react/js_value_tree_reader.h"
#include "platform/react/js_value_tree_writer.h"
#include "platform/ui/screen_scale.h"

namespace automation {

using namespace platform;

namespace {
constexpr float defaultWidth = 1024;
constexpr float defaultHeight = 768;
} // namespace

// Hands each event the control sends to the session as it is sent.
class ViewerSession::PrintingContext : public react::IReactContext {
public:
    explicit PrintingContext(Session& session) : session_(session) {}

    void DispatchEvent(std::shared_ptr<IInspectable> const&, hstring const&,
                       react::JSValueArgWriter const& args) override {
        react::JSValueTreeWriter writer;
        args(writer);
        session_.NoteEvent(writer.TakeValue());
    }

private:
    Session& session_;
};

ViewerSession::ViewerSession(std::ostream& out, std::chrono::milliseconds eventTimeout)
    : window_(std::make_shared<ui::Window>()),
      session_(std::make_unique<Session>(out, eventTimeout, *window_, *this)),
      viewManager_(std::make_shared<Vellum::VellumViewManager>()) {
    viewManager_->SetReactContext(
        react::ReactContext(std::make_shared<PrintingContext>(*session_)));
    view_ = viewManager_->CreateView();
    window_->Content(as<ui::FrameworkElement>(view_));
    window_->SetClientSize({defaultWidth, defaultHeight});
    window_->SetRasterizationScale(ui::HeadlessScale());
    dispatcher_.RunUntilIdle();
}

ViewerSession::~ViewerSession() {
    // Loads and renders still in flight unwind before the dispatcher goes; what has not
    // started is dropped and what runs is aborted.
    dispatcher_.BeginShutdown();
    dispatcher_.RunUntilIdle();
}

void ViewerSession::UpdateProperties(react::JSValue properties) {
    react::JSValueTreeReader reader(std::move(properties));
    viewManager_->UpdateProperties(view_, reader);
}

void ViewerSession::DispatchCommand(hstring const& name, react::JSValue arguments) {
    react::JSValueTreeReader reader(std::move(arguments));
    viewManager_->DispatchCommand(view_, name, reader);
}

} // namespace automation
