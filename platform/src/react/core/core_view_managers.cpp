#include "platform/react/core/core_view_managers.h"

#include "platform/react/core/react_text.h"
#include "platform/react/core/react_text_input.h"
#include "platform/react/core/react_view.h"
#include "platform/react/js_value.h"
#include "platform/ui/window.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace platform::react::core {

namespace {

using Props = std::vector<std::pair<hstring, ViewManagerPropertyType>>;
using Apply = void (*)(IInspectable& view, std::string const& key, JSValue const& value);

struct CoreKind {
    hstring name;
    std::shared_ptr<IInspectable> (*create)(ReactContext const& context);
    Props props;
    Apply apply;
    // Direct event types: native name and handler name.
    std::vector<std::pair<hstring, hstring>> events;
    std::vector<hstring> commands = {};
    void (*command)(IInspectable& view, std::string const& name, JSValue const& args) = nullptr;
};

void ApplyView(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& view = dynamic_cast<ReactView&>(object);
    if (view.Box.Apply(key, value)) {
        return;
    }
    if (key == "pressable") {
        view.Pressable = value.AsBoolean();
    } else if (key == "disabled") {
        view.Disabled = value.AsBoolean();
    }
}

void ApplyText(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& text = dynamic_cast<ReactText&>(object);
    const bool unset = value.Type() == JSValueType::Null;
    if (key == "color") {
        text.Color = unset ? std::nullopt : std::optional(ColorOf(value));
    } else if (key == "fontSize") {
        text.FontSize =
            unset ? std::nullopt : std::optional(std::clamp(NumberOf(value, 14), 1.0, 1024.0));
    } else if (key == "fontWeight") {
        const std::string weight = value.AsString();
        text.FontWeight =
            unset ? std::nullopt
                  : std::optional(weight == "bold" || (weight.size() == 3 && weight >= "600")
                                      ? ui::text::FontWeight::Bold
                                      : ui::text::FontWeight::Normal);
    } else if (key == "textAlign") {
        const std::string align = value.AsString();
        text.TextAlign = align == "center"  ? ui::text::TextAlign::Center
                         : align == "right" ? ui::text::TextAlign::Right
                                            : ui::text::TextAlign::Left;
    } else if (key == "numberOfLines") {
        text.NumberOfLines = uint32_t(std::clamp(NumberOf(value, 0), 0.0, 1e6));
    }
}

void ApplyTextInput(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& input = dynamic_cast<ReactTextInput&>(object);
    if (input.Box.Apply(key, value)) {
        return;
    }
    if (key == "text") {
        input.SetText(value.AsString(), input.EventCount());
    } else if (key == "placeholder") {
        input.Placeholder = value.AsString();
    } else if (key == "secureTextEntry") {
        input.SecureTextEntry = value.AsBoolean();
    } else if (key == "color") {
        input.Color =
            value.Type() == JSValueType::Null ? ReactTextInput::DefaultColor : ColorOf(value);
    } else if (key == "placeholderTextColor") {
        input.PlaceholderColor = value.Type() == JSValueType::Null
                                     ? ReactTextInput::DefaultPlaceholderColor
                                     : ColorOf(value);
    } else if (key == "fontSize") {
        input.FontSize = std::clamp(NumberOf(value, 14), 1.0, 1024.0);
    }
}

// "setText" [seen edits, text]; "focus"; "blur".
void TextInputCommand(IInspectable& object, std::string const& command, JSValue const& args) {
    auto& input = dynamic_cast<ReactTextInput&>(object);
    if (command == "setText") {
        auto const& list = args.AsArray();
        if (list.size() == 2) {
            input.SetText(list[1].AsString(), list[0].AsInt64());
        }
    } else if (command == "focus") {
        input.Focus(ui::FocusState::Programmatic);
    } else if (command == "blur" && input.FocusState() != ui::FocusState::Unfocused) {
        if (auto window = input.OwnerWindow()) {
            window->ClearFocus();
        }
    }
}

void ApplyRawText(IInspectable& object, std::string const& key, JSValue const& value) {
    if (key == "text") {
        dynamic_cast<RawText&>(object).Text = value.AsString();
    }
}

class CoreViewManager final : public Object,
                              public IViewManager,
                              public IViewManagerWithReactContext,
                              public IViewManagerWithNativeProperties,
                              public IViewManagerWithExportedEventTypeConstants,
                              public IViewManagerWithCommands {
public:
    explicit CoreViewManager(CoreKind kind) : kind_(std::move(kind)) {}

    hstring Name() override { return kind_.name; }
    std::shared_ptr<IInspectable> CreateView() override { return kind_.create(context_); }

    react::ReactContext ReactContext() override { return context_; }
    void SetReactContext(react::ReactContext context) override { context_ = std::move(context); }

    std::shared_ptr<IMapView<hstring, ViewManagerPropertyType>> NativeProps() override {
        auto props = std::make_shared<MapView<hstring, ViewManagerPropertyType>>();
        for (auto const& [name, type] : kind_.props) {
            props->Insert(name, type);
        }
        return props;
    }

    void UpdateProperties(std::shared_ptr<IInspectable> const& view,
                          IJSValueReader& propertyMapReader) override {
        for (auto const& [key, value] : ReadObject(propertyMapReader)) {
            kind_.apply(*view, key, value);
        }
        if (auto element = try_as<ui::UIElement>(view)) {
            element->InvalidateLayout();
        }
    }

    ConstantProviderDelegate ExportedCustomBubblingEventTypeConstants() override { return nullptr; }
    ConstantProviderDelegate ExportedCustomDirectEventTypeConstants() override {
        return [events = kind_.events](IJSValueWriter& writer) {
            for (auto const& [name, handler] : events) {
                writer.WritePropertyName(name);
                writer.WriteObjectBegin();
                writer.WritePropertyName(u"registrationName");
                writer.WriteString(handler);
                writer.WriteObjectEnd();
            }
        };
    }

    std::shared_ptr<IVectorView<hstring>> Commands() override {
        return std::make_shared<VectorView<hstring>>(kind_.commands);
    }
    void DispatchCommand(std::shared_ptr<IInspectable> const& view, hstring const& commandId,
                         IJSValueReader& commandArgsReader) override {
        auto args = JSValue::ReadFrom(commandArgsReader);
        if (kind_.command) {
            kind_.command(*view, to_string(commandId), args);
        }
    }

private:
    CoreKind kind_;
    react::ReactContext context_;
};

} // namespace

std::vector<std::shared_ptr<IViewManager>> CoreViewManagers() {
    using Type = ViewManagerPropertyType;
    return {
        std::make_shared<CoreViewManager>(
            CoreKind{u"RCTView",
                     [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                         return std::make_shared<ReactView>(context);
                     },
                     {{u"backgroundColor", Type::Color},
                      {u"borderColor", Type::Color},
                      {u"borderWidth", Type::Number},
                      {u"borderRadius", Type::Number},
                      {u"opacity", Type::Number},
                      {u"pressable", Type::Boolean},
                      {u"disabled", Type::Boolean}},
                     &ApplyView,
                     {{u"topPress", u"onPress"}}}),
        std::make_shared<CoreViewManager>(
            CoreKind{u"RCTText",
                     [](ReactContext const&) -> std::shared_ptr<IInspectable> {
                         return std::make_shared<ReactText>();
                     },
                     {{u"color", Type::Color},
                      {u"fontSize", Type::Number},
                      {u"fontWeight", Type::String},
                      {u"textAlign", Type::String},
                      {u"numberOfLines", Type::Number}},
                     &ApplyText,
                     {}}),
        std::make_shared<CoreViewManager>(
            CoreKind{u"RCTTextInput",
                     [](ReactContext const& context) -> std::shared_ptr<IInspectable> {
                         return std::make_shared<ReactTextInput>(context);
                     },
                     {{u"text", Type::String},
                      {u"placeholder", Type::String},
                      {u"secureTextEntry", Type::Boolean},
                      {u"color", Type::Color},
                      {u"placeholderTextColor", Type::Color},
                      {u"fontSize", Type::Number},
                      {u"backgroundColor", Type::Color},
                      {u"borderColor", Type::Color},
                      {u"borderWidth", Type::Number},
                      {u"borderRadius", Type::Number},
                      {u"opacity", Type::Number}},
                     &ApplyTextInput,
                     {{u"topChange", u"onChange"},
                      {u"topSubmitEditing", u"onSubmitEditing"},
                      {u"topFocus", u"onFocus"},
                      {u"topBlur", u"onBlur"}},
                     {u"setText", u"focus", u"blur"},
                     &TextInputCommand}),
        std::make_shared<CoreViewManager>(
            CoreKind{u"RCTRawText",
                     [](ReactContext const&) -> std::shared_ptr<IInspectable> {
                         return std::make_shared<RawText>();
                     },
                     {{u"text", Type::String}},
                     &ApplyRawText,
                     {}}),
    };
}

} // namespace platform::react::core
