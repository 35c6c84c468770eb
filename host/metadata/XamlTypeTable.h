#pragma once
// The program's type table, member table and enumeration values: every type the
// host's markup and the framework ask about, ordered by the length of the name.

#include "platform/object.h"
#include "platform/ui/markup/type_name.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string_view>

namespace Quillet {

using Activator = std::shared_ptr<platform::IInspectable> (*)();
using CollectionAdd = void (*)(std::shared_ptr<platform::IInspectable> const& instance,
                               std::shared_ptr<platform::IInspectable> const& value);
using DictionaryAdd = void (*)(std::shared_ptr<platform::IInspectable> const& instance,
                               std::shared_ptr<platform::IInspectable> const& key,
                               std::shared_ptr<platform::IInspectable> const& value);
using FromString = std::shared_ptr<platform::IInspectable> (*)(std::u16string_view text);
using Getter = std::shared_ptr<platform::IInspectable> (*)(
    std::shared_ptr<platform::IInspectable> const& instance);
using Setter = void (*)(std::shared_ptr<platform::IInspectable> const& instance,
                        std::shared_ptr<platform::IInspectable> const& value);

enum TypeFlags : uint8_t {
    LocalType = 1,
    SystemType = 2,
    ReturnTypeStub = 4,
    Bindable = 8,
    MarkupExtension = 16,
};

constexpr int32_t noEntry = -1;

// An entry names what it has; whatever it leaves out is none.
struct TypeEntry {
    std::u16string_view name;
    std::u16string_view contentPropertyName = {};
    Activator activator = nullptr;
    CollectionAdd collectionAdd = nullptr;
    DictionaryAdd dictionaryAdd = nullptr;
    FromString fromString = nullptr;
    int32_t baseTypeIndex = noEntry;
    int32_t firstMemberIndex = noEntry;    // the type's members follow one another
    int32_t firstEnumValueIndex = noEntry; // so do its enumeration values
    platform::ui::markup::TypeKind kind;
    uint8_t flags = 0;
    int32_t boxedTypeIndex = noEntry;
};

struct MemberEntry {
    std::u16string_view name; // "Type.Member", the type's full name and the member's
    Getter getter;
    Setter setter = nullptr; // none for a read-only member
    int32_t typeIndex;
    std::u16string_view targetTypeName;
    bool isReadOnly = false;
    bool isDependencyProperty = false;
};

struct EnumValueEntry {
    std::u16string_view name;
    int32_t value;
    int32_t typeIndex;
};

constexpr std::size_t maxTypeNameLength = 85;

std::span<TypeEntry const> TypeTable();
// For each name length n from 0 to 85, the entries of that length are
// [TypeTableIndex()[n], TypeTableIndex()[n + 1]).
std::span<uint32_t const> TypeTableIndex();
std::span<MemberEntry const> MemberTable();
std::span<EnumValueEntry const> EnumValueTable();

} // namespace Quillet
