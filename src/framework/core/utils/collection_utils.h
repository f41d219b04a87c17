#pragma once

#include <algorithm>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "base/errors.h"
#include "base/format.h"
#include "engine/math/random.h"

// Lists and maps here hold values of one known type: two lists compare with ==, copying a list copies its elements, and
// there are no maps of values of any type to convert. A reference to a destroyed object reads as empty, so
// LinqExtensions::Compact leaves out the destroyed and the missing alike.

namespace karvex::core::KarvexUtils {

/// Leaves out a value whose text is empty. Throws ArgumentError when the key is already there.
template <class Map, class Value>
void AddIfNotEmpty(Map& map, const typename Map::key_type& key, const Value& value) {
    if (ToText(value).empty()) return;
    if (!map.emplace(key, value).second) throw ArgumentError("The key is already in the map.");
}

/// The pairs whose value is present, in the map's order: a pointer, an optional or a reference holds one, and a plain
/// value always is one. A map's key is never missing, so only the value is tested. The pairs are copied out at once, as
/// there is no lazy sequence to hand them out one by one.
template <class Map>
std::vector<std::pair<typename Map::key_type, typename Map::mapped_type>> Compact(const Map& map) {
    using Value = typename Map::mapped_type;
    std::vector<std::pair<typename Map::key_type, Value>> present;
    for (const auto& [key, value] : map) {
        if constexpr (!std::is_arithmetic_v<Value> && !std::is_enum_v<Value> && std::is_constructible_v<bool, Value>) {
            if (!static_cast<bool>(value)) continue;
        }
        present.emplace_back(key, value);
    }
    return present;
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

/// Shuffles in place with the engine's random source.
template <class T>
void Randomize(std::vector<T>& list) {
    for (auto left = static_cast<int>(list.size()); left > 1; --left) {
        std::swap(list[Random::Range(0, left)], list[left - 1]);
    }
}

/// Every ordering, those that start with the first element first; none for an empty list. They are made all at once,
/// in the order in which a lazy walk would give them, as there is no lazy sequence to hand them out one by one.
template <class T>
std::vector<std::vector<T>> Permutate(const std::vector<T>& input) {
    if (input.size() == 1) return {input};
    std::vector<std::vector<T>> orderings;
    for (const T& head : input) {
        std::vector<T> rest = input;
        rest.erase(std::find(rest.begin(), rest.end(), head));
        for (std::vector<T>& ordering : Permutate(rest)) {
            ordering.insert(ordering.begin(), head);
            orderings.push_back(std::move(ordering));
        }
    }
    return orderings;
}

}  // namespace karvex::core::KarvexUtils
