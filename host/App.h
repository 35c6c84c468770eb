#pragma once
// The application: composed over the platform's ReactApplication, it configures the
// script host (bundle, instance settings, the eleven package providers), shows
// MainPage on launch and on a first activation, and answers type questions through
// its metadata provider.

#include "LiveObject.h"
#include "metadata/XamlMetaDataProvider.h"
#include "platform/react/react_application.h"
#include "platform/ui/application.h"
#include "platform/ui/markup/xaml_metadata_provider.h"

#include <memory>
#include <optional>

namespace Quillet {

class App final : public platform::Object,
                  public platform::ui::IApplicationOverrides,
                  public platform::ui::markup::IXamlMetadataProvider,
                  public platform::ui::IComposableOuter,
                  LiveObject {
public:
    // Never raises: a failure ends the process at once, with one line on standard
    // error naming what failed.
    App() noexcept;

    void OnComposed(std::shared_ptr<platform::IInspectable> const& self) override;
    std::shared_ptr<platform::react::ReactApplication> const& Base() const { return base_; }
    // The argument string MainPage was last shown with; empty when it was shown without.
    platform::hstring const& LaunchArguments() const { return launchArguments_; }

    void OnLaunched(platform::app::LaunchActivatedEventArgs const& args) override;
    void OnActivated(platform::app::ActivatedEventArgs const& args) override;
    void OnFileActivated(platform::app::ActivatedEventArgs const& args) override;
    void OnSearchActivated(platform::app::ActivatedEventArgs const& args) override;
    void OnShareTargetActivated(platform::app::ActivatedEventArgs const& args) override;
    void OnFileOpenPickerActivated(platform::app::ActivatedEventArgs const& args) override;
    void OnFileSavePickerActivated(platform::app::ActivatedEventArgs const& args) override;
    void OnCachedFileUpdaterActivated(platform::app::ActivatedEventArgs const& args) override;
    void OnWindowCreated(std::shared_ptr<platform::ui::Window> const& window) override;
    void OnBackgroundActivated(platform::app::ActivatedEventArgs const& args) override;

    std::shared_ptr<platform::ui::markup::IXamlType>
    GetXamlType(platform::ui::markup::TypeName const& type) override;
    std::shared_ptr<platform::ui::markup::IXamlType>
    GetXamlType(platform::hstring const& fullName) override;
    std::vector<platform::ui::markup::XmlnsDefinition> GetXmlnsDefinitions() override;

private:
    XamlMetaDataProvider& Provider();
    // Shows MainPage with the launch's argument string, or with no parameter.
    void NavigateToMainPage(std::optional<platform::hstring> arguments);
    // The window's title for a launch with these arguments: after the document shown.
    static platform::hstring WindowTitleFor(platform::hstring const& arguments);

    std::shared_ptr<platform::react::ReactApplication> base_;
    // Made on the first type question.
    std::shared_ptr<XamlMetaDataProvider> provider_;
    platform::hstring launchArguments_;
};

} // namespace Quillet
