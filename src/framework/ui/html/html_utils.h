#pragma once

#include <string>
#include <string_view>

namespace karvex::ui::html::HtmlUtils {

/// Whether the lower-case name is that of an element which takes no closing tag.
bool IsSingleTag(std::string_view tagName);

/// Decodes numeric references, then named ones, then those of the four markup characters.
std::string DecodeHtml(std::string_view text);
/// "&#65;", "&#x41;": the character of that code point; nothing for one past the last or a surrogate.
std::string DecodeHtmlCharByCode(std::string_view text);
/// "&Agrave;": the character of a name of at most six letters that the table knows; anything else as written.
std::string DecodeHtmlCharByName(std::string_view text);

}  // namespace karvex::ui::html::HtmlUtils
