#pragma once

#include <functional>
#include <utility>

namespace karvex::challenges {

/// A value computed on its first read and kept until it is cleared.
template <class T>
class CachedValue {
public:
    CachedValue() = default;
    explicit CachedValue(std::function<T()> getter) : _getter(std::move(getter)) {}

    const T& Get() {
        if (!_hasValue) {
            // A value made without a getter (a slot not yet filled) reads as T's default rather than calling nothing.
            _value = _getter ? _getter() : T{};
            _hasValue = true;
        }
        return _value;
    }
    operator T() { return Get(); }
    void Clear() {
        _hasValue = false;
        _value = T{};
    }
    bool HasValue() const { return _hasValue; }

private:
    std::function<T()> _getter;
    T _value{};
    bool _hasValue = false;
};

}  // namespace karvex::challenges
