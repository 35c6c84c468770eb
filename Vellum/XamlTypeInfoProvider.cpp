/*
 * Turns a type name into a type record, trying the cache, then the table, then the other
 * providers. A table entry becomes a system record or a user record, and the latter's base goes
 * through the same lookup, so it is cached too.
 */
#include "XamlTypeInfoProvider.h"

#include "LibraryFactoryCache.h"
#include "LiveAllocator.h"
#include "XamlSystemBaseType.h"
#include "XamlUserType.h"
#include "platform/activation/get_activation_factory.h"
#include "platform/ui/markup/type_table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace Vellum {

using namespace platform;
using namespace platform::ui::markup;

namespace {

struct TypeEntry {
    std::u16string_view name;
    bool isSystemType;
    // An index into typeTable: VellumControl's 1 is UserControl.
    int32_t baseTypeIndex; // -1: no base type
};

// Ordered by name length, so that a lookup compares only names of the length asked for.
constexpr TypeEntry typeTable[] = {
    {u"Vellum.VellumControl", false, 1},
    {u"Windows.UI.Xaml.Controls.UserControl", true, -1},
};

// The length of the longest name, UserControl's full one; a longer entry needs it raised.
constexpr std::size_t maxTypeNameLength = 36;

static_assert(IsOrderedByNameLength<maxTypeNameLength>(typeTable));
constexpr auto typeTableIndex = IndexByNameLength<maxTypeNameLength>(typeTable);

constinit activation::FactoryCacheEntry reactNativeMetadataProviderFactory{
    libraryFactoryCache, u"Microsoft.ReactNative.XamlMetaDataProvider",
    &activation::GetActivationFactory};

} // namespace

std::shared_ptr<IXamlType> XamlTypeInfoProvider::GetXamlTypeByName(hstring const& fullName) {
    if (fullName.empty()) {
        return nullptr;
    }
    // An expired entry falls through to be rebuilt, and the assignment below replaces it.
    if (auto cached = xamlTypeCache_.find(fullName); cached != xamlTypeCache_.end()) {
        if (auto type = cached->second.lock()) {
            return type;
        }
    }
    auto type = CreateXamlType(fullName);
    if (!type) {
        type = GetXamlTypeFromOtherProviders(fullName);
    }
    // A null answer is not cached, so an unknown name is looked up in full each time.
    if (type) {
        xamlTypeCache_[fullName] = type;
    }
    return type;
}

std::shared_ptr<IXamlType> XamlTypeInfoProvider::CreateXamlType(hstring const& fullName) {
    const auto found = FindByName<TypeEntry>(typeTable, typeTableIndex, fullName);
    if (!found) {
        return nullptr;
    }
    TypeEntry const& entry = typeTable[*found];
    // Tested before the base index, which a system entry therefore leaves unread.
    if (entry.isSystemType) {
        return MakeShared<XamlSystemBaseType>(fullName);
    }
    // Calls back into the cached lookup, so base indexes must not form a cycle. The user record
    // shares ownership of its base, which keeps the base's weak cache entry alive.
    auto baseType = entry.baseTypeIndex < 0
                        ? nullptr
                        : GetXamlTypeByName(hstring(typeTable[entry.baseTypeIndex].name));
    return MakeShared<XamlUserType>(fullName, std::move(baseType));
}

std::shared_ptr<IXamlType>
XamlTypeInfoProvider::GetXamlTypeFromOtherProviders(hstring const& fullName) {
    // The first provider with an answer wins.
    for (auto const& provider : OtherProviders()) {
        if (auto type = provider->GetXamlType(fullName)) {
            return type;
        }
    }
    return nullptr;
}

std::vector<std::shared_ptr<IXamlMetadataProvider>> const& XamlTypeInfoProvider::OtherProviders() {
    // Empty means not yet built: if activation throws, nothing is added and the next call tries
    // again.
    if (otherProviders_.empty()) {
        otherProviders_.push_back(as<IXamlMetadataProvider>(
            reactNativeMetadataProviderFactory.Get()->ActivateInstance()));
    }
    return otherProviders_;
}

} // namespace Vellum
