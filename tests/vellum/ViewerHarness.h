#pragma once
// A VellumControl in a window of a given size, on this thread's dispatcher, with its
// events recorded and generated documents at hand.

#include "RecordingReactContext.h"
#include "VellumControl.h"
#include "VellumControlProbe.h"
#include "pdf_fixtures.h"
#include "platform/react/js_value_tree_reader.h"
#include "platform/ui/element_points.h"
#include "platform/ui/image.h"
#include "platform/ui/window.h"

#include <chrono>
#include <gtest/gtest.h>

namespace testing_support {

class ViewerHarness : public ::testing::Test {
protected:
    platform::Dispatcher ui;
    fixtures::PdfFixtures files;
    std::shared_ptr<RecordingReactContext> events = std::make_shared<RecordingReactContext>();
    std::shared_ptr<Vellum::VellumControl> control =
        Vellum::VellumControl::Create(platform::react::ReactContext(events));
    Vellum::VellumControlProbe inspect{control};
    std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();

    ViewerHarness() {
        window->Content(control);
        window->SetClientSize({800, 600});
        ui.RunUntilIdle();
    }

    ~ViewerHarness() override { ui.RunUntilIdle(); }

    void Update(platform::react::JSValueObject props) {
        platform::react::JSValueTreeReader reader{platform::react::JSValue(std::move(props))};
        control->UpdateProperties(reader);
    }

    void Command(platform::hstring const& id, platform::react::JSValue args) {
        platform::react::JSValueTreeReader reader(std::move(args));
        control->DispatchCommand(id, reader);
    }

    // Loads a document and waits until its load has ended, previews included.
    void Load(std::filesystem::path const& path, platform::react::JSValueObject props = {}) {
        props["path"] = path.string();
        Update(std::move(props));
        ui.RunUntilIdle();
    }

    std::vector<std::string> Messages() const { return events->Messages(); }

    // A document of `count` letter pages.
    std::filesystem::path Letters(std::string const& name, int count) const {
        return files.Document(name, std::vector<fixtures::PageShape>(count));
    }

    // The window point over (x, y) of a page as shown (turned, when it is), in points from
    // its top-left corner, at its layout scale.
    platform::ui::Point OnPage(size_t page, double x, double y) const {
        auto const& info = inspect.Pages()[page];
        const auto origin = platform::ui::WindowToLocal(*info.image, {0, 0});
        return {float(x * info.layoutScale - origin->X), float(y * info.layoutScale - origin->Y)};
    }

    // The accessible names of PagesList's items, in display order.
    std::vector<std::string> ShownPages() const {
        std::vector<std::string> names;
        auto& items = inspect.List()->Items();
        for (uint32_t i = 0; i < items.Size(); ++i) {
            names.push_back(platform::to_string(items.GetAt(i)->AutomationName()));
        }
        return names;
    }
};

} // namespace testing_support
