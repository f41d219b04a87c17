/*
 * Converts byte strings to and from hex, Base64 and percent escapes, and wraps OpenSSL for digests
 * and random bytes and zlib for checksums and compression. Small helpers bridge std::string and
 * the unsigned pointers of those libraries, whose output goes into strings sized beforehand. The
 * Try functions answer malformed text with an empty optional, while FromBase64 and Gunzip throw.
 */
#include "base/bytes.h"

#define ZLIB_CONST
#include <fmt/core.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <zlib.h>

#include <memory>

#include "base/errors.h"
#include "base/numbers.h"
#include "base/strings.h"

namespace karvex {

namespace {

// A character's position is its six-bit value. IsUnreserved also relies on the order: letters and
// digits fill the first 62 places.
constexpr std::string_view Base64Alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
// zlib reads 16 added to the window bits as a request for a gzip wrapper, and 32 as a request to
// detect gzip or zlib from the header.
constexpr int GzipWindow = MAX_WBITS + 16;
constexpr int GzipOrZlibWindow = MAX_WBITS + 32;

// An empty view may carry a null pointer, which some libraries treat specially: zlib's checksum
// would answer it with 0 and lose the previous value. A valid address avoids that.
const unsigned char* Unsigned(std::string_view bytes) {
    return reinterpret_cast<const unsigned char*>(bytes.empty() ? "" : bytes.data());
}

// The string must already have its full length, since writing through the pointer doesn't make it
// grow.
unsigned char* Writable(std::string& bytes) {
    return reinterpret_cast<unsigned char*>(bytes.data());
}

// Insists on exactly two characters, so a digit left alone at the end of the text counts as
// malformed.
std::optional<char> HexByte(std::string_view digits) {
    const std::optional<std::uint64_t> value = digits.size() == 2 ? TryParseHex(digits) : std::nullopt;
    if (!value) return std::nullopt;
    return static_cast<char>(*value);
}

bool IsUnreserved(char character) {
    // "+" and "/" sit at 62 and 63 and so fail the test, as does npos, the largest value of its
    // type.
    return Base64Alphabet.find(character) < 62 || std::string_view("-._~").find(character) != std::string_view::npos;
}

std::string Digest(const EVP_MD* algorithm, std::string_view bytes) {
    std::string digest(EVP_MD_get_size(algorithm), '\0');
    if (!EVP_Digest(Unsigned(bytes), bytes.size(), Writable(digest), nullptr, algorithm, nullptr)) {
        throw NotSupportedError("The digest is not available.");
    }
    return digest;
}

std::string Hmac(const EVP_MD* algorithm, std::string_view key, std::string_view bytes) {
    std::string digest(EVP_MD_get_size(algorithm), '\0');
    if (!HMAC(algorithm, Unsigned(key), static_cast<int>(key.size()), Unsigned(bytes), bytes.size(), Writable(digest),
              nullptr)) {
        throw NotSupportedError("The digest is not available.");
    }
    return digest;
}

}  // namespace

std::string ToHex(std::string_view bytes) {
    constexpr std::string_view Digits = "0123456789abcdef";
    std::string text;
    // Going through unsigned char keeps the indexes in 0 to 15: byte 0xAF gives 10 and 15, "af". A
    // signed char could index below zero.
    for (const unsigned char byte : bytes) text.append({Digits[byte >> 4], Digits[byte & 15]});
    return text;
}

std::optional<std::string> TryFromHex(std::string_view text) {
    std::string bytes;
    for (std::size_t position = 0; position < text.size(); position += 2) {
        const std::optional<char> byte = HexByte(text.substr(position, 2));
        if (!byte) return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

std::string ToBase64(std::string_view bytes) {
    // Four characters for each three bytes begun: 4 bytes give (4 + 2) / 3 * 4 = 8. OpenSSL also
    // writes a closing zero, which falls on the string's own terminator.
    std::string text((bytes.size() + 2) / 3 * 4, '\0');
    EVP_EncodeBlock(Writable(text), Unsigned(bytes), static_cast<int>(bytes.size()));
    return text;
}

std::string ToBase64Url(std::string_view bytes) {
    return ReplaceAll(ReplaceAll(TrimEnd(ToBase64(bytes), "="), "+", "-"), "/", "_");
}

std::optional<std::string> TryFromBase64(std::string_view text) {
    std::string bytes;
    unsigned pending = 0;
    int pendingBits = 0;
    // Padding is accepted only at the end; an "=" further in isn't in the alphabet and fails the
    // decoding.
    for (const char character : TrimEnd(text, "= \t\r\n")) {
        if (character == ' ' || character == '\t' || character == '\r' || character == '\n') continue;
        const std::size_t digit = Base64Alphabet.find(character == '-' ? '+' : character == '_' ? '/' : character);
        if (digit == std::string_view::npos) return std::nullopt;
        // Used bits are never cleared: they move up and out, and the cast to char keeps the low
        // eight. "TQ" gives 19 * 64 + 16 = 1232 in 12 bits; shifted down by 4, that is 77, "M".
        pending = (pending << 6) | static_cast<unsigned>(digit);
        pendingBits += 6;
        if (pendingBits >= 8) {
            pendingBits -= 8;
            bytes += static_cast<char>(pending >> pendingBits);
        }
    }
    // A single character left over from the groups of four holds six bits, too few for a byte. Two
    // or three leave 4 or 2 spare bits, which are dropped.
    if (pendingBits == 6) return std::nullopt;
    return bytes;
}

std::string FromBase64(std::string_view text) {
    if (std::optional<std::string> bytes = TryFromBase64(text)) return std::move(*bytes);
    throw FormatError("The text is not valid Base64.");
}

std::string PercentEncode(std::string_view text) {
    std::string encoded;
    for (const char character : text) {
        if (IsUnreserved(character)) {
            encoded += character;
        } else {
            // Works byte by byte, so "é" in UTF-8 becomes "%C3%A9".
            encoded += fmt::format("%{:02X}", static_cast<unsigned char>(character));
        }
    }
    return encoded;
}

std::string PercentDecode(std::string_view text, bool plusIsSpace) {
    std::string decoded;
    for (std::size_t position = 0; position < text.size(); ++position) {
        const char character = text[position];
        // A "%" at the very end is fine: substr may start at the text's length and gives an empty
        // view, so the sign is copied as it is.
        if (const auto byte = character == '%' ? HexByte(text.substr(position + 1, 2)) : std::nullopt) {
            decoded += *byte;
            position += 2;
        } else {
            decoded += plusIsSpace && character == '+' ? ' ' : character;
        }
    }
    return decoded;
}

std::uint32_t Crc32(std::string_view bytes, std::uint32_t previous) {
    return static_cast<std::uint32_t>(crc32_z(previous, Unsigned(bytes), bytes.size()));
}

std::string Md5(std::string_view bytes) {
    return Digest(EVP_md5(), bytes);
}

std::string Sha1(std::string_view bytes) {
    return Digest(EVP_sha1(), bytes);
}

std::string Sha256(std::string_view bytes) {
    return Digest(EVP_sha256(), bytes);
}

std::string HmacSha1(std::string_view key, std::string_view bytes) {
    return Hmac(EVP_sha1(), key, bytes);
}

std::string HmacSha256(std::string_view key, std::string_view bytes) {
    return Hmac(EVP_sha256(), key, bytes);
}

std::string RandomBytes(std::size_t count) {
    std::string bytes(count, '\0');
    if (RAND_bytes(Writable(bytes), static_cast<int>(count)) != 1) throw Error("The system gave no random bytes.");
    return bytes;
}

std::string Gzip(std::string_view bytes) {
    constexpr int MemoryLevel = 8;
    z_stream stream{.next_in = Unsigned(bytes), .avail_in = static_cast<uInt>(bytes.size())};
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, GzipWindow, MemoryLevel, Z_DEFAULT_STRATEGY);
    // Releases zlib's state on every way out, the throw below included.
    const std::unique_ptr<z_stream, int (*)(z_stream*)> closer(&stream, &deflateEnd);

    // The bound depends on the settings made above, so it is asked for after them. It leaves room
    // to finish in one deflate call, and the resize then cuts off the unused end.
    std::string packed(deflateBound(&stream, bytes.size()), '\0');
    stream.next_out = Writable(packed);
    stream.avail_out = static_cast<uInt>(packed.size());
    if (deflate(&stream, Z_FINISH) != Z_STREAM_END) throw Error("The data could not be compressed.");
    packed.resize(stream.total_out);
    return packed;
}

std::string Gunzip(std::string_view bytes, std::size_t sizeLimit) {
    z_stream stream{.next_in = Unsigned(bytes), .avail_in = static_cast<uInt>(bytes.size())};
    inflateInit2(&stream, GzipOrZlibWindow);
    const std::unique_ptr<z_stream, int (*)(z_stream*)> closer(&stream, &inflateEnd);

    std::string unpacked;
    std::string block(1 << 16, '\0');
    for (int status = Z_OK; status != Z_STREAM_END;) {
        stream.next_out = Writable(block);
        stream.avail_out = static_cast<uInt>(block.size());
        status = inflate(&stream, Z_NO_FLUSH);
        // Input that stops early ends here too: with nothing left to read or write, inflate
        // reports a buffer error, so the loop can't spin. Empty input fails the same way.
        if (status != Z_OK && status != Z_STREAM_END) throw FormatError("The compressed data is damaged.");
        // Checked before the block is appended, so the result never grows past the limit. Exactly
        // `sizeLimit` bytes still pass.
        if (stream.total_out > sizeLimit) throw FormatError("The compressed data is too large.");
        unpacked.append(block, 0, block.size() - stream.avail_out);
    }
    return unpacked;
}

}  // namespace karvex
