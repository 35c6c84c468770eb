#pragma once
// A type of this library's own, described by its entry in the type table: a local
// user type that markup cannot create (it has no parameterless activator), with no
// members and no content property, and none of collection, dictionary, markup
// extension or bindable.

#include "LiveObject.h"
#include "platform/ui/markup/xaml_type.h"

namespace Vellum {

class XamlUserType final : public platform::Object,
                           public platform::ui::markup::IXamlType,
                           LiveObject {
public:
    XamlUserType(platform::hstring fullName, std::shared_ptr<IXamlType> baseType);

    platform::hstring FullName() override;
    platform::ui::markup::TypeName UnderlyingType() override;
    std::shared_ptr<IXamlType> BaseType() override;
    std::shared_ptr<IXamlType> BoxedType() override;
    std::shared_ptr<platform::ui::markup::IXamlMember> ContentProperty() override;
    std::shared_ptr<platform::ui::markup::IXamlMember>
    GetMember(platform::hstring const& name) override;

    bool IsConstructible() override;
    bool IsCollection() override;
    bool IsDictionary() override;
    bool IsMarkupExtension() override;
    bool IsBindable() override;
    bool IsLocalType() override;
    bool IsReturnTypeStub() override;

    std::shared_ptr<platform::IInspectable> ActivateInstance() override;
    std::shared_ptr<platform::IInspectable>
    CreateFromString(platform::hstring const& text) override;
    void AddToVector(std::shared_ptr<platform::IInspectable> const& instance,
                     std::shared_ptr<platform::IInspectable> const& value) override;
    void AddToMap(std::shared_ptr<platform::IInspectable> const& instance,
                  std::shared_ptr<platform::IInspectable> const& key,
                  std::shared_ptr<platform::IInspectable> const& value) override;

private:
    platform::hstring fullName_;
    std::shared_ptr<IXamlType> baseType_;
};

} // namespace Vellum
