#pragma once
// A type of the platform's own, as its metadata provider describes it: a runtime class
// with its base, constructible when markup may create it.

#include "platform/ui/markup/xaml_type.h"

#include <span>
#include <string_view>
#include <vector>

namespace platform::ui::markup::detail {

class PlatformXamlType final : public Object, public IXamlType {
public:
    using Activator = std::shared_ptr<IInspectable> (*)();

    // `activator` is null for a type markup may not create.
    PlatformXamlType(hstring fullName, std::shared_ptr<IXamlType> baseType, Activator activator);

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
    std::shared_ptr<IXamlType> baseType_;
    Activator activator_;
};

// One type of a platform provider's table. A base names a type earlier in the same
// table, or nothing.
struct PlatformTypeEntry {
    std::u16string_view name;
    std::u16string_view baseName;
    PlatformXamlType::Activator activator;
};

// The records of a table, each with its base.
std::vector<std::shared_ptr<IXamlType>>
BuildPlatformTypes(std::span<PlatformTypeEntry const> table);

// The record of that name, or null.
std::shared_ptr<IXamlType> FindPlatformType(std::vector<std::shared_ptr<IXamlType>> const& types,
                                            std::u16string_view fullName);

template <class T>
std::shared_ptr<IInspectable> MakePlatformObject() {
    return std::make_shared<T>();
}

} // namespace platform::ui::markup::detail
