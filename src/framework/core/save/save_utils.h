#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/ordered_map.h"
#include "framework/core/save/saveable.h"

namespace karvex {
struct Vector3;
}

/// The saved shapes of common values. A node of another kind loads as the default; an array that is too short throws.
namespace karvex::core::SaveUtils {

SaveValue SaveVector3(const Vector3& vector);
Vector3 LoadVector3(const SaveValue& value);

/// To the millisecond. Throws ArgumentError for a time that is not UTC.
SaveValue SaveDateTime(DateTime dateTime);
DateTime LoadDateTime(const SaveValue& value, DateTime defaultDate);

SaveValue SaveTimeSpan(TimeSpan span);
TimeSpan LoadTimeSpan(const SaveValue& value);

/// An enum value's name text, or its decimal number when it has no name. The names are computed once, into the table
/// that the enum's declaration builds for the process, which serves as the cache of every enum's names.
template <NamedEnum E>
std::string ToStringCached(E value) {
    return EnumName(value);
}

template <NamedEnum E>
SaveValue SaveEnum(E value) {
    return ToStringCached(value);
}

/// Throws ArgumentError for a text that names no value.
template <NamedEnum E>
E LoadEnum(const SaveValue& value) {
    return value.IsString() ? ParseEnum<E>(value.AsString()) : E();
}

}  // namespace karvex::core::SaveUtils

namespace karvex::core::SaveExtensions {

/// As text, since a number node holds only 53 bits.
SaveValue SaveLong(std::int64_t value);
std::int64_t LoadLong(const SaveValue& value);

/// The object itself, whether a container holds it by value or by pointer.
template <class Held>
auto& Pointee(Held& held) {
    if constexpr (requires { *held; }) {
        return *held;
    } else {
        return held;
    }
}

template <class Range>
SaveArray ToSaveArray(const Range& items) {
    SaveArray array;
    for (const auto& item : items) array.Add(Pointee(item).Save());
    return array;
}

template <class Map>
SaveObject SaveDictionary(Map& saveables, const SaveDocument& document) {
    SaveObject object;
    for (auto& [key, saveable] : saveables) object.Set(key, Pointee(saveable).Save(document));
    return object;
}

template <class Saveable>
OrderedMap<std::string, Saveable> LoadDictionary(const SaveValue& value, const SaveDocument& document) {
    OrderedMap<std::string, Saveable> saveables;
    for (const auto& [key, node] : value.AsObject()) saveables[key].Load(node, document);
    return saveables;
}

}  // namespace karvex::core::SaveExtensions
