#include "framework/net/rest/www_transcoder.h"

#include <algorithm>
#include <optional>

namespace karvex::net {
namespace {

struct Scheme {
    char escape;
    char space;
    std::string_view forbidden;
    std::string_view hexDigits;
};

constexpr Scheme UrlScheme{'%', '+', R"(@&;:<>=?"'/\!#%+$,{}|^[]`)", "0123456789abcdef"};
constexpr Scheme QuotedPrintableScheme{'=', '_', R"(&;=?"'%+_)", "0123456789ABCDEF"};

bool IsPrintable(char c) {
    return c >= ' ' && c <= '~';
}

std::optional<int> DigitValue(unsigned char c) {
    if (c < 16) {
        return c;
    }
    for (const std::string_view digits : {UrlScheme.hexDigits, QuotedPrintableScheme.hexDigits}) {
        if (const auto position = digits.find(static_cast<char>(c)); position != std::string_view::npos) {
            return static_cast<int>(position);
        }
    }
    return std::nullopt;
}

char HexToByte(char highDigit, char lowDigit) {
    const auto high = DigitValue(static_cast<unsigned char>(highDigit));
    const auto low = DigitValue(static_cast<unsigned char>(lowDigit));
    return high && low ? static_cast<char>(*high * 16 + *low) : '?';
}

std::string Encode(std::string_view text, const Scheme& scheme) {
    std::string encoded;
    encoded.reserve(text.size() * 2);
    for (const char c : text) {
        if (c == ' ') {
            encoded += scheme.space;
        } else if (!IsPrintable(c) || scheme.forbidden.find(c) != std::string_view::npos) {
            const auto byte = static_cast<unsigned char>(c);
            encoded += {scheme.escape, scheme.hexDigits[byte >> 4], scheme.hexDigits[byte & 15]};
        } else {
            encoded += c;
        }
    }
    return encoded;
}

std::string Decode(std::string_view text, const Scheme& scheme) {
    std::string decoded;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == scheme.escape && i + 2 < text.size()) {
            decoded += HexToByte(text[i + 1], text[i + 2]);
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

}  // namespace karvex::net
