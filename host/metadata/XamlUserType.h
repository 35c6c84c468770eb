/*
 * Declares the view of one type table row that the markup system works with through IXamlType. An
 * instance is fixed once constructed: it keeps its row's index, the base and boxed types it was
 * given, and the names and values read from the tables. Further facts are looked up in the row on
 * demand, and members are fetched through the shared provider.
 */
#pragma once
// A type the program's table describes: its kind and flags, its base and boxed type,
// its operations, members and enumeration values.

#include "LiveObject.h"
#include "platform/ui/markup/xaml_type.h"

#include <map>
#include <memory>
#include <vector>

namespace Quillet {

// A forward declaration is enough here, because the class holds the provider through a shared
// pointer.
class XamlTypeInfoProvider;

class XamlUserType final : public platform::Object,
                           public platform::ui::markup::IXamlType,
                           LiveObject {
public:
    // The caller finds the base and boxed types beforehand; the row's baseTypeIndex and
    // boxedTypeIndex are not followed here.
    XamlUserType(std::shared_ptr<XamlTypeInfoProvider> provider, uint32_t entryIndex,
                 std::shared_ptr<IXamlType> baseType, std::shared_ptr<IXamlType> boxedType);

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

    // This and the three operations after it throw not_implemented when the row has no function
    // for them.
    std::shared_ptr<platform::IInspectable> ActivateInstance() override;
    std::shared_ptr<platform::IInspectable>
    CreateFromString(platform::hstring const& text) override;
    void AddToVector(std::shared_ptr<platform::IInspectable> const& instance,
                     std::shared_ptr<platform::IInspectable> const& value) override;
    void AddToMap(std::shared_ptr<platform::IInspectable> const& instance,
                  std::shared_ptr<platform::IInspectable> const& key,
                  std::shared_ptr<platform::IInspectable> const& value) override;

    // The names of the type's own members, in table order.
    std::vector<platform::hstring> const& MemberNames() const { return memberNames_; }
    // The type's enumeration values by name.
    std::map<platform::hstring, std::shared_ptr<platform::IInspectable>> const& EnumValues() const {
        return enumValues_;
    }

private:
    // Shared ownership keeps the provider alive as long as this type, which needs it for member
    // lookups.
    std::shared_ptr<XamlTypeInfoProvider> provider_;
    // The position in TypeTable(), which also picks out the type's own enumeration values.
    uint32_t entryIndex_;
    std::shared_ptr<IXamlType> baseType_;
    std::shared_ptr<IXamlType> boxedType_;
    // Short names, with the type's name and the dot cut off.
    std::vector<platform::hstring> memberNames_;
    // Sorted by name, so iteration does not follow the table's order.
    std::map<platform::hstring, std::shared_ptr<platform::IInspectable>> enumValues_;
};

} // namespace Quillet
