#include "engine/http/url.h"

#include <arpa/inet.h>
#include <curl/curl.h>

#include <charconv>
#include <memory>

namespace karvex {
namespace {

std::string UrlPiece(CURLU* url, CURLUPart piece, unsigned flags = 0) {
    char* text = nullptr;
    if (curl_url_get(url, piece, &text, flags) != CURLUE_OK) {
        return {};
    }
    std::string result = text;
    curl_free(text);
    return result;
}

bool IsUnreserved(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("-._~").find(c) != std::string_view::npos;
}

std::optional<char> ReadEscapedByte(std::string_view digits) {
    unsigned char byte = 0;
    const char* end = digits.data() + digits.size();
    if (digits.size() != 2 || std::from_chars(digits.data(), end, byte, 16).ptr != end) {
        return std::nullopt;
    }
    return static_cast<char>(byte);
}

}  // namespace

std::optional<Url> Url::Parse(const std::string& text) {
    const std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> handle(curl_url(), curl_url_cleanup);
    if (curl_url_set(handle.get(), CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) != CURLUE_OK) {
        return std::nullopt;
    }
    Url url;
    url.scheme = UrlPiece(handle.get(), CURLUPART_SCHEME);
    url.userName = UrlPiece(handle.get(), CURLUPART_USER, CURLU_URLDECODE);
    url.password = UrlPiece(handle.get(), CURLUPART_PASSWORD, CURLU_URLDECODE);
    url.host = UrlPiece(handle.get(), CURLUPART_HOST);
    url.path = UrlPiece(handle.get(), CURLUPART_PATH);
    url.query = UrlPiece(handle.get(), CURLUPART_QUERY);
    const std::string port = UrlPiece(handle.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    std::from_chars(port.data(), port.data() + port.size(), url.port);
    return url;
}

std::string EscapeUrlComponent(std::string_view text) {
    constexpr std::string_view digits = "0123456789ABCDEF";
    std::string escaped;
    for (const char c : text) {
        if (IsUnreserved(c)) {
            escaped += c;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            escaped += {'%', digits[byte >> 4], digits[byte & 15]};
        }
    }
    return escaped;
}

std::string UnescapeUrlComponent(std::string_view text) {
    std::string plain;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = text[i] == '%' ? ReadEscapedByte(text.substr(i + 1, 2)) : std::nullopt;
        plain += byte.value_or(text[i]);
        i += byte ? 2 : 0;
    }
    return plain;
}

bool IsLoopbackHost(std::string_view host) {
    if (host == "localhost" || host == "::1" || host == "[::1]") {
        return true;
    }
    in_addr address{};
    return inet_pton(AF_INET, std::string(host).c_str(), &address) == 1 && ntohl(address.s_addr) >> 24 == 127;
}

}  // namespace karvex
