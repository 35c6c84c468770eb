/*
 * Gives the script the launch's argument string and starting folder as constants, read when the
 * constant callback runs and not when the module, an object with no state, is made.
 */
#include "LaunchModule.h"

#include "App.h"
#include "platform/app/launch_options.h"
#include "platform/react/js_value_writer.h"
#include "platform/react/react_module_builder.h"
#include "platform/ui/application.h"

namespace Quillet {

using namespace platform;

namespace {

class LaunchModuleObject final : public Object {};

} // namespace

react::ReactModuleProvider LaunchModule() {
    return [](react::IReactModuleBuilder& builder) {
        builder.AddConstantProvider([](react::IJSValueWriter& writer) {
            auto app = try_as<App>(ui::Application::Current());
            writer.WritePropertyName(u"arguments");
            // Without an App as the current application the constant is still written, as an empty
            // string.
            writer.WriteString(app ? app->LaunchArguments() : hstring());
            writer.WritePropertyName(u"workingDirectory");
            writer.WriteString(app::GetLaunchOptions().workingDirectory);
        });
        return std::make_shared<LaunchModuleObject>();
    };
}

} // namespace Quillet
