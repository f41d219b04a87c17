#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace karvex::net {

/// Encodes and decodes bytes for web forms ("a+b%26c") and in a quoted-printable form ("a_b=26c").
/// Texts are taken as their UTF-8 bytes, and a string holds the byte forms as well, so one function serves both.
class KarvexWWWTranscoder {
public:
    static constexpr std::string_view ucHexChars = "0123456789ABCDEF";
    static constexpr std::string_view lcHexChars = "0123456789abcdef";
    static constexpr char urlEscapeChar = '%';
    static constexpr char urlSpace = '+';
    static constexpr std::string_view urlForbidden = R"(@&;:<>=?"'/\!#%+$,{}|^[]`)";
    static constexpr char qpEscapeChar = '=';
    static constexpr char qpSpace = '_';
    static constexpr std::string_view qpForbidden = R"(&;=?"'%+_)";

    static std::string URLEncode(std::string_view text);
    static std::string URLDecode(std::string_view text);
    static std::string QPEncode(std::string_view text);
    static std::string QPDecode(std::string_view text);
    /// Whether every byte is printable ASCII.
    static bool SevenBitClean(std::string_view text);

    static bool ByteArrayContains(std::string_view bytes, char b);
    /// Two digits, the high half first.
    static std::string Byte2Hex(unsigned char b, std::string_view hexChars);
    /// The two digits at `offset` as one byte; '?' when either is not a digit. A raw value 0 to 15 counts as that
    /// digit.
    static char Hex2Byte(std::string_view bytes, std::size_t offset);
};

}  // namespace karvex::net
