#pragma once

#include <string>
#include <string_view>

namespace karvex::net {

/// Encodes and decodes bytes for web forms ("a+b%26c") and in a quoted-printable form ("a_b=26c").
class KarvexWWWTranscoder {
public:
    static std::string URLEncode(std::string_view text);
    static std::string URLDecode(std::string_view text);
    static std::string QPEncode(std::string_view text);
    static std::string QPDecode(std::string_view text);
    /// Whether every byte is printable ASCII.
    static bool SevenBitClean(std::string_view text);
};

}  // namespace karvex::net
