#include "game/leaderboards/scoped/name_markup.h"

#include <cctype>

#include "framework/localization/localization_support.h"

namespace karvex::leaderboards {
namespace {

bool IsHex(std::string_view text) {
    for (const char digit : text) {
        if (!std::isxdigit(static_cast<unsigned char>(digit))) return false;
    }
    return true;
}

/// The rich-text tag of a toolkit code that starts at `at`, and the code's length; none for any other text.
std::pair<std::string, std::size_t> CodeAt(std::string_view name, std::size_t at) {
    const std::size_t close = name.find(']', at);
    if (close == std::string_view::npos) return {};
    const std::string_view code = name.substr(at + 1, close - at - 1);
    const std::size_t length = close - at + 1;
    if (code == "b" || code == "/b" || code == "i" || code == "/i") return {"<" + std::string(code) + ">", length};
    if (code == "-") return {"</color>", length};
    if (code.size() == 6 && IsHex(code)) return {"<color=#" + std::string(code) + ">", length};
    if (code.size() == 8 && IsHex(code)) {
        // At least half opaque, so that a name cannot make itself invisible.
        const bool faint = std::stoi(std::string(code.substr(6)), nullptr, 16) < 0x80;
        return {"<color=#" + std::string(code.substr(0, 6)) + (faint ? "80" : std::string(code.substr(6))) + ">",
                length};
    }
    return {};
}

}  // namespace

std::string NameToRichText(std::string_view written) {
    // Shaped before the codes become tags, which the shaping keeps in their places as it does the language files'.
    const std::string shown = localization::NameForDisplay(written);
    const std::string_view name = shown;
    std::string text;
    for (std::size_t at = 0; at < name.size();) {
        const char letter = name[at];
        if (letter == '[') {
            if (const auto [tag, length] = CodeAt(name, at); length > 0) {
                text += tag;
                at += length;
                continue;
            }
            text += "\xEF\xBC\xBB";  // fullwidth left square bracket
        } else if (letter == '<') {
            text += "\xE2\x80\xB9";  // single left-pointing angle quotation mark
        } else if (letter == '>') {
            text += "\xE2\x80\xBA";  // single right-pointing angle quotation mark
        } else {
            text += letter;
        }
        ++at;
    }
    return text;
}

std::string StripStyleCodes(std::string_view name) {
    std::string text;
    for (std::size_t at = 0; at < name.size();) {
        if (name[at] == '[') {
            if (const std::size_t length = CodeAt(name, at).second; length > 0) {
                at += length;
                continue;
            }
        }
        text += name[at++];
    }
    return text;
}

}  // namespace karvex::leaderboards
