/*
 * Forwards both forms of type question to one lazily made lookup object, so they share its cache.
 */
#include "XamlMetaDataProvider.h"

namespace Vellum {

using namespace platform;
using namespace platform::ui::markup;

// Only the name takes part in the lookup; the kind in the TypeName is ignored.
std::shared_ptr<IXamlType> XamlMetaDataProvider::GetXamlType(TypeName const& type) {
    return Provider().GetXamlTypeByName(type.Name);
}

std::shared_ptr<IXamlType> XamlMetaDataProvider::GetXamlType(hstring const& fullName) {
    return Provider().GetXamlTypeByName(fullName);
}

std::vector<XmlnsDefinition> XamlMetaDataProvider::GetXmlnsDefinitions() {
    return {};
}

XamlTypeInfoProvider& XamlMetaDataProvider::Provider() {
    if (!provider_) {
        provider_ = std::make_unique<XamlTypeInfoProvider>();
    }
    return *provider_;
}

} // namespace Vellum
