#pragma once
// The platform's read-only collections as the library hands them out: counted as live
// objects, since their code is instantiated in this library.

#include "LiveObject.h"
#include "platform/collections.h"

namespace Vellum {

template <class T>
class CountedVectorView final : public platform::VectorView<T>, LiveObject {
public:
    using platform::VectorView<T>::VectorView;
};

template <class K, class V>
class CountedMapView final : public platform::MapView<K, V>, LiveObject {
public:
    using platform::MapView<K, V>::MapView;
};

} // namespace Vellum
