#pragma once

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

/// A set that announces its changes. It holds the set it is given, rather than sharing the caller's: a change made to
/// a shared set past it would be one it could not announce. It is read as a range, with Contains and Count; there is
/// no collection interface for it to fill in, with a read-only flag and a copy into an array. No feature of the game
/// watches a set this way yet.
template <class T>
class ObservableSet {
public:
    Signal<const T&> Added;
    Signal<const T&> Removed;
    Signal<> Cleared;

    explicit ObservableSet(std::set<T> items = {}) : _items(std::move(items)) {}

    bool Add(T item) {
        if (!_items.insert(item).second) return false;
        Added(item);
        return true;
    }
    bool Remove(T item) {
        if (_items.erase(item) == 0) return false;
        Removed(item);
        return true;
    }
    void Clear() {
        if (!std::exchange(_items, {}).empty()) Cleared();
    }

    bool Contains(const T& item) const { return _items.contains(item); }
    int Count() const { return static_cast<int>(_items.size()); }
    auto begin() const { return _items.begin(); }
    auto end() const { return _items.end(); }

private:
    std::set<T> _items;
};

// A mutable pair and an optional value are std::pair and std::optional, and components are ordered by their distance
// from the camera with SortComponentByDistance, which measures each once.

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

/// The same entries, in any order.
template <class Map>
bool DictionariesAreEqual(const Map& a, const Map& b) {
    for (const auto& [key, value] : a) {
        const auto other = b.find(key);
        if (other == b.end() || !(other->second == value)) return false;
    }
    return a.size() == b.size();
}

}  // namespace karvex::core
