/*
 * Describes a type by its name alone, for the entries the provider's table marks as system types.
 * XamlTypeInfoProvider::CreateXamlType makes the record, and a XamlUserType can hold it as its
 * base. FullName is the question to ask of it; a caller walking up from a user type has to be
 * ready for the others to fail.
 */
#pragma once
// A type the framework resolves itself: the record carries its name and nothing more,
// and fails with E_NOTIMPL for whatever else it is asked.

#include "LiveObject.h"
#include "platform/ui/markup/xaml_type.h"

namespace Vellum {

class XamlSystemBaseType final : public platform::Object,
                                 public platform::ui::markup::IXamlType,
                                 LiveObject {
public:
    // Explicit, so that a plain string does not turn into a type record unnoticed.
    explicit XamlSystemBaseType(platform::hstring fullName);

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
    // Set at construction: the provider passes the name it was asked for, which matched a table
    // entry.
    platform::hstring fullName;
};

} // namespace Vellum
