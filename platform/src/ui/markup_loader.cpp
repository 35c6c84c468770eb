/*
 * Turns markup text into a live element tree under a UserControl that the caller already has.
 * LoadMarkup parses the XML and a Builder walks it depth first: attributes become typed property
 * values through the Parse helpers, child elements become content or panel children. Elements that
 * carry a connection id are collected on the way and handed to the component's IComponentConnector
 * only once the whole tree stands. An unknown element, property or value ends in Fail, which
 * throws, so the steps pass no error codes between them.
 */
#include "markup_loader.h"

#include "platform/ui/component_connector.h"
#include "platform/ui/items_control.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"

#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <vector>

namespace platform::ui::detail {

namespace {

// Never returns, which lets the parsers and Create end on a call to it without a return value.
[[noreturn]] void Fail(std::string const& source, std::string const& what) {
    throw hresult_error(hr::xaml_parse_failed, to_hstring(source + ": " + what));
}

// The whole text must be used up: from_chars stops at the first character it cannot take, so
// "12px" would otherwise pass as 12. It skips no leading space, and empty text is an error, which
// is also how a stray comma in a thickness is caught.
double ParseNumber(std::string const& source, std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        Fail(source, "'" + std::string(text) + "' is not a number");
    }
    return value;
}

// Takes one number for all four sides, or four in the order of Thickness's fields. "1,2" parses as
// numbers but fails on the count.
Thickness ParseThickness(std::string const& source, std::string const& text) {
    std::vector<double> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // For the last part comma is npos, and npos - start still exceeds what is left, so substr
        // clips it to the rest. "4,8" gives the part at 0 of length 1, then everything from 2.
        parts.push_back(ParseNumber(source, std::string_view(text).substr(start, comma - start)));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    if (parts.size() == 1) {
        return ThicknessHelper::FromUniformLength(parts[0]);
    }
    if (parts.size() == 4) {
        return {parts[0], parts[1], parts[2], parts[3]};
    }
    Fail(source, "'" + text + "' is not a thickness");
}

Color ParseColor(std::string const& source, std::string const& text) {
    const bool hasAlpha = text.size() == 9;
    if (text.empty() || text[0] != '#' || (text.size() != 7 && !hasAlpha)) {
        Fail(source, "'" + text + "' is not a colour (#RRGGBB or #AARRGGBB)");
    }
    uint32_t bits = 0;
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16);
    // The length check does not vouch for the digits: in "#12345G" parsing stops at the G, short
    // of the end, and the text is refused.
    if (ec != std::errc() || end != text.data() + text.size()) {
        Fail(source, "'" + text + "' is not a colour");
    }
    // Six digits leave the top byte zero, which would read as fully transparent. "#FF8000" parses
    // to 0x00FF8000 and becomes 0xFFFF8000: alpha 255, red 255, green 128, blue 0.
    if (!hasAlpha) {
        bits |= 0xFF000000u;
    }
    return {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
}

// Names match exactly, case included, so "left" is refused where "Left" is listed.
template <class E>
E ParseEnum(std::string const& source, std::string const& text,
            std::initializer_list<std::pair<const char*, E>> names) {
    for (auto const& [name, value] : names) {
        if (text == name) {
            return value;
        }
    }
    Fail(source, "'" + text + "' is not a valid value");
}

// Holds a strong reference, so the element lives until it has been connected.
struct Connection {
    int32_t id;
    std::shared_ptr<IInspectable> element;
};

// Serves a single walk. A panel template makes its own Builder on each run, so ids met there never
// mix with those of the page.
class Builder {
public:
    Builder(std::string source, std::shared_ptr<pugi::xml_document> document)
        : source_(std::move(source)), document_(std::move(document)) {}

    // Filled by ApplyAttributes during the walk, the root first if it has an id, and read by
    // LoadMarkup once ApplyRoot has returned.
    std::vector<Connection> connections;

    void ApplyRoot(pugi::xml_node node, UserControl& root) {
        if (std::strcmp(node.name(), "UserControl") != 0) {
            Fail(source_, std::string("the root must be a UserControl, not ") + node.name());
        }
        ApplyAttributes(node, root, /*isRoot=*/true);
        // The content is built in full before it is set, so a failure below the root throws before
        // Content is called. The root's own attributes have been applied by then.
        root.Content(SingleContent(node));
    }

private:
    // An element gets its own properties before its children are built, so elements
    // are connected in document order.
    std::shared_ptr<UIElement> Create(pugi::xml_node node) {
        const std::string type = node.name();
        if (type == "ScrollViewer") {
            auto viewer = std::make_shared<ScrollViewer>();
            ApplyAttributes(node, *viewer, /*isRoot=*/false);
            viewer->Content(SingleContent(node));
            return viewer;
        }
        if (type == "ItemsControl") {
            auto items = std::make_shared<ItemsControl>();
            ApplyAttributes(node, *items, /*isRoot=*/false);
            ApplyItemsPanel(node, *items);
            return items;
        }
        if (type == "StackPanel") {
            auto panel = std::make_shared<StackPanel>();
            ApplyAttributes(node, *panel, /*isRoot=*/false);
            for (auto child : node.children()) {
                if (child.type() == pugi::node_element) {
                    panel->AppendChild(Create(child));
                }
            }
            return panel;
        }
        Fail(source_, "unknown element type " + type);
    }

    // Null when the node has no child elements. Text between elements is passed over, but a second
    // element is an error.
    std::shared_ptr<UIElement> SingleContent(pugi::xml_node node) {
        std::shared_ptr<UIElement> content;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (content) {
                Fail(source_, std::string(node.name()) + " takes one content element");
            }
            content = Create(child);
        }
        return content;
    }

    void ApplyItemsPanel(pugi::xml_node node, ItemsControl& items) {
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (std::strcmp(child.name(), "ItemsControl.ItemsPanel") != 0) {
                Fail(source_, std::string("ItemsControl cannot hold ") + child.name());
            }
            // pugixml answers a lookup on a missing node with another empty node, so both steps
            // can run before the single check below.
            auto templ = child.child("ItemsPanelTemplate");
            auto panelNode = templ.first_child();
            if (!templ || !panelNode || panelNode.next_sibling()) {
                Fail(source_, "ItemsPanel takes one ItemsPanelTemplate with one panel");
            }
            // The template is built anew whenever a panel is needed, so it keeps the
            // parsed document alive.
            items.ItemsPanel(
                [source = source_, document = document_, panelNode]() -> std::shared_ptr<Panel> {
                    // The function captures copies instead of `this`, because the outer Builder is
                    // a local of LoadMarkup or of an earlier template run and may be gone when a
                    // panel is wanted.
                    Builder inner(source, document);
                    auto panel = std::dynamic_pointer_cast<Panel>(inner.Create(panelNode));
                    // These checks run with the function, so a wrong element inside a template
                    // throws when a panel is made. Ids are refused because nothing would pass this
                    // Builder's connections on.
                    if (!panel || !inner.connections.empty()) {
                        Fail(source, "an ItemsPanelTemplate holds one panel without connections");
                    }
                    return panel;
                });
        }
    }

    // Tries the names shared by all elements first, then those that depend on the element's real
    // type, found by dynamic_cast. A name that fits neither is an error, so a new property needs a
    // branch here.
    void ApplyAttributes(pugi::xml_node node, FrameworkElement& element, bool isRoot) {
        for (auto attribute : node.attributes()) {
            const std::string name = attribute.name();
            const std::string value = attribute.value();
            // Namespace declarations are attributes to pugixml but set no property. x:Class is
            // accepted on the root alone; on any other element it falls through to the failure.
            if (name == "xmlns" || name.starts_with("xmlns:") || (isRoot && name == "x:Class")) {
                continue;
            }
            if (name == "x:Name" || name == "Name") {
                element.Name(to_hstring(value));
            } else if (name == "x:ConnectionId") {
                int32_t id = 0;
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
                if (ec != std::errc() || end != value.data() + value.size()) {
                    Fail(source_, "'" + value + "' is not a connection id");
                }
                // get_strong needs an element already owned by a shared_ptr, which is why Create
                // uses make_shared before applying attributes.
                connections.push_back({id, element.get_strong<IInspectable>()});
            } else if (name == "Width") {
                element.Width(ParseNumber(source_, value));
            } else if (name == "Height") {
                element.Height(ParseNumber(source_, value));
            } else if (name == "Margin") {
                element.Margin(ParseThickness(source_, value));
            } else if (name == "HorizontalAlignment") {
                element.HorizontalAlignment(
                    ParseEnum<HorizontalAlignment>(source_, value,
                                                   {{"Left", HorizontalAlignment::Left},
                                                    {"Center", HorizontalAlignment::Center},
                                                    {"Right", HorizontalAlignment::Right},
                                                    {"Stretch", HorizontalAlignment::Stretch}}));
            } else if (auto* panel = dynamic_cast<StackPanel*>(&element);
                       panel && name == "Orientation") {
                panel->Orientation(
                    ParseEnum<Orientation>(source_, value,
                                           {{"Vertical", Orientation::Vertical},
                                            {"Horizontal", Orientation::Horizontal}}));
            } else if (auto* control = dynamic_cast<Control*>(&element);
                       control && name == "Background") {
                control->Background(std::make_shared<SolidColorBrush>(ParseColor(source_, value)));
            } else {
                Fail(source_, std::string(node.name()) + " has no property " + name);
            }
        }
    }

    std::string source_;
    std::shared_ptr<pugi::xml_document> document_;
};

} // namespace

void LoadMarkup(std::shared_ptr<UserControl> const& component, std::string const& xml,
                std::string const& source) {
    auto document = std::make_shared<pugi::xml_document>();
    const auto parsed = document->load_buffer(xml.data(), xml.size());
    if (!parsed) {
        Fail(source, std::string("not well-formed XML: ") + parsed.description() + " at offset " +
                         std::to_string(parsed.offset));
    }
    Builder builder(source, document);
    builder.ApplyRoot(document->document_element(), *component);
    // A component needs IComponentConnector only if its markup has connection ids.
    if (builder.connections.empty()) {
        return;
    }
    auto connector = try_as<IComponentConnector>(component);
    if (!connector) {
        Fail(source, "the markup connects elements but its component takes no connections");
    }
    // Connecting waits until here so that each Connect call finds the full tree in place, and none
    // happens if building throws.
    for (auto const& connection : builder.connections) {
        connector->Connect(connection.id, connection.element);
    }
}

} // namespace platform::ui::detail
