#pragma once
// A type as markup sees it: how to name it, make it, fill it and reach its
// properties. A system type, resolved by the framework itself, is described by its
// name only; what it cannot answer fails with E_NOTIMPL.

#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/ui/markup/type_name.h"
#include "platform/ui/markup/xaml_member.h"

#include <memory>

namespace platform::ui::markup {

struct IXamlType : virtual IInspectable {
    virtual hstring FullName() = 0;
    virtual TypeName UnderlyingType() = 0;
    // Null for a type without a base.
    virtual std::shared_ptr<IXamlType> BaseType() = 0;
    // The type a value of this one is boxed as, when it is a value type.
    virtual std::shared_ptr<IXamlType> BoxedType() = 0;
    // The property that markup content sets, or null.
    virtual std::shared_ptr<IXamlMember> ContentProperty() = 0;
    // Null when the type has no property of that name.
    virtual std::shared_ptr<IXamlMember> GetMember(hstring const& name) = 0;

    virtual bool IsConstructible() = 0;
    virtual bool IsCollection() = 0;
    virtual bool IsDictionary() = 0;
    virtual bool IsMarkupExtension() = 0;
    virtual bool IsBindable() = 0;
    // Described by the library that answers for it, not by the framework.
    virtual bool IsLocalType() = 0;
    // Described only as far as a return type needs; another provider may know more.
    virtual bool IsReturnTypeStub() = 0;

    // A new instance; fails with E_NOTIMPL for a type that is not constructible.
    virtual std::shared_ptr<IInspectable> ActivateInstance() = 0;
    // The value that `text` denotes; fails for a type without a conversion from text.
    virtual std::shared_ptr<IInspectable> CreateFromString(hstring const& text) = 0;
    // Appends `value` to the collection `instance`; fails when this is no collection.
    virtual void AddToVector(std::shared_ptr<IInspectable> const& instance,
                             std::shared_ptr<IInspectable> const& value) = 0;
    // Inserts `key` and `value` into the dictionary `instance`; fails when this is no
    // dictionary.
    virtual void AddToMap(std::shared_ptr<IInspectable> const& instance,
                          std::shared_ptr<IInspectable> const& key,
                          std::shared_ptr<IInspectable> const& value) = 0;
};

} // namespace platform::ui::markup
