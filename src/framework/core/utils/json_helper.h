#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/date_time.h"
#include "base/json.h"

/// Loose JSON that never fails to parse, and back.
namespace karvex::core::JsonHelper {

/// The JSON text of a tree of objects, arrays, texts, numbers, booleans and nulls.
std::string ToJson(const JsonValue& tree);

/// Null when the text is not JSON.
JsonValue ObjectFromJson(std::string_view text);
/// An empty array or object when the text is anything else.
JsonValue ListFromJson(std::string_view text);
JsonValue DictionaryFromJson(std::string_view text);

}  // namespace karvex::core::JsonHelper

// Members of loose JSON objects, the text-keyed dictionaries that JSON readers give. A missing member gives the
// default.

namespace karvex::core::DictionaryFetchExtension {

/// These two convert null, booleans, fractions (half to even) and texts, and throw for what they cannot convert. A
/// missing 64-bit member is always 0: nothing reads one with a default of its own.
int FetchInt(const JsonValue& object, std::string_view key, int defaultValue = 0);
std::int64_t FetchLong(const JsonValue& object, std::string_view key);
/// These also read a number in a text.
float FetchFloat(const JsonValue& object, std::string_view key, float defaultValue = 0);
double FetchDouble(const JsonValue& object, std::string_view key, double defaultValue = 0);
bool FetchBool(const JsonValue& object, std::string_view key, bool defaultValue = false);
std::string FetchString(const JsonValue& object, std::string_view key, std::string_view defaultValue = {});
DateTime FetchDate(const JsonValue& object, std::string_view key, DateTime defaultValue = {});

}  // namespace karvex::core::DictionaryFetchExtension
