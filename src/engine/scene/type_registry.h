#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>

#include "base/errors.h"
#include "base/type_name.h"

namespace karvex {

/// Classes that content can name: by any end of the qualified name ("Timer", "pvp::Timer") or by an alias.
template <class Entry>
class TypeRegistry {
public:
    void Add(const std::type_info& type, Entry entry) {
        if (!_byType.emplace(type, entry).second) return;
        const std::string fullName = FullTypeName(type);
        for (std::size_t start = 0; start != std::string::npos;) {
            AddName(type, fullName.substr(start));
            const std::size_t separator = fullName.find("::", start);
            start = separator == std::string::npos ? separator : separator + 2;
        }
    }

    void AddName(const std::type_info& type, std::string name) { _byName.emplace(std::move(name), &type); }

    const Entry* Find(const std::type_info& type) const {
        const auto found = _byType.find(type);
        return found == _byType.end() ? nullptr : &found->second;
    }

    /// Null when no class has the name. Of several, the least nested is meant; throws when that leaves a choice.
    const std::type_info* FindType(std::string_view name) const {
        const auto [first, last] = _byName.equal_range(name);
        if (first == last) return nullptr;
        if (std::next(first) == last) return first->second;

        std::multimap<std::ptrdiff_t, const std::type_info*> byDepth;
        for (auto entry = first; entry != last; ++entry) {
            byDepth.emplace(std::ranges::count(FullTypeName(*entry->second), ':'), entry->second);
        }
        const auto best = byDepth.begin();
        if (const auto second = std::next(best); second->first == best->first) {
            throw ArgumentError(std::string(name) + " may mean " + FullTypeName(*best->second) + " or " +
                                FullTypeName(*second->second));
        }
        return best->second;
    }

    const std::unordered_map<std::type_index, Entry>& Entries() const { return _byType; }

    bool Knows(std::string_view name) const { return _byName.contains(name); }

private:
    std::unordered_map<std::type_index, Entry> _byType;
    std::multimap<std::string, const std::type_info*, std::less<>> _byName;
};

}  // namespace karvex
