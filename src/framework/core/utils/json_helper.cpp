/*
 * Parses text into loose JSON trees and reads typed members out of them. Text that does not parse
 * becomes a null value, which the list and dictionary readers replace with an empty container, so
 * their results can be walked without a check. The integer fetches share one template that throws
 * on a bad value; the float and date fetches build on the double and string ones and fall back to
 * the default.
 */
#include "framework/core/utils/json_helper.h"

#include <fmt/core.h>

#include "base/errors.h"
#include "base/fields.h"
#include "base/numbers.h"

namespace karvex::core {

namespace {

template <class Integer>
Integer FetchInteger(const JsonValue& object, std::string_view key, Integer defaultValue) {
    // Only an absent member takes the default; one present as null gives 0, even when the default
    // is 5.
    if (!object.Contains(key)) return defaultValue;
    const JsonValue member = object[key];
    Integer value = 0;
    // Half to even makes 2.5 into 2. A number too large for Integer throws, as 3000000000 does for
    // an int.
    if (member.IsNull() || ReadJson(member, value, {.lenient = true})) return value;
    throw FormatError(fmt::format("\"{}\" is not a whole number that fits: {}", key, member.Dump()));
}

}  // namespace

std::string JsonHelper::ToJson(const JsonValue& tree) {
    return tree.Dump();
}

JsonValue JsonHelper::ObjectFromJson(std::string_view text) {
    // The text "null" gives the same result as a broken one.
    return JsonValue::TryParse(text).value_or(JsonValue());
}

JsonValue JsonHelper::ListFromJson(std::string_view text) {
    const JsonValue json = ObjectFromJson(text);
    return json.IsArray() ? json : JsonValue::Array();
}

JsonValue JsonHelper::DictionaryFromJson(std::string_view text) {
    const JsonValue json = ObjectFromJson(text);
    return json.IsObject() ? json : JsonValue::Object();
}

namespace DictionaryFetchExtension {

int FetchInt(const JsonValue& object, std::string_view key, int defaultValue) {
    return FetchInteger(object, key, defaultValue);
}

std::int64_t FetchLong(const JsonValue& object, std::string_view key) {
    // The typed zero selects the 64-bit reading; a plain 0 would deduce int.
    return FetchInteger(object, key, std::int64_t{0});
}

float FetchFloat(const JsonValue& object, std::string_view key, float defaultValue) {
    return static_cast<float>(FetchDouble(object, key, defaultValue));
}

// A number in a text is read as the invariant culture writes it, not as the device's language does: these members come
// from servers and files, which write "2.5" everywhere, and a French or German reading would make it 25 or nothing.
double FetchDouble(const JsonValue& object, std::string_view key, double defaultValue) {
    const JsonValue member = object[key];
    // A text that is no number gives the default, where the integer fetches would throw.
    return member.IsString() ? TryParseDouble(member.AsString()).value_or(defaultValue) : member.AsDouble(defaultValue);
}

bool FetchBool(const JsonValue& object, std::string_view key, bool defaultValue) {
    return object[key].AsBool(defaultValue);
}

std::string FetchString(const JsonValue& object, std::string_view key, std::string_view defaultValue) {
    return object[key].AsString(defaultValue);
}

DateTime FetchDate(const JsonValue& object, std::string_view key, DateTime defaultValue) {
    return DateTime::TryParse(FetchString(object, key)).value_or(defaultValue);
}

}  // namespace DictionaryFetchExtension

}  // namespace karvex::core
