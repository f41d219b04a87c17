#pragma once

#include <string>
#include <string_view>

namespace karvex::platform {

/// Keeps one text in the device's keychain and reads it back; the application keeps its cloud-save id there.
class KeychainAccess {
public:
    /// Stored keychains hold the text under this name.
    static constexpr std::string_view Key = "CloudSaveId";

    /// Empty when nothing is kept.
    static std::string GetKeychainString();
    static void SaveKeychainString(std::string_view value);
};

}  // namespace karvex::platform
