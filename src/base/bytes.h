#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// Encodings, digests and compression. Bytes travel in std::string and std::string_view.

namespace karvex {

/// In lower case.
std::string ToHex(std::string_view bytes);
std::optional<std::string> TryFromHex(std::string_view text);

std::string ToBase64(std::string_view bytes);
/// With "-" and "_", and without padding.
std::string ToBase64Url(std::string_view bytes);
/// Takes either alphabet, with or without padding, and skips white space.
std::optional<std::string> TryFromBase64(std::string_view text);
/// Throws FormatError.
std::string FromBase64(std::string_view text);

/// Escapes all but letters, digits and "-._~", with upper-case digits.
std::string PercentEncode(std::string_view text);
/// Malformed escapes stay as they are.
std::string PercentDecode(std::string_view text, bool plusIsSpace = false);

/// Pass an earlier result to go on from it.
std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous = 0);
/// Digests are raw bytes; ToHex spells them.
std::string Md5(std::string_view bytes);
std::string Sha1(std::string_view bytes);
std::string Sha256(std::string_view bytes);
std::string HmacSha1(std::string_view key, std::string_view bytes);
std::string HmacSha256(std::string_view key, std::string_view bytes);
/// From the system's secure source.
std::string RandomBytes(std::size_t count);

std::string Gzip(std::string_view bytes);
/// Reads gzip or zlib data. Throws FormatError when it is damaged or unpacks to more than `sizeLimit`.
std::string Gunzip(std::string_view bytes, std::size_t sizeLimit = std::size_t{256} << 20);

}  // namespace karvex
