#pragma once

#include <string>

#include "framework/analytics/catalog_message.h"
#include "framework/analytics/parameters.h"

namespace karvex::analytics {

/// Flattens a catalogue message into the event id and text parameters that loggers take. Its steps (ParseField,
/// IsDefaultValue, ParseRepeated, ParseMap, ParseMessage, MapToJson, QuoteForValue) are private to its source file,
/// which alone includes the message library's reflection types they take.
class ProtobufZirelParser {
public:
    /// The full schema name: "catalog.games.karvex.PlayerLevelUp".
    static std::string GetProtoName(const CatalogMessage& message);
    /// The fields that are set, in number order: scalars as bare text; lists, maps and messages as compact JSON.
    static TextParameters ToStringMap(const CatalogMessage& message);
};

}  // namespace karvex::analytics
