#pragma once
// The system's activation: the factory of a class registered for the application,
// found by the class's name.
//
// Registered are the platform's own classes and the classes the package manifest
// lists. The manifest is the text file "activation.manifest" in the package folder,
// UTF-8, one class a line: the class name, blanks, and the file name of the library in
// the package folder that provides it. Blank lines and lines whose first non-blank
// character is "#" are ignored:
//
//     # class                         library
//     Vellum.ReactPackageProvider     Vellum.dll
//
// A listed class is obtained from its library's DllGetActivationFactory (see
// PackagedLibrary); the library stays loaded until FreeUnusedLibraries.

#include "platform/activation/activation_factory.h"
#include "platform/hstring.h"

#include <memory>

namespace platform::activation {

// The name of the manifest file in the package folder.
inline constexpr char const* packageManifestFileName = "activation.manifest";

// Fails with CO_E_NOTINITIALIZED until the calling thread has initialised its
// apartment, with REGDB_E_CLASSNOTREG for a class that is not registered, with
// ERROR_INVALID_DATA when the manifest is not a regular file or has a line that is not a
// class and a library, and as PackagedLibrary does for a listed class. Each failure is also
// recorded as the thread's error information.
std::shared_ptr<IActivationFactory> GetActivationFactory(hstring const& activatableClassId);

} // namespace platform::activation
