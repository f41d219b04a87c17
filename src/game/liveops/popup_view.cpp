/*
 * Splits a link followed in a popup into scheme, path and arguments, and judges the result by its
 * scheme and path. FromLink cuts the text at its separators and hands the query to ArgsOf. The two
 * Messaging checks work on the message it returns, so they compare a path that is already decoded.
 */
#include "game/liveops/popup_view.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/http/url.h"

namespace karvex::liveops {
namespace {

/// Form-URL decoding: "%" and two hex digits give that byte, "+" a space.
std::string Decode(std::string_view text) {
    if (text.find_first_of("%+") == std::string_view::npos) return std::string(text);
    // Plus signs are replaced first; after unescaping, a literal plus written as "%2B" would turn
    // into a space too. "a%2Bb+c" becomes "a+b c".
    return UnescapeUrlComponent(ReplaceAll(text, "+", " "));
}

}  // namespace

WebViewMessage WebViewMessage::FromLink(std::string_view link) {
    std::vector<std::string> pieces = Split(link, "://");
    WebViewMessage message;
    if (pieces.size() < 2) return message;
    message.Scheme = pieces[0];
    std::string rest;
    for (std::size_t i = 1; i < pieces.size(); ++i) rest += pieces[i];
    const std::vector<std::string> parts = Split(rest, "?");
    std::string path = parts[0];
    while (!path.empty() && path.back() == '/') path.pop_back();
    message.Path = Decode(path);
    if (parts.size() >= 2) message.Args = ArgsOf(parts[1]);
    return message;
}

OrderedMap<std::string, std::string> WebViewMessage::ArgsOf(std::string_view query) {
    OrderedMap<std::string, std::string> args;
    if (query.empty()) return args;
    for (const std::string& pair : Split(query, "&")) {
        const std::vector<std::string> keyValue = Split(pair, "=");
        if (keyValue.size() < 2) continue;
        const std::string key = Decode(keyValue[0]);
        const std::string value = Decode(keyValue[1]);
        // The lookup uses the decoded key, so two spellings of one key are joined: "ab=1&a%62=2"
        // gives ab = "1,2".
        if (const auto found = args.find(key); found != args.end()) {
            found->second += "," + value;
        } else {
            args[key] = value;
        }
    }
    return args;
}

bool Messaging::IsValidMessage(const WebViewMessage& message) {
    // A link without "://" is refused here, since FromLink leaves its path empty.
    if (message.Path.empty()) return false;
    if (message.Scheme == "popuptool") return true;
    return std::ranges::find(GameSchemes, message.Scheme) != std::end(GameSchemes);
}

bool Messaging::IsCloseMessage(const WebViewMessage& message) {
    return message.Scheme == "popuptool" && (message.Path == "quit" || message.Path == "close");
}

}  // namespace karvex::liveops
