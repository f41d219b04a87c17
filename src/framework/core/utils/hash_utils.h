#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Digests are in lower-case hexadecimal. Where ASCII is asked for, any other character counts as "?".

namespace karvex::core::KarvexUtils {

/// These two digest the text as ASCII.
std::string CalculateMD5Hash(std::string_view data);
std::string CalculateSha1Hash(std::string_view data);
std::string CalculateHMACSHA1Hash(std::string_view data, std::string_view key);
/// The CRC-32 of the text as ASCII; 0 for an empty text. It is the save stream's digest of a text, kept here with the
/// other digests: the save file builds and checks its body in memory (save_document.cpp) and has no stream class.
std::uint32_t GetCrc(std::string_view text);
/// Exclusive-ors the text's ASCII bytes with the key; with a key below 128 it undoes itself.
std::string EncryptDecrypt(std::string_view text, std::uint8_t key);
/// Checks an RSA PKCS #1 v1.5 signature over SHA-1. Signature and public key are in Base64; malformed ones throw.
bool VerifyPKCSSignature(std::string_view data, std::string_view signature, std::string_view key);

}  // namespace karvex::core::KarvexUtils
