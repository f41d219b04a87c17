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
/// Not an overload of SetStructField: a text or a whole number would be taken for a flag.
void SetStructFlag(google::protobuf::Struct& object, std::string_view key, bool flag);
/// The object under the key, made empty when the key is new; fill it through these functions as well.
google::protobuf::Struct& StructObjectField(google::protobuf::Struct& object, std::string_view key);

}  // namespace karvex::analytics
