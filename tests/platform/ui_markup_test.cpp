/*
 * Loads XAML markup into a component, from a well-formed tree to markup and addresses that must be
 * refused. The fixture points the package folder at a temporary directory, so a test writes a file
 * there and then loads it by its ms-appx address. The component records the connection ids and
 * elements handed to it, and the first test compares these with the elements it finds by name.
 * Refusals are checked by the code of the thrown error and, for bad markup, its text.
 */
#include "platform/app/package.h"
#include "platform/ui/application.h"
#include "platform/ui/component_connector.h"
#include "platform/ui/items_control.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"
#include "platform/ui/user_control.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace platform;
using namespace platform::ui;

namespace {

class Component : public UserControl, public IComponentConnector {
public:
    // Keeps the order of the calls and a shared reference to each target, so a test can compare
    // both after loading has returned.
    void Connect(int32_t id, std::shared_ptr<IInspectable> const& target) override {
        connected.emplace_back(id, target);
    }
    std::vector<std::pair<int32_t, std::shared_ptr<IInspectable>>> connected;
};

// Markup files in a package folder of the test's own.
class MarkupTest : public testing::Test {
protected:
    // The process id keeps test processes running side by side out of one another's files; tests
    // within one process reuse the path, one after another.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("markup-test-" + std::to_string(::getpid()));
    // Read while the members are initialised, before the constructor body replaces the setting, so
    // the destructor can put the old folder back.
    std::filesystem::path previous = app::PackageFolder();

    MarkupTest() {
        std::filesystem::create_directories(folder / "Views");
        app::SetPackageFolder(folder);
    }
    ~MarkupTest() override {
        app::SetPackageFolder(previous);
        std::filesystem::remove_all(folder);
    }

    void Write(std::string const& name, std::string const& xml) {
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before anything loads it.
        std::ofstream(folder / "Views" / name) << xml;
    }

    hresult_error LoadFails(std::string const& name) {
        try {
            Application::LoadComponent(std::make_shared<Component>(),
                                       u"ms-appx:///Views/" + to_hstring(name));
        } catch (hresult_error const& e) {
            return e;
        }
        // A load that succeeds is recorded as a failure here, and the returned hr::ok then also
        // fails the caller's comparison with the expected code.
        ADD_FAILURE() << name << " loaded";
        return hresult_error(hr::ok);
    }
};

constexpr const char* header = R"(xmlns="http://schemas.microsoft.com/winfx/2006/xaml/presentation"
    xmlns:x="http://schemas.microsoft.com/winfx/2006/xaml")";

TEST_F(MarkupTest, BuildsTheTreeNamesItAndConnectsInDocumentOrder) {
    Write("good.xaml", std::string("<UserControl x:Class=\"Test.Good\" ") + header + R"(>
  <ScrollViewer x:Name="Scroller" x:ConnectionId="7" Background="#FF102030">
    <ItemsControl x:Name="List" x:ConnectionId="9" Margin="1,2,3,4">
      <ItemsControl.ItemsPanel>
        <ItemsPanelTemplate>
          <StackPanel x:Name="Panel" Orientation="Horizontal"/>
        </ItemsPanelTemplate>
      </ItemsControl.ItemsPanel>
    </ItemsControl>
  </ScrollViewer>
</UserControl>)");
    auto component = std::make_shared<Component>();
    Application::LoadComponent(component, u"ms-appx:///Views/good.xaml");

    auto scroller = std::dynamic_pointer_cast<ScrollViewer>(component->FindName(u"Scroller"));
    auto list = std::dynamic_pointer_cast<ItemsControl>(component->FindName(u"List"));
    // The panel stands inside a template, yet it is found by name from the component and is the
    // very object the list uses as its panel root.
    auto panel = std::dynamic_pointer_cast<StackPanel>(component->FindName(u"Panel"));
    ASSERT_TRUE(scroller && list && panel);
    EXPECT_EQ(component->Content(), scroller);
    EXPECT_EQ(scroller->Content(), list);
    EXPECT_EQ(list->ItemsPanelRoot(), panel);
    EXPECT_EQ(panel->Orientation(), Orientation::Horizontal);
    EXPECT_EQ(list->Margin(), (Thickness{1, 2, 3, 4}));
    auto brush = std::dynamic_pointer_cast<SolidColorBrush>(scroller->Background());
    ASSERT_TRUE(brush);
    // The colour's digits are read in pairs with alpha first: #FF102030 gives FF, 10, 20, 30.
    EXPECT_EQ(brush->Color(), (Color{0xFF, 0x10, 0x20, 0x30}));
    // Two of the elements carry an id, so there are two calls, the outer ScrollViewer's 7 before
    // the inner list's 9.
    ASSERT_EQ(component->connected.size(), 2u);
    EXPECT_EQ(component->connected[0].first, 7);
    EXPECT_EQ(component->connected[0].second, std::static_pointer_cast<IInspectable>(scroller));
    EXPECT_EQ(component->connected[1].first, 9);
    EXPECT_FALSE(panel->FindName(u"Nobody"));
}

TEST_F(MarkupTest, BadMarkupFailsWithAParseErrorThatSaysWhy) {
    const std::string open = std::string("<UserControl ") + header + ">";
    struct Case {
        const char* name;
        std::string xml;
        const char* says;
    };
    const Case cases[] = {
        {"broken.xaml", open + "<ScrollViewer>", "not well-formed XML"},
        {"root.xaml", std::string("<Page ") + header + "/>", "root must be a UserControl"},
        {"type.xaml", open + "<Slider/></UserControl>", "unknown element type Slider"},
        {"property.xaml", open + "<ScrollViewer Zoom=\"2\"/></UserControl>",
         "ScrollViewer has no property Zoom"},
        {"number.xaml", open + "<StackPanel Width=\"wide\"/></UserControl>", "not a number"},
        {"enum.xaml", open + "<StackPanel Orientation=\"Diagonal\"/></UserControl>",
         "not a valid value"},
        {"colour.xaml", open + "<ScrollViewer Background=\"blue\"/></UserControl>", "not a colour"},
        {"two.xaml", open + "<ScrollViewer/><ScrollViewer/></UserControl>",
         "takes one content element"},
        {"id.xaml", open + "<ScrollViewer x:ConnectionId=\"x\"/></UserControl>",
         "not a connection id"},
    };
    for (auto const& c : cases) {
        Write(c.name, c.xml);
        const auto error = LoadFails(c.name);
        EXPECT_EQ(error.code(), hr::xaml_parse_failed) << c.name;
        EXPECT_NE(to_string(error.message()).find(c.says), std::string::npos)
            << c.name << ": " << to_string(error.message());
    }
}

TEST_F(MarkupTest, OnlyFilesOfThePackageLoad) {
    EXPECT_EQ(LoadFails("missing.xaml").code(), hr::file_not_found);
    // The second address climbs by escapes: %2e%2e stands for "..", so two such steps from Views
    // would end above the package folder. The last one names no file.
    const hstring outside[] = {u"ms-appx:///../etc/passwd", u"ms-appx:///Views/%2e%2e/%2e%2e/x",
                               u"file:///etc/passwd", u"ms-appx:///"};
    for (auto const& uri : outside) {
        try {
            Application::LoadComponent(std::make_shared<Component>(), uri);
            ADD_FAILURE() << to_string(uri) << " loaded";
        } catch (hresult_error const& e) {
            EXPECT_EQ(e.code(), hr::invalid_parameter) << to_string(uri);
        }
    }
}

} // namespace
