#pragma once
// "Quillet.XamlMetaDataProvider": answers the framework's type questions for the
// program, through its type table and then the other providers. The namespace list is
// empty.

#include "LiveObject.h"
#include "XamlTypeInfoProvider.h"
#include "platform/ui/markup/xaml_metadata_provider.h"

#include <memory>

namespace Quillet {

class XamlMetaDataProvider final : public platform::Object,
                                   public platform::ui::markup::IXamlMetadataProvider,
                                   LiveObject {
public:
    platform::hstring GetRuntimeClassName() const override {
        return u"Quillet.XamlMetaDataProvider";
    }

    std::shared_ptr<platform::ui::markup::IXamlType>
    GetXamlType(platform::ui::markup::TypeName const& type) override;
    std::shared_ptr<platform::ui::markup::IXamlType>
    GetXamlType(platform::hstring const& fullName) override;
    std::vector<platform::ui::markup::XmlnsDefinition> GetXmlnsDefinitions() override;

private:
    // Made on the first question and kept for the provider's life.
    XamlTypeInfoProvider& Provider();

    std::shared_ptr<XamlTypeInfoProvider> provider_;
};

} // namespace Quillet
