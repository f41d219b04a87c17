#pragma once

#include <string>
#include <string_view>

namespace karvex::ui::html::HtmlUtils {

/// Whether the lower-case name is that of an element which takes no closing tag.
bool IsSingleTag(std::string_view tagName);

/// Decodes numeric references, then named ones, then those of the four markup characters.
std::string DecodeHtml(std::string_view text);

}  // namespace karvex::ui::html::HtmlUtils
