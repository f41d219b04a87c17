#include "framework/core/utils/hash_utils.h"

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <memory>

#include "base/bytes.h"
#include "base/errors.h"
#include "base/strings.h"

namespace karvex::core::KarvexUtils {

namespace {

char AsciiOf(unsigned code) {
    return code < 0x80 ? static_cast<char>(code) : '?';
}

std::string ToAscii(std::string_view text) {
    std::string ascii;
    for (const char16_t unit : ToUtf16(text)) ascii += AsciiOf(unit);
    return ascii;
}

const unsigned char* BytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

}  // namespace

std::string CalculateMD5Hash(std::string_view data) {
    return ToHex(Md5(ToAscii(data)));
}

std::string CalculateSha1Hash(std::string_view data) {
    return ToHex(Sha1(ToAscii(data)));
}

std::string CalculateHMACSHA1Hash(std::string_view data, std::string_view key) {
    return ToHex(HmacSha1(key, data));
}

std::uint32_t GetCrc(std::string_view text) {
    return Crc32(ToAscii(text));
}

std::string EncryptDecrypt(std::string_view text, std::uint8_t key) {
    std::string result = ToAscii(text);
    for (char& character : result) character = AsciiOf(character ^ key);
    return result;
}

bool VerifyPKCSSignature(std::string_view data, std::string_view signature, std::string_view key) {
    const std::string keyBytes = FromBase64(key);
    const std::string signatureBytes = FromBase64(signature);
    // The key is read as the structure it is, not by where a 2048-bit key with a three-byte exponent keeps its
    // modulus and exponent: that is the same key, and a key of another shape fails rather than being misread.
    const unsigned char* keyStart = BytesOf(keyBytes);
    const std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> publicKey(
        d2i_PUBKEY(nullptr, &keyStart, std::ssize(keyBytes)), &EVP_PKEY_free);
    if (!publicKey || !EVP_PKEY_is_a(publicKey.get(), "RSA")) throw FormatError("The key is not an RSA public key.");

    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(), &EVP_MD_CTX_free);
    return EVP_DigestVerifyInit(context.get(), nullptr, EVP_sha1(), nullptr, publicKey.get()) == 1 &&
           EVP_DigestVerify(context.get(), BytesOf(signatureBytes), signatureBytes.size(), BytesOf(data),
                            data.size()) == 1;
}

}  // namespace karvex::core::KarvexUtils
