#pragma once
// "ImageLoader": Image.getSize, getSizeWithHeaders, prefetch and queryCache, over the same
// image store the Image views load through, so that an image prefetched or measured is
// kept for the view that shows it.

#include "platform/react/react_package_builder.h"

namespace platform::react::detail {

ReactModuleProvider ImageLoaderModule();

} // namespace platform::react::detail
