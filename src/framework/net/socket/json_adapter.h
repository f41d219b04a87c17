#pragma once

#include "base/fields.h"

namespace karvex::net {

/// Converts described records to and from the JSON that servers speak, in which enums are numbers.
struct JsonObjectInterfaceAdapter {
    template <class Record>
    static JsonValue FromClass(const Record& record) {
        return ToJson(record, {.enumsAsNumbers = true});
    }

    /// What is missing or unreadable keeps its default.
    template <class Record>
    static Record ToClass(const JsonValue& jsonObject) {
        return FromJson<Record>(jsonObject);
    }

    /// Keeps the members that the two types share by name.
    template <class Target, class Source>
    static Target TransformTo(const Source& source) {
        return ToClass<Target>(FromClass(source));
    }
};

}  // namespace karvex::net
