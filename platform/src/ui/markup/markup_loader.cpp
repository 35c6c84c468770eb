/*
 * Turns XML markup into a tree of UI elements under a UserControl that already exists, then hands
 * the elements marked with a connection id to that component. LoadMarkup parses the text, refuses
 * nesting that is too deep, and has a Builder set up the root and create its content recursively.
 * The Builder finds types through a metadata provider and sets attributes either through a type's
 * members or through a short built-in list. Connections gathered on the way are delivered once the
 * tree is complete. The text and the parsed document are shared, because items-panel factories go
 * on using them after the load returns.
 */
#include "ui/markup/markup_loader.h"

#include "platform/property_value.h"
#include "platform/ui/application.h"
#include "platform/ui/component_connector.h"
#include "platform/ui/items_control.h"
#include "platform/ui/page.h"
#include "platform/ui/scroll_viewer.h"
#include "platform/ui/stack_panel.h"
#include "react/xaml_meta_data_provider.h"
#include "ui/markup/controls_xaml_meta_data_provider.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>
#include <map>
#include <pugixml.hpp>
#include <vector>

namespace platform::ui::detail {

namespace {

// Being noreturn lets the parsers below end in a call to it without returning a value.
[[noreturn]] void Fail(std::string const& source, std::string const& what) {
    throw hresult_error(hr::xaml_parse_failed, to_hstring(source + ": " + what));
}

// The line of `text` that holds the byte at `offset`, counted from 1.
std::string LineOf(std::string const& text, ptrdiff_t offset) {
    const auto end = std::min(static_cast<size_t>(std::max<ptrdiff_t>(offset, 0)), text.size());
    return std::to_string(1 + std::count(text.begin(), text.begin() + end, '\n'));
}

// The whole text has to be consumed, so "12px", an empty string and a number with a leading space
// are all refused. from_chars ignores the locale, which keeps the decimal separator a point.
double ParseNumber(std::string const& source, std::string_view text) {
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size()) {
        Fail(source, "'" + std::string(text) + "' is not a number");
    }
    return value;
}

Thickness ParseThickness(std::string const& source, std::string const& text) {
    std::vector<double> parts;
    size_t start = 0;
    for (;;) {
        const size_t comma = text.find(',', start);
        // After the last comma the count is npos minus start, which substr cuts to the rest of the
        // text. Spaces are not trimmed, so "1, 2, 3, 4" fails at its second part.
        parts.push_back(ParseNumber(source, std::string_view(text).substr(start, comma - start)));
        if (comma == std::string::npos) {
            break;
        }
        start = comma + 1;
    }
    // One number applies to all four sides and four are taken in written order; two or three
    // parts, as in "4,8", are refused.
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
    // The length check leaves at most eight hex digits, so the value fits in 32 bits. Comparing
    // the end pointer catches a bad digit part way through.
    auto [end, ec] = std::from_chars(text.data() + 1, text.data() + text.size(), bits, 16);
    if (ec != std::errc() || end != text.data() + text.size()) {
        Fail(source, "'" + text + "' is not a colour");
    }
    // Six digits leave the top byte zero, which would mean fully transparent. "#336699" reads as
    // 0x00336699 and becomes 0xFF336699.
    if (!hasAlpha) {
        bits |= 0xFF000000u;
    }
    // The bytes are taken from the top down, alpha first: 0xFF336699 gives 255, 0x33, 0x66, 0x99.
    return {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
}

// Matching is exact and case-sensitive, so "left" does not select Left.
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

// An element waiting to be handed to the component. It is recorded while attributes are applied
// and delivered after the tree is built, so it carries its own place in the markup for an error
// raised that late.
struct Connection {
    int32_t id;
    std::shared_ptr<IInspectable> element;
    // The markup's file and line, and the element's name there.
    std::string where;
    std::string elementName;
};

constexpr std::string_view presentationNamespace =
    "http://schemas.microsoft.com/winfx/2006/xaml/presentation";

// Where element types come from: the running application's metadata provider, which
// chains to the platform's and the libraries'; without an application (tools and
// tests hosting a control alone), the platform's own providers.
class FrameworkTypeProvider final : public markup::IXamlMetadataProvider {
public:
    std::shared_ptr<markup::IXamlType> GetXamlType(markup::TypeName const& type) override {
        return GetXamlType(type.Name);
    }
    std::shared_ptr<markup::IXamlType> GetXamlType(hstring const& fullName) override {
        // The first provider with an answer wins, so a name known to both resolves to the react
        // provider's type.
        if (auto type = react_.GetXamlType(fullName)) {
            return type;
        }
        return controls_.GetXamlType(fullName);
    }
    std::vector<markup::XmlnsDefinition> GetXmlnsDefinitions() override { return {}; }

private:
    react::XamlMetaDataProvider react_;
    markup::detail::ControlsXamlMetaDataProvider controls_;
};

std::shared_ptr<markup::IXamlMetadataProvider> const& FrameworkTypes() {
    // Built on first use and then shared by later callers; the language makes the initialization
    // of a function's static thread-safe.
    static const std::shared_ptr<markup::IXamlMetadataProvider> types =
        std::make_shared<FrameworkTypeProvider>();
    return types;
}

std::shared_ptr<markup::IXamlMetadataProvider> TypeProvider() {
    if (auto application = try_as<markup::IXamlMetadataProvider>(Application::Current())) {
        return application;
    }
    return FrameworkTypes();
}

// Builds elements for one load, or for one run of an items-panel template. Its methods throw on
// the first error, and the type provider is chosen at construction and kept for the builder's
// lifetime.
class Builder {
public:
    Builder(std::string source, std::shared_ptr<std::string const> xml,
            std::shared_ptr<pugi::xml_document> document)
        : source_(std::move(source)), xml_(std::move(xml)), document_(std::move(document)),
          types_(TypeProvider()) {}

    // Filled in document order by ApplyAttributes. LoadMarkup delivers the entries, while a
    // template's builder must end with none.
    std::vector<Connection> connections;

    // The root object exists already, so it is configured here instead of being activated. Its
    // attributes are set before its content is built, so a failure inside the content leaves those
    // attributes applied but the old Content in place.
    void ApplyRoot(pugi::xml_node node, UserControl& root) {
        const std::string name = LocalName(node);
        const bool isPage = dynamic_cast<Page*>(&root) != nullptr;
        // A Page may be written as either Page or UserControl; another component accepts
        // UserControl alone. The prefix is not compared.
        if (name != "UserControl" && !(isPage && name == "Page")) {
            Fail(node, std::string("the root must be a ") + (isPage ? "Page" : "UserControl") +
                           ", not " + node.name());
        }
        // The type may be null here, unlike in Create: MemberOf then finds nothing and the
        // built-in attribute names still work.
        ApplyAttributes(node, root, ResolveType(node), /*isRoot=*/true);
        root.Content(SingleContent(node));
    }

private:
    [[noreturn]] void Fail(pugi::xml_node node, std::string const& what) const {
        detail::Fail(Where(node), what);
    }

    // The line is found by counting newlines from the start of the text, so the cost grows with
    // the node's offset. Connections pay it as well as errors.
    std::string Where(pugi::xml_node node) const {
        return source_ + " line " + LineOf(*xml_, node.offset_debug());
    }

    // Drops the prefix, so "controls:Button" gives "Button". A dotted property name such as
    // "ItemsControl.ItemsPanel" stays whole.
    static std::string LocalName(pugi::xml_node node) {
        const std::string name = node.name();
        const auto colon = name.find(':');
        return colon == std::string::npos ? name : name.substr(colon + 1);
    }

    // The XML namespace an element's prefix stands for, declared on it or above it.
    static std::string NamespaceOf(pugi::xml_node node) {
        const std::string name = node.name();
        const auto colon = name.find(':');
        const std::string attribute =
            colon == std::string::npos ? "xmlns" : "xmlns:" + name.substr(0, colon);
        // Walking upwards makes the nearest declaration win, as XML scoping requires. A prefix
        // declared nowhere gives an empty string, which ResolveType treats like the presentation
        // namespace.
        for (auto n = node; n; n = n.parent()) {
            if (auto declared = n.attribute(attribute.c_str())) {
                return declared.value();
            }
        }
        return {};
    }

    // The type an element names: "using:Namespace" elements name Namespace.Element;
    // the presentation namespace holds the framework's controls.
    std::shared_ptr<markup::IXamlType> ResolveType(pugi::xml_node node) {
        const std::string local = LocalName(node);
        const std::string ns = NamespaceOf(node);
        std::vector<std::string> candidates;
        // With xmlns:v="using:App.Views", the element v:Card yields the one candidate
        // "App.Views.Card". A namespace that fits neither branch yields no candidates and so a
        // null type.
        if (ns.starts_with("using:")) {
            candidates.push_back(ns.substr(6) + "." + local);
        } else if (ns.empty() || ns == presentationNamespace) {
            // The order matters: a name present in both namespaces resolves to the one in
            // Controls.
            candidates.push_back("Windows.UI.Xaml.Controls." + local);
            candidates.push_back("Windows.UI.Xaml." + local);
        }
        for (auto const& candidate : candidates) {
            const hstring name = to_hstring(candidate);
            if (auto type = types_->GetXamlType(name)) {
                // A system type's record carries only its name: the framework resolves
                // the type itself.
                if (type->UnderlyingType().Kind == markup::TypeKind::Primitive) {
                    // When the framework does not know the name either, the bare record is
                    // returned, and MemberOf treats it as having no members.
                    if (auto own = FrameworkTypes()->GetXamlType(name)) {
                        return own;
                    }
                }
                return type;
            }
        }
        return nullptr;
    }

    // An element gets its own properties before its children are built, so elements
    // are connected in document order.
    std::shared_ptr<UIElement> Create(pugi::xml_node node) {
        auto type = ResolveType(node);
        if (!type) {
            Fail(node, "unknown element type " + std::string(node.name()));
        }
        if (!type->IsConstructible()) {
            Fail(node, std::string(node.name()) + " cannot be created in markup");
        }
        // Activation can produce objects that are not elements, and the steps below need a
        // FrameworkElement to set attributes on.
        auto element = try_as<FrameworkElement>(type->ActivateInstance());
        if (!element) {
            Fail(node, std::string(node.name()) + " is not an element");
        }
        ApplyAttributes(node, *element, type, /*isRoot=*/false);
        // What the element is decides how its child nodes are read: a panel takes many, a scroll
        // viewer or user control at most one, an items control just its panel template. The
        // recursion goes one level down per nested element, which the depth check in LoadMarkup
        // bounds beforehand.
        if (auto panel = try_as<Panel>(element)) {
            for (auto child : node.children()) {
                if (child.type() == pugi::node_element) {
                    panel->AppendChild(Create(child));
                }
            }
        } else if (auto items = try_as<ItemsControl>(element)) {
            ApplyItemsPanel(node, *items);
        } else if (auto viewer = try_as<ScrollViewer>(element)) {
            viewer->Content(SingleContent(node));
        } else if (auto control = try_as<UserControl>(element)) {
            control->Content(SingleContent(node));
        } else if (node.find_child(
                       [](pugi::xml_node n) { return n.type() == pugi::node_element; })) {
            Fail(node, std::string(node.name()) + " takes no content");
        }
        return element;
    }

    // Returns null when there is no child element, which clears the owner's Content. A second
    // element is refused before it is created, and the error names that second element's line.
    std::shared_ptr<UIElement> SingleContent(pugi::xml_node node) {
        std::shared_ptr<UIElement> content;
        for (auto child : node.children()) {
            if (child.type() != pugi::node_element) {
                continue;
            }
            if (content) {
                Fail(child, std::string(node.name()) + " takes one content element");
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
            // Items cannot be written inline; the property element for the panel is the one child
            // element accepted.
            if (LocalName(child) != "ItemsControl.ItemsPanel") {
                Fail(child, std::string("ItemsControl cannot hold ") + child.name());
            }
            auto templ = child.find_child([](pugi::xml_node n) {
                return n.type() == pugi::node_element && LocalName(n) == "ItemsPanelTemplate";
            });
            // pugixml's null handles answer with further null handles, so asking for the first
            // child is fine even when no template was found. Any sibling node after the panel,
            // text included, makes the template invalid.
            auto panelNode = templ.first_child();
            if (!templ || !panelNode || panelNode.next_sibling()) {
                Fail(child, "ItemsPanel takes one ItemsPanelTemplate with one panel");
            }
            // The template is built anew whenever a panel is needed, so it keeps the
            // parsed document alive.
            items.ItemsPanel([source = source_, xml = xml_, document = document_,
                              panelNode]() -> std::shared_ptr<Panel> {
                // ItemsControl::ItemsPanel calls the factory at once, so a faulty template already
                // fails during the load. A builder of its own keeps the template's connections
                // apart from those of the surrounding markup.
                Builder inner(source, xml, document);
                auto panel = std::dynamic_pointer_cast<Panel>(inner.Create(panelNode));
                // Connections are delivered once, at the end of LoadMarkup, whereas this factory
                // can run again later, when nothing would deliver them.
                if (!panel || !inner.connections.empty()) {
                    inner.Fail(panelNode,
                               "an ItemsPanelTemplate holds one panel without connections");
                }
                return panel;
            });
        }
    }

    // The member of that name, or null; a record that describes no members (a system
    // type's) has none.
    static std::shared_ptr<markup::IXamlMember>
    MemberOf(std::shared_ptr<markup::IXamlType> const& type, std::string const& name) {
        if (!type || type->UnderlyingType().Kind == markup::TypeKind::Primitive) {
            return nullptr;
        }
        return type->GetMember(to_hstring(name));
    }

    // An attribute's text as the value a member of `type` takes.
    std::shared_ptr<IInspectable> ConvertForMember(pugi::xml_node node, markup::IXamlType& type,
                                                   std::string const& text) {
        // String, Boolean and Int32 are converted and boxed here by name; other types parse their
        // own text through CreateFromString.
        const hstring name = type.FullName();
        if (name == u"String") {
            return box_value(to_hstring(text));
        }
        if (name == u"Boolean") {
            if (text == "True" || text == "true") {
                return box_value(true);
            }
            if (text == "False" || text == "false") {
                return box_value(false);
            }
            Fail(node, "'" + text + "' is not True or False");
        }
        if (name == u"Int32") {
            int32_t value = 0;
            // Text such as "1.5" stops at the point and "3000000000" is out of range for 32 bits;
            // both are refused rather than cut down.
            auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
            if (ec != std::errc() || end != text.data() + text.size()) {
                Fail(node, "'" + text + "' is not a whole number");
            }
            return box_value(value);
        }
        // The type's own error knows nothing of the markup, so it is raised again with the line,
        // the text and the type name added.
        try {
            return type.CreateFromString(to_hstring(text));
        } catch (hresult_error const& e) {
            Fail(node,
                 "'" + text + "' is not a " + to_string(name) + ": " + to_string(e.message()));
        }
    }

    // Applies attributes in the order written. The order of the tests sets precedence: names and
    // connection ids come first, then members the type describes, and last the built-in
    // properties, so a type's own Width member is used ahead of the built-in one.
    void ApplyAttributes(pugi::xml_node node, FrameworkElement& element,
                         std::shared_ptr<markup::IXamlType> const& type, bool isRoot) {
        for (auto attribute : node.attributes()) {
            const std::string name = attribute.name();
            const std::string value = attribute.value();
            // Namespace declarations are read by NamespaceOf when an element is resolved. x:Class
            // is skipped on the root alone; elsewhere it goes through the tests below like any
            // other name.
            if (name == "xmlns" || name.starts_with("xmlns:") || (isRoot && name == "x:Class")) {
                continue;
            }
            if (name == "x:Name" || name == "Name") {
                element.Name(to_hstring(value));
            } else if (name == "x:ConnectionId") {
                int32_t id = 0;
                auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), id);
                if (ec != std::errc() || end != value.data() + value.size()) {
                    Fail(node, "'" + value + "' is not a connection id");
                }
                // The strong reference keeps the element alive until it is delivered, and the line
                // is worked out now, while the node is at hand.
                connections.push_back(
                    {id, element.get_strong<IInspectable>(), Where(node), node.name()});
            } else if (auto member = MemberOf(type, name)) {
                auto memberType = member->Type();
                // A member without a known type gives nothing to convert the text to, so it is
                // refused just like a read-only one.
                if (!memberType || member->IsReadOnly()) {
                    Fail(node, std::string(node.name()) + "." + name + " cannot be set in markup");
                }
                member->SetValue(element.get_strong<IInspectable>(),
                                 ConvertForMember(node, *memberType, value));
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
                // The cast is part of the condition, so Orientation on an element that is not a
                // StackPanel moves on to the later tests and ends in the error below.
                panel->Orientation(
                    ParseEnum<Orientation>(source_, value,
                                           {{"Vertical", Orientation::Vertical},
                                            {"Horizontal", Orientation::Horizontal}}));
            } else if (auto* control = dynamic_cast<Control*>(&element);
                       control && name == "Background") {
                // This path takes hex notation, so a colour name such as "Red" is refused.
                control->Background(std::make_shared<SolidColorBrush>(ParseColor(source_, value)));
            } else if (name == "AutomationProperties.Name") {
                element.AutomationName(to_hstring(value));
            } else {
                // An unknown attribute stops the load instead of being ignored, so a misspelt
                // property is noticed.
                Fail(node, LocalName(node) + " has no property " + name);
            }
        }
    }

    std::string source_;
    // The original text, kept for turning node offsets into line numbers.
    std::shared_ptr<std::string const> xml_;
    // Owns the nodes. An xml_node is a bare handle into this document, so the document must
    // outlive every handle in use.
    std::shared_ptr<pugi::xml_document> document_;
    std::shared_ptr<markup::IXamlMetadataProvider> types_;
};

// Finds whether any element lies deeper than markup may nest, without recursion.
struct DeepestElementCheck : pugi::xml_tree_walker {
    // Stays null until an element breaks the limit; returning false from for_each then ends the
    // traversal.
    pugi::xml_node tooDeep;
    bool for_each(pugi::xml_node& node) override {
        // pugixml counts the document's top-level nodes as depth 0. With a limit of 3, depths 0, 1
        // and 2 pass, and a node at depth 3 is too deep.
        if (depth() >= kDeepestMarkup) {
            tooDeep = node;
        }
        return !tooDeep;
    }
};

} // namespace

// The component must not be null. An exception can leave it partly set up: root attributes may
// have been applied, and when a connection is refused the content is in place and earlier
// connections have been made.
void LoadMarkup(std::shared_ptr<UserControl> const& component, std::string const& xml,
                std::string const& source) {
    // Copied to the heap because items-panel factories share the text and may run after the
    // caller's string is gone.
    auto text = std::make_shared<std::string const>(xml);
    auto document = std::make_shared<pugi::xml_document>();
    const auto parsed = document->load_buffer(text->data(), text->size());
    if (!parsed) {
        Fail(source + " line " + LineOf(*text, parsed.offset),
             std::string("not well-formed XML: ") + parsed.description());
    }
    // This has to come before building, since Create calls itself for nested elements and very
    // deep markup could exhaust the stack.
    DeepestElementCheck depth;
    document->traverse(depth);
    if (depth.tooDeep) {
        Fail(source + " line " + LineOf(*text, depth.tooDeep.offset_debug()),
             "elements are nested more than " + std::to_string(kDeepestMarkup) + " deep");
    }
    Builder builder(source, text, document);
    builder.ApplyRoot(document->document_element(), *component);
    // A component that implements no IComponentConnector is fine as long as its markup has no
    // connection ids.
    if (builder.connections.empty()) {
        return;
    }
    auto connector = try_as<IComponentConnector>(component);
    if (!connector) {
        Fail(source, "the markup connects elements but its component takes no connections");
    }
    // By now the root has its content, so a component being connected sees the finished tree.
    // Parents come before their children, as their attributes were applied first.
    for (auto const& connection : builder.connections) {
        try {
            connector->Connect(connection.id, connection.element);
        } catch (hresult_error const& e) {
            // The place recorded with the connection is used instead of the bare source name, so
            // the message leads to the element whose connection was refused.
            Fail(connection.where, "connection " + std::to_string(connection.id) + " (" +
                                       connection.elementName +
                                       ") is refused: " + to_string(e.message()));
        }
    }
}

} // namespace platform::ui::detail
