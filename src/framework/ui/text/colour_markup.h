#pragma once

#include <string>
#include <string_view>

namespace karvex::ui {

/// The widgets' colour tags as the canvas's rich text: "[ffc107]gear[-]" becomes "<color=#ffc107>gear</color>".
std::string ToCanvasColourMarkup(std::string_view text);

}  // namespace karvex::ui
