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

std::unique_ptr<CssBox> ParseDocument(std::string source, CssCanvas canvas, const VideoSources& videos);

}  // namespace HtmlParser

/// Helpers of the tree that the markup pass builds.
namespace DomUtils {

/// The box that stays open when an element named `tagName` closes while `box` is the innermost open one: the parent of
/// the nearest of `box` and its ancestors (`root` being its parent) with that lower-case name, or, when none has
/// it, `root` itself, so that a closing tag that matches nothing closes the innermost element.
const CssBox* FindParent(const CssBox* root, std::string_view tagName, const CssBox* box);

}  // namespace DomUtils
}  // namespace karvex::ui::html
