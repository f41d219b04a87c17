#pragma once

#include <string_view>

#include "base/field_type.h"
#include "base/json.h"

namespace karvex {

/// Addresses, keys and switches, one JSON object per topic. Later layers are laid over earlier ones:
/// the record's defaults, "config/<topic>.json", "config/local/<topic>.json" (not committed), and overrides.
class Settings {
public:
    /// The topic as a record with a `Describe`. Malformed files and mistyped members are logged and left out.
    /// Files are read once, but the record is filled anew by each call.
    template <class Record>
    static Record Read(std::string_view topic) {
        Record record{};
        ReadInto(topic, FieldTypeOf<Record>(), &record);
        return record;
    }

    /// The layers of files and overrides, merged; an empty object when there are none.
    static JsonValue Topic(std::string_view topic);

    /// Lays members over the topic for the rest of the engine's life: `Override("device", R"({"locale": "fr"})")`.
    static void Override(std::string_view topic, std::string_view jsonText);
    static void OverrideWith(std::string_view topic, const JsonValue& members);

private:
    static void ReadInto(std::string_view topic, const FieldType& type, void* record);
};

}  // namespace karvex
