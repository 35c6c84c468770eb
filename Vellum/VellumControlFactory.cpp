/*
 * Makes controls through VellumControl::Create, so a caller gets one whose markup has been loaded,
 * and refuses activation without a context.
 */
#include "VellumControlFactory.h"

#include "VellumControl.h"

namespace Vellum {

using namespace platform;

std::shared_ptr<IInspectable> VellumControlFactory::ActivateInstance() {
    throw hresult_error(hr::not_implemented);
}

std::shared_ptr<IVellumControl>
VellumControlFactory::CreateInstance(react::ReactContext reactContext) {
    return VellumControl::Create(std::move(reactContext));
}

} // namespace Vellum
