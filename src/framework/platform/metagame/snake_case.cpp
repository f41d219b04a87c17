/*
 * Renames the member names of a JSON tree in both directions. WithSnakeCaseNames rebuilds a value
 * with converted names. WithNamesOf undoes this by converting the names of a sample value and
 * comparing, since the conversion loses the original capitals. Both recurse through arrays and
 * objects into a new value and leave their input untouched.
 */
#include "framework/platform/metagame/snake_case.h"

#include <cctype>

namespace karvex::platform::metagame {

std::string SnakeCaseContractResolver::ToSnakeCase(std::string_view name) {
    std::string snake;
    for (std::size_t index = 0; index < name.size(); ++index) {
        // std::tolower and std::isupper are undefined for a negative char, so bytes above 127 go
        // through unsigned char first.
        const auto letter = static_cast<unsigned char>(name[index]);
        // The first letter takes no underscore, so "Id" gives "id" and not "_id".
        if (index == 0) {
            snake += static_cast<char>(std::tolower(letter));
        } else if (std::isupper(letter)) {
            snake += '_';
            snake += static_cast<char>(std::tolower(letter));
        } else {
            snake += name[index];
        }
    }
    return snake;
}

JsonValue WithSnakeCaseNames(const JsonValue& value) {
    if (value.IsArray()) {
        JsonValue items = JsonValue::Array();
        for (const JsonValue& item : value.Items()) items.Append(WithSnakeCaseNames(item));
        return items;
    }
    if (!value.IsObject()) return value;
    JsonValue object = JsonValue::Object();
    for (const JsonMember& member : value.Members())
        object.Set(SnakeCaseContractResolver::ToSnakeCase(member.key), WithSnakeCaseNames(member.value));
    return object;
}

JsonValue WithNamesOf(const JsonValue& value, const JsonValue& shape) {
    if (value.IsArray()) {
        const JsonValue itemShape = shape.IsArray() && shape.Size() > 0 ? shape.At(0) : JsonValue();
        JsonValue items = JsonValue::Array();
        for (const JsonValue& item : value.Items()) items.Append(WithNamesOf(item, itemShape));
        return items;
    }
    if (!value.IsObject()) return value;
    const std::vector<JsonMember> known = shape.IsObject() ? shape.Members() : std::vector<JsonMember>();
    JsonValue object = JsonValue::Object();
    for (const JsonMember& member : value.Members()) {
        const JsonMember* match = nullptr;
        for (const JsonMember& candidate : known) {
            // The search runs on after a match, so of two shape names with the same snake_case
            // form the later one wins. With "AccountId" in the shape, "account_id" becomes
            // "AccountId".
            if (SnakeCaseContractResolver::ToSnakeCase(candidate.key) == member.key) match = &candidate;
        }
        object.Set(match ? match->key : member.key, WithNamesOf(member.value, match ? match->value : JsonValue()));
    }
    return object;
}

}  // namespace karvex::platform::metagame
