#pragma once

#include <string>

#include "base/enum.h"

namespace karvex::profilehub {

/// The server's verdict on a new name.
KARVEX_ENUM(NamePolicyResult, Success, NameNotAllowed, ServerError);

/// The rules for player names.
class NamePolicy {
public:
    // TODO(profilehub): take the name from the device, and check names against the policy.
    static std::string TryGetDeviceUserName() { return "Player"; }
};

}  // namespace karvex::profilehub
