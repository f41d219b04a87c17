/*
 * Reads and writes one keychain entry under a fixed key; a missing entry reads the same as an
 * empty text.
 */
#include "framework/platform/sdk/keychain_access.h"

#include "engine/sdk/phone.h"
#include "engine/sdk/sdk.h"

namespace karvex::platform {

std::string KeychainAccess::GetKeychainString() {
    return sdk::Get<sdk::Keychain>().Get(Key).value_or("");
}

void KeychainAccess::SaveKeychainString(std::string_view value) {
    sdk::Get<sdk::Keychain>().Set(Key, value);
}

}  // namespace karvex::platform
