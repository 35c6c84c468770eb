#pragma once
// A type the framework resolves itself: the record carries its name and nothing more,
// and fails with E_NOTIMPL for whatever else it is asked.

#include "platform/ui/markup/xaml_type.h"

namespace platform::ui::markup {

class XamlSystemBaseType : public Object, public IXamlType {
public:
    explicit XamlSystemBaseType(hstring fullName);

    hstring FullName() override;
    TypeName UnderlyingType() override;
    std::shared_ptr<IXamlType> BaseType() override;
    std::shared_ptr<IXamlType> BoxedType() override;
    std::shared_ptr<IXamlMember> ContentProperty() override;
    std::shared_ptr<IXamlMember> GetMember(hstring const& name) override;

    bool IsConstructible() override;
    bool IsCollection() override;
    bool IsDictionary() override;
    bool IsMarkupExtension() override;
    bool IsBindable() override;
    bool IsLocalType() override;
    bool IsReturnTypeStub() override;

    std::shared_ptr<IInspectable> ActivateInstance() override;
    std::shared_ptr<IInspectable> CreateFromString(hstring const& text) override;
    void AddToVector(std::shared_ptr<IInspectable> const& instance,
                     std::shared_ptr<IInspectable> const& value) override;
    void AddToMap(std::shared_ptr<IInspectable> const& instance,
                  std::shared_ptr<IInspectable> const& key,
                  std::shared_ptr<IInspectable> const& value) override;

private:
    hstring fullName_;
};

} // namespace platform::ui::markup
