#pragma once

#include <memory>
#include <string>

#include "framework/ui/html/css_box.h"

namespace karvex::ui::html {

struct VideoSources;

/// A tolerant one-pass scanner of markup: whatever it is given, it makes a tree, still without styles.
namespace HtmlParser {

/// Elements opened below this depth become siblings, so that a tree can always be walked by recursion.
inline constexpr int MaxDepth = 256;

std::unique_ptr<CssBox> ParseDocument(std::string source, CssCanvas canvas, const VideoSources& videos);

}  // namespace HtmlParser
}  // namespace karvex::ui::html
