#pragma once
// In-process tests of the program's code: the application object made as the platform
// makes it, current for the whole test process, on a thread with a dispatcher.

#include "App.h"
#include "platform/activation/apartment.h"
#include "platform/dispatcher.h"
#include "platform/ui/application.h"

#include <gtest/gtest.h>

namespace host_test {

class HostTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        platform::activation::InitializeApartment();
        if (!platform::ui::Application::Current()) {
            platform::ui::make<Quillet::App>();
        }
    }

    static std::shared_ptr<Quillet::App> TheApp() {
        return platform::as<Quillet::App>(platform::ui::Application::Current());
    }

    platform::Dispatcher dispatcher;
};

} // namespace host_test
