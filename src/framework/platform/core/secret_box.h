#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace karvex::platform {

/// Keeps secrets out of the platform's files in clear: sealed with a key of this install that the device's keychain
/// holds. A sealed text starts with "sealed:".
class SecretBox {
public:
    static constexpr std::string_view KeychainKey = "platform.sealingKey";

    /// Sealing makes the key on first use.
    SecretBox() = default;

    /// An empty secret stays empty, so that a field without one still reads as having none.
    std::string Seal(std::string_view secret) const;
    /// A sealed text gives its secret, a text in clear is taken as it stands, a damaged one gives nothing.
    std::optional<std::string> Open(std::string_view stored) const;

private:
    static bool IsSealed(std::string_view stored);
    /// None when the keychain holds no key, or one that is not 32 bytes in hexadecimal (a damaged entry): sealing
    /// then makes a new key, and what the old one sealed no longer opens.
    static std::optional<std::string> StoredKey();
    static std::string Key();
};

}  // namespace karvex::platform
