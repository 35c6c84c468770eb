#include "platform/react/core/core_view_managers.h"

#include "platform/react/core/react_text.h"
#include "platform/react/core/react_view.h"
#include "platform/react/js_value.h"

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
};

// A colour as processColor sends it: 0xAARRGGBB; null or anything else is transparent.
ui::Color ColorOf(JSValue const& value) {
    if (value.Type() != JSValueType::Int64 && value.Type() != JSValueType::Double) {
        return {};
    }
    const auto bits = static_cast<uint32_t>(value.AsInt64());
    return {uint8_t(bits >> 24), uint8_t(bits >> 16), uint8_t(bits >> 8), uint8_t(bits)};
}

double NumberOf(JSValue const& value, double otherwise) {
    const double number = value.AsDouble();
    return value.Type() == JSValueType::Null || !std::isfinite(number) ? otherwise : number;
}

void ApplyView(IInspectable& object, std::string const& key, JSValue const& value) {
    auto& view = dynamic_cast<ReactView&>(object);
    if (key == "backgroundColor") {
        view.BackgroundColor = ColorOf(value);
    } else if (key == "borderColor") {
        view.BorderColor =
            value.Type() == JSValueType::Null ? ui::Color{0xFF, 0, 0, 0} : ColorOf(value);
    } else if (key == "borderWidth") {
        view.BorderWidth = std::max(0.0, NumberOf(value, 0));
    } else if (key == "borderRadius") {
        view.BorderRadius = std::max(0.0, NumberOf(value, 0));
    } else if (key == "opacity") {
        view.Opacity = std::clamp(NumberOf(value, 1), 0.0, 1.0);
    } else if (key == "pressable") {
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

void ApplyRawText(IInspectable& object, std::string const& key, JSValue const& value) {
    if (key == "text") {
        dynamic_cast<RawText&>(object).Text = value.AsString();
    }
}

class CoreViewManager final : public Object,
                              public IViewManager,
                              public IViewManagerWithReactContext,
                              public IViewManagerWithNativeProperties,
                              public IViewManagerWithExportedEventTypeConstants {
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
