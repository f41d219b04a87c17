#pragma once

#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "base/signal.h"

namespace karvex::core {

/// A value that its owner works out again when it finds it dirty. Made without a value, it starts dirty.
template <class T>
class RuntimeCache {
public:
    RuntimeCache() = default;
    explicit RuntimeCache(T value) : _current(std::move(value)), _isDirty(false) {}

    const T& Current() const { return _current; }
    bool IsDirty() const { return _isDirty; }
    void SetDirty() { _isDirty = true; }
    void Update(T value) { *this = RuntimeCache(std::move(value)); }

private:
    T _current{};
    bool _isDirty = true;
};

/// A set that announces the changes made through it. It wraps the set it is given, which stays shared with whoever
/// gave it rather than copied. It is read as a range, with Contains and Count; there is no collection interface for it
/// to fill in, with a read-only flag and a copy into an array. No feature of the game watches a set this way yet.
template <class T>
class ObservableSet {
public:
    Signal<const T&> Added;
    Signal<const T&> Removed;
    Signal<> Cleared;

    /// The set must not be null.
    explicit ObservableSet(std::shared_ptr<std::set<T>> set) : _set(std::move(set)) {}

    bool Add(T item) {
        if (!_set->insert(item).second) return false;
        Added(item);
        return true;
    }
    bool Remove(T item) {
        if (_set->erase(item) == 0) return false;
        Removed(item);
        return true;
    }
    void Clear() {
        if (_set->empty()) return;
        _set->clear();
        Cleared();
    }

    bool Contains(const T& item) const { return _set->contains(item); }
    int Count() const { return static_cast<int>(_set->size()); }
    auto begin() const { return _set->cbegin(); }
    auto end() const { return _set->cend(); }

private:
    std::shared_ptr<std::set<T>> _set;
};

/// Two values, each read and written as it is.
template <class T1, class T2>
class Pair {
public:
    Pair() = default;
    Pair(T1 first, T2 second) : First(std::move(first)), Second(std::move(second)) {}

    T1 First{};
    T2 Second{};
};

/// A value, or none. Bind and Do reach the value only when there is one.
template <class T>
class Maybe {
public:
    Maybe() = default;
    explicit Maybe(std::optional<T> someValue) : _value(std::move(someValue)) {}

    /// The function's own `Maybe`; an empty one of the same type, without calling it, when there is no value.
    template <class Func>
    auto Bind(Func&& func) const -> decltype(func(std::declval<const T&>())) {
        if (!_value) return {};
        return std::forward<Func>(func)(*_value);
    }
    template <class Action>
    void Do(Action&& action) const {
        if (_value) std::forward<Action>(action)(*_value);
    }
    const std::optional<T>& Unwrap() const { return _value; }

private:
    std::optional<T> _value;
};

// Components are ordered by their distance from the camera with SortByDistance (component_extensions.h), which needs
// the scene.

namespace DictionaryFetchExtension {

/// The key's value in any map, or the default; a pointer stored as null counts as missing. Members of loose JSON
/// objects are read with FetchInt and its kin (json_helper.h). The game's readers of maps read JSON today, so this
/// and DictionariesAreEqual have no caller of their own yet. A FetchInt over any map, reading a value's text as a
/// number, is not here: no feature of ours prices or counts from such a map.
template <class Map>
typename Map::mapped_type Fetch(const Map& map, const typename Map::key_type& key,
                                typename Map::mapped_type defaultValue = {}) {
    const auto entry = map.find(key);
    if (entry == map.end()) return defaultValue;
    if constexpr (requires { entry->second == nullptr; }) {
        if (entry->second == nullptr) return defaultValue;
    }
    return entry->second;
}

}  // namespace DictionaryFetchExtension

namespace DictionaryExtensions {

/// The same entries, in any order.
template <class Map>
bool DictionariesAreEqual(const Map& a, const Map& b) {
    for (const auto& [key, value] : a) {
        const auto other = b.find(key);
        if (other == b.end() || !(other->second == value)) return false;
    }
    return a.size() == b.size();
}

}  // namespace DictionaryExtensions

}  // namespace karvex::core
