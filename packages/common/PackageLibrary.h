#pragma once
// What each outside package's library is made of: this common part serves the package's
// one provider class by activation (its name comes from the build, PROVIDER_CLASS) and
// counts the objects it has made for DllCanUnloadNow; the package's own part registers,
// through RegisterPackage, the modules and view managers its JavaScript asks for.

#include "platform/live_object.h"
#include "platform/react/react_package_builder.h"

namespace package {

struct Library;
// Anything the package makes that may outlive a call counts as the library's: a class
// derives from LibraryObject, and its shared objects are made with
// platform::MakeLiveShared<package::Library, T>, whose control block counts too.
using LibraryObject = platform::LiveObject<Library>;

// Defined by each package.
void RegisterPackage(platform::react::IReactPackageBuilder& builder);

} // namespace package
