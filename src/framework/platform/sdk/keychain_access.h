#pragma once

#include <string>
#include <string_view>

namespace karvex::platform {

/// Keeps one text in the device's keychain and reads it back; the application keeps its cloud-save id there. It is kept
/// on every platform, also where the phone's own layer would keep nothing: the id is what brings back the user id, and
/// with it the key of the save, when the preferences are lost or damaged.
class KeychainAccess {
public:
    /// Stored keychains hold the text under this name.
    static constexpr std::string_view Key = "CloudSaveId";

    /// Empty when nothing is kept.
    static std::string GetKeychainString();
    static void SaveKeychainString(std::string_view value);
};

}  // namespace karvex::platform
