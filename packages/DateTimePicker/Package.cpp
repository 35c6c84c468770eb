// This package's native side is still to be written: its provider registers nothing yet.

#include "PackageLibrary.h"

void package::RegisterPackage(platform::react::IReactPackageBuilder&) {}
