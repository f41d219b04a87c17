#pragma once

#include <string>

#include "backend/world.h"
#include "base/json.h"

namespace karvex::backend {

/// Makes an account of the social network: {"email", "password", "firstName", "lastName"}. Answers its user id, a
/// number of 15 digits. The email names the account without regard to case; an account of that email is replaced, its
/// grants and tokens with it.
std::string AddSocialAccount(World& world, const JsonValue& description);

}  // namespace karvex::backend
