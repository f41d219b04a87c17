#pragma once

#include <cstdint>
#include <string_view>

#include "framework/analytics/catalog_message.h"

namespace google::protobuf {
class Struct;
}

namespace karvex::analytics {

// Maps are sent in the order in which they were filled, which the generated `mutable_x()` accessors and copying a
// message both forget. Fill them in place through these functions. A key that is already there keeps its place.

/// `SetMapEntry(summary, TrackingSummary::kMarkersFieldNumber, "fps", "58")`.
void SetMapEntry(CatalogMessage& message, int fieldNumber, std::string_view key, std::string_view value);
void SetMapEntry(CatalogMessage& message, int fieldNumber, std::string_view key, std::int64_t value);
void SetMapEntry(CatalogMessage& message, int fieldNumber, std::string_view key, double value);
/// Adds to the key's amount, which starts at 0.
void AddToMapEntry(CatalogMessage& message, int fieldNumber, std::string_view key, std::int64_t amount);

void SetStructField(google::protobuf::Struct& object, std::string_view key, std::string_view text);
void SetStructField(google::protobuf::Struct& object, std::string_view key, double number);

}  // namespace karvex::analytics
