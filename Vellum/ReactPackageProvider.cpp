#include "ReactPackageProvider.h"

#include "CountedDelegate.h"
#include "LiveAllocator.h"
#include "VellumViewManager.h"

namespace Vellum {

using namespace platform;

void ReactPackageProvider::CreatePackage(react::IReactPackageBuilder& packageBuilder) {
    // Each call makes a new view manager, whose React context is empty until the host
    // sets it.
    packageBuilder.AddViewManager(u"VellumViewManager",
                                  CountedDelegate([]() -> std::shared_ptr<react::IViewManager> {
                                      return MakeShared<VellumViewManager>();
                                  }));
}

} // namespace Vellum
