#pragma once
// A member the program's table describes: its name, value type, the type that declares
// it, and the getter and setter that read and write the platform object.

#include "LiveObject.h"
#include "XamlTypeTable.h"
#include "platform/ui/markup/xaml_member.h"

namespace Quillet {

class XamlMember final : public platform::Object,
                         public platform::ui::markup::IXamlMember,
                         LiveObject {
public:
    XamlMember(MemberEntry const& entry, std::shared_ptr<platform::ui::markup::IXamlType> type,
               std::shared_ptr<platform::ui::markup::IXamlType> targetType);

    platform::hstring Name() override;
    std::shared_ptr<platform::ui::markup::IXamlType> Type() override;
    std::shared_ptr<platform::ui::markup::IXamlType> TargetType() override;
    bool IsReadOnly() override;
    bool IsDependencyProperty() override;
    bool IsAttachable() override;
    bool IsEvent() override;

    std::shared_ptr<platform::IInspectable>
    GetValue(std::shared_ptr<platform::IInspectable> const& instance) override;
    void SetValue(std::shared_ptr<platform::IInspectable> const& instance,
                  std::shared_ptr<platform::IInspectable> const& value) override;

private:
    MemberEntry const& entry_;
    std::shared_ptr<platform::ui::markup::IXamlType> type_;
    std::shared_ptr<platform::ui::markup::IXamlType> targetType_;
};

} // namespace Quillet
