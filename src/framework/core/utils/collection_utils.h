#pragma once

#include <algorithm>
#include <any>
#include <cstddef>
#include <map>
#include <optional>
#include <ranges>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "engine/math/random.h"

// A lazy result keeps a container that it is handed as a temporary, and otherwise views the caller's, which must then
// outlive it. A reference to a destroyed object
// reads as empty in this engine, so LinqExtensions::Compact leaves out the destroyed and the missing alike, as
// CompactEngineObjects does.

namespace karvex::core::KarvexUtils {

/// Leaves out a value whose text is empty. Throws ArgumentError when the key is already there.
template <class Map, class Value>
void AddIfNotEmpty(Map& map, const typename Map::key_type& key, const Value& value) {
    if (ToText(value).empty()) return;
    if (!map.emplace(key, value).second) throw ArgumentError("The key is already in the map.");
}

/// A new map of every value converted to `T`: an empty value stays missing, and one of another type throws
/// std::bad_any_cast.
template <class T, class Map>
    requires std::same_as<typename Map::mapped_type, std::any>
std::map<std::string, std::optional<T>> CastValues(const Map& me) {
    std::map<std::string, std::optional<T>> converted;
    for (const auto& [key, value] : me) {
        converted.emplace(key, value.has_value() ? std::optional<T>(std::any_cast<T>(value)) : std::nullopt);
    }
    return converted;
}

/// Lazily, the pairs whose value is present: a pointer, an optional or a reference holds one, and a plain value always
/// is one. A map's key is never missing, so only the value is tested.
template <class Map>
auto Compact(Map&& map) {
    using Value = typename std::remove_cvref_t<Map>::mapped_type;
    return std::views::filter(std::forward<Map>(map), [](const auto& pair) {
        if constexpr (!std::is_arithmetic_v<Value> && !std::is_enum_v<Value> && std::is_constructible_v<bool, Value>) {
            return static_cast<bool>(pair.second);
        } else {
            return true;
        }
    });
}

/// A copy of the first map with the others written over it, in order.
template <class Map, class... Others>
Map Merge(Map first, const Others&... others) {
    const auto writeOver = [&](const auto& other) {
        for (const auto& [key, value] : other) first.insert_or_assign(key, value);
    };
    (writeOver(others), ...);
    return first;
}

/// Answers how many keys were moved, or -1 when the two lists differ in length.
template <class Map>
int RenameKeys(Map& map, const std::vector<typename Map::key_type>& keys,
               const std::vector<typename Map::key_type>& newKeys) {
    if (keys.size() != newKeys.size()) return -1;
    int moved = 0;
    for (std::size_t index = 0; index < keys.size(); ++index) {
        const auto entry = map.find(keys[index]);
        if (entry == map.end()) continue;
        auto value = std::move(entry->second);
        map.erase(entry);
        map.insert_or_assign(newKeys[index], std::move(value));
        ++moved;
    }
    return moved;
}

/// "{x=1,y=2}".
template <class Map>
std::string ToDebugString(const Map& map) {
    std::string pairs;
    for (const auto& [key, value] : map) pairs += Format(pairs.empty() ? "{0}={1}" : ",{0}={1}", key, value);
    return "{" + pairs + "}";
}

template <class T>
void AddOrMoveToEnd(std::vector<T>& list, std::type_identity_t<T> element) {
    if (const auto found = std::find(list.begin(), list.end(), element); found != list.end()) list.erase(found);
    list.push_back(std::move(element));
}

/// A new list of each element's own clone, in order. The elements point at what is cloned; a missing one throws
/// MissingReferenceError.
template <class T>
    requires requires(const T& element) { element->Clone(); }
auto Clone(const std::vector<T>& listToClone) {
    std::vector<std::remove_cvref_t<decltype(std::declval<const T&>()->Clone())>> clones;
    for (const T& element : listToClone) {
        if (!element) throw MissingReferenceError("A list to clone holds a missing element.");
        clones.push_back(element->Clone());
    }
    return clones;
}

/// Takes at least one list: with none there would be no type of element to make a list of, nor a missing list to give.
template <class T, class... Others>
std::vector<T> ConcatLists(std::vector<T> first, const Others&... others) {
    (first.insert(first.end(), others.begin(), others.end()), ...);
    return first;
}

/// The first list, then what the second has and the first lacks; repeats within either list stay. Elements are
/// compared by equality, not by hash code, so that two different values whose hashes collide are both kept.
template <class T>
std::vector<T> Union(const std::vector<T>& list1, const std::vector<T>& list2) {
    std::vector<T> result = list1;
    for (const T& element : list2) {
        if (std::find(list1.begin(), list1.end(), element) == list1.end()) result.push_back(element);
    }
    return result;
}

/// Both present with the same elements in the same order, or both missing.
template <class A, class B>
bool IsArrayEquals(const A* a, const B* b) {
    if (!a || !b) return !a && !b;
    return std::ranges::equal(*a, *b);
}

/// Lazily, the references to engine objects that are still there.
template <class Range>
auto CompactEngineObjects(Range&& list) {
    return std::views::filter(std::forward<Range>(list), [](const auto& object) { return static_cast<bool>(object); });
}

/// Shuffles in place with the engine's random source.
template <class T>
void Randomize(std::vector<T>& list) {
    for (auto left = static_cast<int>(list.size()); left > 1; --left) {
        std::swap(list[Random::Range(0, left)], list[left - 1]);
    }
}

/// Lazily, every ordering as a new list: those that start with the first element first, each element followed by the
/// orderings of the others; none for an empty list. The input is copied, and never changed.
template <class T>
auto Permutate(std::vector<T> input) {
    std::size_t count = input.empty() ? 0 : 1;
    for (std::size_t factor = 2; factor <= input.size(); ++factor) count *= factor;
    // The k-th ordering in the order of the recursive walk: the place of each element among the rest is a digit of k
    // in the factorial base. The element taken out of the rest is the first equal to it, as the walk takes it.
    return std::views::iota(std::size_t{0}, count) |
           std::views::transform([input = std::move(input), count](std::size_t index) {
               std::vector<T> rest = input;
               std::vector<T> ordering;
               for (std::size_t block = count; !rest.empty();) {
                   block /= rest.size();
                   T element = rest[index / block];
                   index %= block;
                   rest.erase(std::find(rest.begin(), rest.end(), element));
                   ordering.push_back(std::move(element));
               }
               return ordering;
           });
}

}  // namespace karvex::core::KarvexUtils
