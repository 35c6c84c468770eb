#pragma once
// Answers markup's questions about the types a library or an application uses.

#include "platform/hstring.h"
#include "platform/object.h"
#include "platform/ui/markup/type_name.h"
#include "platform/ui/markup/xaml_type.h"

#include <memory>
#include <vector>

namespace platform::ui::markup {

// An XML namespace of markup and the code namespace it stands for.
struct XmlnsDefinition {
    hstring XmlNamespace;
    hstring Namespace;

    friend bool operator==(XmlnsDefinition const&, XmlnsDefinition const&) = default;
};

struct IXamlMetadataProvider : virtual IInspectable {
    // The type, or null when this provider does not know it.
    virtual std::shared_ptr<IXamlType> GetXamlType(TypeName const& type) = 0;
    virtual std::shared_ptr<IXamlType> GetXamlType(hstring const& fullName) = 0;
    virtual std::vector<XmlnsDefinition> GetXmlnsDefinitions() = 0;
};

} // namespace platform::ui::markup
