/*
 * Pairs a linked list, which owns the entries in insertion order, with a hash index from each key
 * to its list node. Lookups go through the index, while iteration, equality and copying go by the
 * list. Insertion ends in try_emplace, which appends to the list and then indexes the new node;
 * removal takes the index entry out before the node. The two must change together, because the
 * index holds iterators into the list and, for string keys, views of the characters stored there.
 */
#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <list>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/errors.h"

namespace karvex {

/// A hash map that iterates in insertion order, for maps whose order can be seen. It reads like the standard maps;
/// entries never move, and string keys are looked up by string_view.
template <class Key, class Value>
class OrderedMap {
    // With std::string keys the index stores a string_view of the key inside the list node, so
    // each text is held once and a lookup builds no string. Other key types are copied into the
    // index.
    static constexpr bool HasTextKeys = std::is_same_v<Key, std::string>;
    using IndexKey = std::conditional_t<HasTextKeys, std::string_view, Key>;
    using KeyView = std::conditional_t<HasTextKeys, std::string_view, const Key&>;

public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<const Key, Value>;
    using iterator = typename std::list<value_type>::iterator;
    using const_iterator = typename std::list<value_type>::const_iterator;

    OrderedMap() = default;
    // A repeated key keeps its first place but takes its last value: {a,1}, {b,2}, {a,3} gives
    // a=3, b=2.
    OrderedMap(std::initializer_list<value_type> entries) {
        for (const auto& [key, value] : entries) insert_or_assign(key, value);
    }
    // The index cannot be copied along, since its iterators and views would point into the other
    // map's nodes. It is rebuilt from the copied list.
    OrderedMap(const OrderedMap& other) : _entries(other._entries) {
        for (auto entry = _entries.begin(); entry != _entries.end(); ++entry) _index.emplace(entry->first, entry);
    }
    // Moving a std::list hands over its nodes, so the iterators and views in the moved index stay
    // valid.
    OrderedMap(OrderedMap&&) noexcept = default;
    // The copy is finished before this map changes, which covers self-assignment and leaves the
    // map as it was if copying throws.
    OrderedMap& operator=(const OrderedMap& other) { return *this = OrderedMap(other); }
    OrderedMap& operator=(OrderedMap&&) noexcept = default;

    iterator begin() { return _entries.begin(); }
    iterator end() { return _entries.end(); }
    const_iterator begin() const { return _entries.begin(); }
    const_iterator end() const { return _entries.end(); }
    std::size_t size() const { return _entries.size(); }
    bool empty() const { return _entries.empty(); }

    bool contains(KeyView key) const { return _index.contains(key); }
    iterator find(KeyView key) {
        const auto found = _index.find(key);
        return found == _index.end() ? end() : found->second;
    }
    // The cast is sound because the other overload only reads.
    const_iterator find(KeyView key) const { return const_cast<OrderedMap*>(this)->find(key); }

    /// The key's value, or null.
    Value* Find(KeyView key) {
        const auto entry = find(key);
        return entry == end() ? nullptr : &entry->second;
    }
    const Value* Find(KeyView key) const { return const_cast<OrderedMap*>(this)->Find(key); }
    // Returns a copy, so a later change to the map does not reach the result.
    Value ValueOr(KeyView key, Value fallback = {}) const {
        const Value* value = Find(key);
        return value ? *value : fallback;
    }

    /// Throws KeyNotFoundError.
    Value& at(KeyView key) {
        if (Value* value = Find(key)) return *value;
        throw KeyNotFoundError("The given key was not present in the map.");
    }
    const Value& at(KeyView key) const { return const_cast<OrderedMap*>(this)->at(key); }
    // A missing key is added at the end with a value-initialized value, such as 0 for an int, so
    // even a read can grow the map.
    Value& operator[](KeyView key) { return try_emplace(key).first->second; }

    template <class... Args>
    std::pair<iterator, bool> try_emplace(KeyView key, Args&&... args) {
        // Returning before the arguments are forwarded leaves a moved-in value untouched when the
        // key already exists.
        if (const auto entry = find(key); entry != end()) return {entry, false};
        const auto entry = _entries.emplace(end(), std::piecewise_construct, std::forward_as_tuple(key),
                                            std::forward_as_tuple(std::forward<Args>(args)...));
        // The index key is taken from the stored entry, not from the parameter, whose characters
        // may belong to a temporary.
        _index.emplace(entry->first, entry);
        return {entry, true};
    }
    std::pair<iterator, bool> emplace(KeyView key, Value value) { return try_emplace(key, std::move(value)); }
    std::pair<iterator, bool> insert(value_type entry) { return try_emplace(entry.first, std::move(entry.second)); }
    /// A key that is already there keeps its place.
    std::pair<iterator, bool> insert_or_assign(KeyView key, Value value) {
        const auto entry = find(key);
        if (entry == end()) return try_emplace(key, std::move(value));
        entry->second = std::move(value);
        return {entry, false};
    }

    iterator erase(const_iterator entry) {
        // This comes first because the index hashes and compares characters that live in the node;
        // freeing the node earlier would leave a dangling view.
        _index.erase(entry->first);
        return _entries.erase(entry);
    }
    std::size_t erase(KeyView key) {
        const const_iterator entry = find(key);
        if (entry == end()) return 0;
        erase(entry);
        return 1;
    }
    void clear() {
        _index.clear();
        _entries.clear();
    }
    // Only the index is sized ahead; list nodes are still allocated one by one.
    void reserve(std::size_t count) { _index.reserve(count); }

    std::vector<Key> Keys() const {
        std::vector<Key> keys;
        for (const value_type& entry : _entries) keys.push_back(entry.first);
        return keys;
    }
    std::vector<Value> Values() const {
        std::vector<Value> values;
        for (const value_type& entry : _entries) values.push_back(entry.second);
        return values;
    }

    /// Equal entries in the same order.
    bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

private:
    std::list<value_type> _entries;
    std::unordered_map<IndexKey, iterator> _index;
};

}  // namespace karvex
