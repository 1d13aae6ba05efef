// The ordered list of the binary format.
#pragma once

#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "foundation/binary/VarnDataWrapper.h"

namespace corvel {

/// An ordered list of typed values, nested in objects and arrays to any depth that the format allows.
class VarnArray {
public:
    /// Walks the array by index, so that elements appended during the walk are reached too.
    class Iterator {
    public:
        using difference_type = std::ptrdiff_t;
        using value_type = VarnDataWrapper;

        Iterator() = default;
        Iterator(const VarnArray* array, std::size_t index) : array(array), index(index) {}

        const VarnDataWrapper& operator*() const { return array->data[index]; }
        const VarnDataWrapper* operator->() const { return &array->data[index]; }
        Iterator& operator++() {
            ++index;
            return *this;
        }
        Iterator operator++(int) {
            auto before = *this;
            ++index;
            return before;
        }
        friend bool operator==(const Iterator& iterator, std::default_sentinel_t) {
            return iterator.index >= iterator.array->data.size();
        }
        friend bool operator==(const Iterator& a, const Iterator& b) { return a.index == b.index; }

    private:
        const VarnArray* array = nullptr;
        std::size_t index = 0;
    };

    int Size() const { return static_cast<int>(data.size()); }
    void Add(VarnDataWrapper value) { data.push_back(std::move(value)); }
    /// Appends a Null element and gives it for filling in place.
    VarnDataWrapper& Append() { return data.emplace_back(); }
    /// Wraps and appends; neither the value nor the type id is tested.
    void AddObject(VarnValue value, VarnDataType type) { data.emplace_back(type, std::move(value)); }
    void AddByteArray(Bytes value) { AddObject(std::move(value), VarnDataType::ByteArray); }
    void AddVarnObject(std::shared_ptr<VarnObject> value) {
        AddObject(std::move(value), VarnDataType::VarnObject);
    }
    void Reserve(std::size_t count) { data.reserve(count); }

    /// The element; an index outside the list throws std::out_of_range.
    const VarnDataWrapper& GetWrappedElementAt(int index) const;
    // An index at or past the end, or a Null element, reads as none; a negative index throws
    // std::out_of_range and an element of another kind VarnCastError.
    std::optional<Bytes> GetByteArray(int index) const;
    std::shared_ptr<VarnObject> GetVarnObject(int index) const;

    Iterator begin() const { return {this, 0}; }
    std::default_sentinel_t end() const { return {}; }

    /// The unindented text form, for diagnostics. It is built only when asked for.
    std::string ToString() const;

private:
    const VarnDataWrapper* ElementOrNone(int index) const;

    std::vector<VarnDataWrapper> data;
};

}  // namespace corvel
