#include "framework/net/rest/www_transcoder.h"

#include <algorithm>
#include <optional>

namespace karvex::net {
namespace {

using Transcoder = KarvexWWWTranscoder;

struct Scheme {
    char escape;
    char space;
    std::string_view forbidden;
    std::string_view hexDigits;
};

constexpr Scheme UrlScheme{Transcoder::urlEscapeChar, Transcoder::urlSpace, Transcoder::urlForbidden,
                           Transcoder::lcHexChars};
constexpr Scheme QuotedPrintableScheme{Transcoder::qpEscapeChar, Transcoder::qpSpace, Transcoder::qpForbidden,
                                       Transcoder::ucHexChars};

bool IsPrintable(char c) {
    return c >= ' ' && c <= '~';
}

// Digits of either case are accepted whichever scheme is decoded: 'b' and 'B' both give 11.
std::optional<int> DigitValue(unsigned char c) {
    if (c < 16) {
        return c;
    }
    for (const std::string_view digits : {Transcoder::lcHexChars, Transcoder::ucHexChars}) {
        if (const auto position = digits.find(static_cast<char>(c)); position != std::string_view::npos) {
            return static_cast<int>(position);
        }
    }
    return std::nullopt;
}

std::string Encode(std::string_view text, const Scheme& scheme) {
    std::string encoded;
    encoded.reserve(text.size() * 2);
    for (const char c : text) {
        if (c == ' ') {
            // Bytes of a multi-byte UTF-8 character fall outside the printable range whether char
            // is signed or not, so they are escaped one by one below.
            encoded += scheme.space;
        } else if (!IsPrintable(c) || Transcoder::ByteArrayContains(scheme.forbidden, c)) {
            encoded += scheme.escape;
            encoded += Transcoder::Byte2Hex(static_cast<unsigned char>(c), scheme.hexDigits);
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string Decode(std::string_view text, const Scheme& scheme) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // An escape sign without two characters after it is copied as it stands: "5%" stays "5%",
        // and "%2" stays "%2".
        if (text[i] == scheme.escape && i + 2 < text.size()) {
            decoded += Transcoder::Hex2Byte(text, i + 1);
            // Passes the two digits; the loop's own step passes the escape sign.
            i += 2;
        } else {
            decoded += text[i] == scheme.space ? ' ' : text[i];
        }
    }
    return decoded;
}

}  // namespace

std::string KarvexWWWTranscoder::URLEncode(std::string_view text) {
    return Encode(text, UrlScheme);
}

std::string KarvexWWWTranscoder::URLDecode(std::string_view text) {
    return Decode(text, UrlScheme);
}

std::string KarvexWWWTranscoder::QPEncode(std::string_view text) {
    return Encode(text, QuotedPrintableScheme);
}

std::string KarvexWWWTranscoder::QPDecode(std::string_view text) {
    return Decode(text, QuotedPrintableScheme);
}

bool KarvexWWWTranscoder::SevenBitClean(std::string_view text) {
    return std::ranges::all_of(text, IsPrintable);
}

bool KarvexWWWTranscoder::ByteArrayContains(std::string_view bytes, char b) {
    return bytes.find(b) != std::string_view::npos;
}

std::string KarvexWWWTranscoder::Byte2Hex(unsigned char b, std::string_view hexChars) {
    return {hexChars[b >> 4], hexChars[b & 15]};
}

char KarvexWWWTranscoder::Hex2Byte(std::string_view bytes, std::size_t offset) {
    const auto high = DigitValue(static_cast<unsigned char>(bytes[offset]));
    const auto low = DigitValue(static_cast<unsigned char>(bytes[offset + 1]));
    // For "26" this is 2 * 16 + 6 = 38, the character '&'.
    return high && low ? static_cast<char>(*high * 16 + *low) : '?';
}

}  // namespace karvex::net
