/*
 * Looks a class name up in a table and hands out the factory its entry makes, reporting failures,
 * exceptions included, as result codes.
 */
#include "platform/activation/library_exports.h"

#include "platform/error_info.h"

namespace platform::activation {

hresult ServeActivationFactory(std::span<ActivatableClass const> classes,
                               char16_t const* activatableClassId, uint32_t length,
                               std::shared_ptr<IActivationFactory>* factory) noexcept {
    if (!factory) {
        return hr::pointer;
    }
    // Emptied first, so a failed lookup leaves the caller no old factory.
    factory->reset();
    // A null name is read as empty whatever `length` says, as a view over null must have no
    // length.
    const std::u16string_view name = activatableClassId
                                         ? std::u16string_view(activatableClassId, length)
                                         : std::u16string_view();
    try {
        for (auto const& activatableClass : classes) {
            if (activatableClass.name == name) {
                *factory = activatableClass.makeFactory();
                return hr::ok;
            }
        }
        OriginateError(hr::class_not_available, hstring(name));
        return hr::class_not_available;
    } catch (...) {
        // An exception leaving this noexcept function would end the process.
        return to_hresult(std::current_exception());
    }
}

} // namespace platform::activation
