#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "framework/ui/html/css_box.h"

namespace karvex::ui::html {

struct VideoSources;

/// A tolerant one-pass scanner of markup: whatever it is given, it makes a tree, still without styles.
namespace HtmlParser {

/// Elements opened below this depth become siblings, so that a tree can always be walked by recursion.
inline constexpr int MaxDepth = 256;

/// With `styleSheets`, also lists the texts of the "style" elements in the order of the page, which saves a walk.
std::unique_ptr<CssBox> ParseDocument(std::string source, CssCanvas canvas, const VideoSources& videos,
                                      std::vector<std::string_view>* styleSheets = nullptr);

}  // namespace HtmlParser
}  // namespace karvex::ui::html
