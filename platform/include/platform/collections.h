#pragma once
// Read-only collections handed across interfaces, and simple implementations over
// std::vector. Maps keep their entries in insertion order, which is the order they
// iterate in; lookups are linear, as these collections are small declarations.
// Views hand out copies, so they iterate with range-for by value.

#include "platform/hresult.h"
#include "platform/object.h"

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace platform {

namespace detail {

template <class View, class T>
class IndexIterator {
public:
    using value_type = T;
    using difference_type = std::ptrdiff_t;

    IndexIterator() = default;
    IndexIterator(View const* view, uint32_t index) : view_(view), index_(index) {}

    T operator*() const { return view_->GetAt(index_); }
    IndexIterator& operator++() {
        ++index_;
        return *this;
    }
    IndexIterator operator++(int) {
        auto before = *this;
        ++index_;
        return before;
    }
    bool operator==(IndexIterator const&) const = default;

private:
    View const* view_ = nullptr;
    uint32_t index_ = 0;
};

} // namespace detail

template <class T>
struct IVectorView : virtual IInspectable {
    virtual uint32_t Size() const = 0;
    // Fails with E_BOUNDS when `index` is not below Size().
    virtual T GetAt(uint32_t index) const = 0;
    // The first position of `value`, when it is there.
    virtual bool IndexOf(T const& value, uint32_t& index) const = 0;

    detail::IndexIterator<IVectorView, T> begin() const { return {this, 0}; }
    detail::IndexIterator<IVectorView, T> end() const { return {this, Size()}; }
};

// A vector its holder can change.
template <class T>
struct IVector : IVectorView<T> {
    virtual void Append(T value) = 0;
    virtual void Clear() = 0;
    // A read-only copy of the items as they are now.
    virtual std::shared_ptr<IVectorView<T>> GetView() const = 0;
};

template <class K, class V>
struct IMapView : virtual IInspectable {
    virtual uint32_t Size() const = 0;
    virtual bool HasKey(K const& key) const = 0;
    // Fails with E_BOUNDS when `key` is not there.
    virtual V Lookup(K const& key) const = 0;
    // The entry at `index` in insertion order; fails with E_BOUNDS when `index` is not
    // below Size().
    virtual std::pair<K, V> GetAt(uint32_t index) const = 0;

    detail::IndexIterator<IMapView, std::pair<K, V>> begin() const { return {this, 0}; }
    detail::IndexIterator<IMapView, std::pair<K, V>> end() const { return {this, Size()}; }
};

template <class T>
class VectorView : public IVectorView<T> {
public:
    explicit VectorView(std::vector<T> items = {}) : items_(std::move(items)) {}

    uint32_t Size() const override { return static_cast<uint32_t>(items_.size()); }
    T GetAt(uint32_t index) const override {
        if (index >= items_.size()) {
            throw hresult_error(hr::bounds);
        }
        return items_[index];
    }
    bool IndexOf(T const& value, uint32_t& index) const override {
        for (size_t i = 0; i < items_.size(); ++i) {
            if (items_[i] == value) {
                index = static_cast<uint32_t>(i);
                return true;
            }
        }
        return false;
    }

private:
    std::vector<T> items_;
};

template <class T>
class Vector : public IVector<T> {
public:
    uint32_t Size() const override { return static_cast<uint32_t>(items_.size()); }
    T GetAt(uint32_t index) const override {
        if (index >= items_.size()) {
            throw hresult_error(hr::bounds);
        }
        return items_[index];
    }
    bool IndexOf(T const& value, uint32_t& index) const override {
        return VectorView<T>(items_).IndexOf(value, index);
    }
    void Append(T value) override { items_.push_back(std::move(value)); }
    void Clear() override { items_.clear(); }
    std::shared_ptr<IVectorView<T>> GetView() const override {
        return std::make_shared<VectorView<T>>(items_);
    }

private:
    std::vector<T> items_;
};

template <class K, class V>
class MapView : public IMapView<K, V> {
public:
    MapView() = default;
    MapView(std::initializer_list<std::pair<K, V>> entries) {
        for (auto const& [key, value] : entries) {
            Insert(key, value);
        }
    }

    // Adds an entry at the end, or replaces the value of an existing key where it is.
    // True when it replaced one.
    bool Insert(K key, V value) {
        if (auto* entry = Find(key)) {
            entry->second = std::move(value);
            return true;
        }
        entries_.emplace_back(std::move(key), std::move(value));
        return false;
    }

    uint32_t Size() const override { return static_cast<uint32_t>(entries_.size()); }
    bool HasKey(K const& key) const override { return Find(key) != nullptr; }
    V Lookup(K const& key) const override {
        if (auto* entry = Find(key)) {
            return entry->second;
        }
        throw hresult_error(hr::bounds);
    }
    std::pair<K, V> GetAt(uint32_t index) const override {
        if (index >= entries_.size()) {
            throw hresult_error(hr::bounds);
        }
        return entries_[index];
    }

private:
    std::pair<K, V> const* Find(K const& key) const {
        for (auto const& entry : entries_) {
            if (entry.first == key) {
                return &entry;
            }
        }
        return nullptr;
    }
    std::pair<K, V>* Find(K const& key) {
        return const_cast<std::pair<K, V>*>(std::as_const(*this).Find(key));
    }

    std::vector<std::pair<K, V>> entries_;
};

} // namespace platform
