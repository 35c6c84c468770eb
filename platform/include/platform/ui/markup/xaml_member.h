#pragma once
// A property of a type as markup sees it.

#include "platform/hstring.h"
#include "platform/object.h"

#include <memory>

namespace platform::ui::markup {

struct IXamlType;

struct IXamlMember : virtual IInspectable {
    virtual hstring Name() = 0;
    // The type of the property's value.
    virtual std::shared_ptr<IXamlType> Type() = 0;
    // The type that declares the property.
    virtual std::shared_ptr<IXamlType> TargetType() = 0;
    virtual bool IsReadOnly() = 0;
    virtual bool IsDependencyProperty() = 0;
    virtual bool IsAttachable() = 0;
    virtual bool IsEvent() = 0;

    virtual std::shared_ptr<IInspectable>
    GetValue(std::shared_ptr<IInspectable> const& instance) = 0;
    // Fails for a read-only property.
    virtual void SetValue(std::shared_ptr<IInspectable> const& instance,
                          std::shared_ptr<IInspectable> const& value) = 0;
};

} // namespace platform::ui::markup
