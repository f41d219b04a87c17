#include "base/enum.h"

#include <fmt/core.h>

#include <algorithm>

#include "base/errors.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace karvex {

namespace {

thread_local std::vector<EnumTable::Entry>* entriesBeingNoted = nullptr;

int NextValue() {
    return entriesBeingNoted->empty() ? 0 : entriesBeingNoted->back().value + 1;
}

/// Takes the first enumerator off a list such as "A, B = Bit(1, 2), C" and answers its name.
std::string_view TakeName(std::string_view& list) {
    list.remove_prefix(list.find_first_not_of(", "));
    const std::string_view name = list.substr(0, list.find_first_of(" =,"));
    int depth = 0;
    while (!list.empty() && (depth > 0 || list.front() != ',')) {
        depth += (list.front() == '(') - (list.front() == ')');
        list.remove_prefix(1);
    }
    return name;
}

}  // namespace

detail::NotedEnumerator::NotedEnumerator() : NotedEnumerator(NextValue()) {}

detail::NotedEnumerator::NotedEnumerator(int explicitValue) : value(explicitValue) {
    entriesBeingNoted->push_back({.value = value});
}

detail::NotedEnumerator::NotedEnumerator(const NotedEnumerator& other) : NotedEnumerator(other.value) {}

detail::NotedEnumerator::~NotedEnumerator() = default;

EnumTable::EnumTable(std::string_view typeName, std::string_view declaration, bool isFlags, void (*noteValues)())
    : _typeName(typeName), _isFlags(isFlags) {
    entriesBeingNoted = &_entries;
    noteValues();
    entriesBeingNoted = nullptr;
    for (Entry& entry : _entries) entry.name = TakeName(declaration);
}

EnumTable::~EnumTable() = default;

std::string_view EnumTable::NameOf(int value) const {
    const auto entry = std::ranges::find(_entries, value, &Entry::value);
    return entry == _entries.end() ? std::string_view() : entry->name;
}

std::string EnumTable::ToString(int value) const {
    if (const std::string_view name = NameOf(value); !name.empty()) return std::string(name);
    if (!_isFlags || value == 0) return std::to_string(value);

    std::vector<std::string> names;
    int unnamed = value;
    for (auto entry = _entries.rbegin(); entry != _entries.rend(); ++entry) {
        if (entry->value == 0 || (unnamed & entry->value) != entry->value) continue;
        names.emplace(names.begin(), entry->name);
        unnamed &= ~entry->value;
    }
    return unnamed == 0 ? Join(names, ", ") : std::to_string(value);
}

std::optional<int> EnumTable::TryParse(std::string_view text, bool ignoreCase) const {
    if (_isFlags && Contains(text, ",")) {
        int flags = 0;
        for (const std::string& part : Split(text, ',')) {
            const std::optional<int> flag = TryParse(part, ignoreCase);
            if (!flag) return std::nullopt;
            flags |= *flag;
        }
        return flags;
    }
    const std::string name = Trim(text);
    auto entry = std::ranges::find(_entries, name, &Entry::name);
    if (entry == _entries.end() && ignoreCase) {
        entry = std::ranges::find_if(_entries, [&](const Entry& other) { return EqualsIgnoreCase(other.name, name); });
    }
    return entry == _entries.end() ? TryParseInt(name) : entry->value;
}

int EnumTable::Parse(std::string_view text, bool ignoreCase) const {
    if (const std::optional<int> value = TryParse(text, ignoreCase)) return *value;
    throw ArgumentError(fmt::format("\"{}\" is not a value of {}.", text, _typeName));
}

}  // namespace karvex
