#pragma once

#include <string>
#include <string_view>

#include "base/json.h"

namespace karvex::platform::metagame {

/// Gives the names that requests and answers of the platform's metagame server are written with.
struct SnakeCaseContractResolver {
    /// "AccountId" gives "account_id", and a run of capitals such as "UserID" gives "user_i_d".
    static std::string ToSnakeCase(std::string_view name);
};

/// The same value with every member name, at any depth, in snake_case.
JsonValue WithSnakeCaseNames(const JsonValue& value);

/// Gives the members of `value` back the names that `shape` has for them in any case; a member that `shape` does not
/// know keeps its name. An array is matched against the first item of the shape's array.
JsonValue WithNamesOf(const JsonValue& value, const JsonValue& shape);

}  // namespace karvex::platform::metagame
