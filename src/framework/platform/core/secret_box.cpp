/*
 * Seals a secret into prefixed Base64 text and opens it again, using one 32-byte key kept as
 * hexadecimal in the keychain. Sealing may create that key, while opening only reads it. The nonce
 * travels inside the text, so that opening can rebuild the same keystream.
 */
#include "framework/platform/core/secret_box.h"

#include "base/bytes.h"
#include "engine/sdk/phone.h"
#include "engine/sdk/sdk.h"

namespace karvex::platform {
namespace {

constexpr std::string_view Prefix = "sealed:";
constexpr std::size_t NonceBytes = 16;
constexpr std::size_t TagBytes = 32;

/// A keystream from HMAC-SHA-256 in counter mode.
std::string Xored(std::string_view key, std::string_view nonce, std::string_view bytes) {
    std::string result(bytes);
    std::string block;
    for (std::size_t i = 0; i < result.size(); ++i) {
        // Byte 40 uses block 1 at offset 8. XOR undoes itself, so the same call encrypts and
        // decrypts.
        if (i % 32 == 0) block = HmacSha256(key, std::string(nonce) + "enc" + std::to_string(i / 32));
        result[i] = static_cast<char>(result[i] ^ block[i % 32]);
    }
    return result;
}

}  // namespace

bool SecretBox::IsSealed(std::string_view stored) {
    return stored.starts_with(Prefix);
}

std::optional<std::string> SecretBox::StoredKey() {
    const auto stored = sdk::Get<sdk::Keychain>().Get(KeychainKey);
    if (!stored) return std::nullopt;
    auto key = TryFromHex(*stored);
    if (!key || key->size() != 32) return std::nullopt;
    return key;
}

std::string SecretBox::Key() {
    if (auto stored = StoredKey()) return *stored;
    std::string key = RandomBytes(32);
    sdk::Get<sdk::Keychain>().Set(KeychainKey, ToHex(key));
    return key;
}

std::string SecretBox::Seal(std::string_view secret) const {
    if (secret.empty()) return {};
    const std::string key = Key();
    const std::string nonce = RandomBytes(NonceBytes);
    const std::string cipher = Xored(key, nonce, secret);
    // A 5-byte secret gives 16 + 5 + 32 = 53 bytes before Base64; opening cuts at these same
    // offsets.
    return std::string(Prefix) + ToBase64(nonce + cipher + HmacSha256(key, "tag" + nonce + cipher));
}

std::optional<std::string> SecretBox::Open(std::string_view stored) const {
    if (!IsSealed(stored)) return std::string(stored);
    const auto bytes = TryFromBase64(stored.substr(Prefix.size()));
    // With fewer than 48 bytes the unsigned cipher length below would wrap around.
    if (!bytes || bytes->size() < NonceBytes + TagBytes) return std::nullopt;
    const auto key = StoredKey();
    if (!key) return std::nullopt;
    const std::string nonce = bytes->substr(0, NonceBytes);
    const std::string cipher = bytes->substr(NonceBytes, bytes->size() - NonceBytes - TagBytes);
    // Checked before decrypting, so an altered nonce or cipher, or a replaced key, gives nothing
    // instead of garbage.
    if (HmacSha256(*key, "tag" + nonce + cipher) != bytes->substr(bytes->size() - TagBytes)) return std::nullopt;
    return Xored(*key, nonce, cipher);
}

}  // namespace karvex::platform
