/*
 * Shows the script's views and, when the host reports a failure, an error panel along with them.
 * The panel is not one of the root's ordinary children, so this class adopts it, lists it among
 * the visual children, and measures and arranges it by hand. Measuring first runs the flex layout
 * callback with the available size, if that size is finite.
 */
#include "platform/react/react_root_view.h"

#include "platform/react/core/react_text.h"
#include "platform/react/core/react_view.h"

#include <cmath>

namespace platform::react {

namespace {

constexpr double kErrorMargin = 16;

std::shared_ptr<core::ReactText> Paragraph(std::string const& text, double size, bool bold) {
    auto raw = std::make_shared<core::RawText>();
    raw->Text = text;
    auto paragraph = std::make_shared<core::ReactText>();
    paragraph->Color = ui::Color{0xFF, 0xFF, 0xFF, 0xFF};
    paragraph->FontSize = size;
    paragraph->FontWeight = bold ? ui::text::FontWeight::Bold : ui::text::FontWeight::Normal;
    paragraph->SetViewChildren({raw});
    return paragraph;
}

} // namespace

// Setting a host also attaches this view to it. The host keeps a weak reference, so the view must
// already be owned by a shared_ptr.
void ReactRootView::ReactNativeHost(std::shared_ptr<react::ReactNativeHost> host) {
    host_ = std::move(host);
    if (host_) {
        host_->AttachRootView(*this);
    }
}

// Any earlier panel is removed and a new one is built, unless both texts are empty, which just
// clears the error.
void ReactRootView::ShowError(std::string const& message, std::string const& details) {
    if (errorPanel_) {
        Orphan(*errorPanel_);
        errorPanel_.reset();
    }
    if (!message.empty() || !details.empty()) {
        auto panel = std::make_shared<core::ReactView>();
        panel->Box.BackgroundColor = ui::Color{0xF2, 0xB7, 0x1C, 0x1C};
        panel->AppendChild(Paragraph(message, 18, true));
        panel->AppendChild(Paragraph(details, 13, false));
        errorPanel_ = std::move(panel);
        Adopt(*errorPanel_);
    }
    InvalidateLayout();
}

std::vector<std::shared_ptr<ui::UIElement>> ReactRootView::VisualChildren() const {
    auto children = FlexPanel::VisualChildren();
    if (errorPanel_) {
        children.push_back(errorPanel_);
    }
    return children;
}

ui::Size ReactRootView::MeasureOverride(ui::Size available) {
    if (flexLayout_ && std::isfinite(available.Width) && std::isfinite(available.Height)) {
        flexLayout_(available);
    }
    if (errorPanel_ && std::isfinite(available.Width) && std::isfinite(available.Height)) {
        // The message, then the stack under it, within a margin.
        auto const& children = errorPanel_->Children();
        // Held at zero when less than two margins are available. A width of 800 leaves 768 for
        // text; a message 22 high starts at 16, and the details start at 16 + 22 + 8 = 46.
        const double width = std::max(0.0, available.Width - 2 * kErrorMargin);
        double top = kErrorMargin;
        for (auto const& child : children) {
            // The unchecked cast holds because ShowError puts nothing but ReactText paragraphs in
            // the panel.
            auto text = std::static_pointer_cast<core::ReactText>(child);
            const double height = std::ceil(text->MeasureText(width).Height);
            text->FlexFrame(ui::Rect{kErrorMargin, top, width, height});
            top += height + kErrorMargin / 2;
        }
        errorPanel_->Measure(available);
    }
    return FlexPanel::MeasureOverride(available);
}

void ReactRootView::ArrangeOverride(ui::Size finalSize) {
    FlexPanel::ArrangeOverride(finalSize);
    if (errorPanel_) {
        // The panel covers the whole root, over the area the script's views were arranged in.
        errorPanel_->Arrange({0, 0, finalSize.Width, finalSize.Height});
    }
}

} // namespace platform::react
