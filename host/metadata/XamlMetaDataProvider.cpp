#include "XamlMetaDataProvider.h"

namespace Quillet {

using namespace platform;
using namespace platform::ui::markup;

std::shared_ptr<IXamlType> XamlMetaDataProvider::GetXamlType(TypeName const& type) {
    return Provider().GetXamlTypeByType(type);
}

std::shared_ptr<IXamlType> XamlMetaDataProvider::GetXamlType(hstring const& fullName) {
    return Provider().GetXamlTypeByName(fullName);
}

std::vector<XmlnsDefinition> XamlMetaDataProvider::GetXmlnsDefinitions() {
    return {};
}

XamlTypeInfoProvider& XamlMetaDataProvider::Provider() {
    if (!provider_) {
        provider_ = MakeShared<XamlTypeInfoProvider>();
    }
    return *provider_;
}

} // namespace Quillet
