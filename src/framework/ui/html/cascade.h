#pragma once

#include <functional>

namespace karvex::ui::html {

class CssBox;
class CssData;

/// Styles a tree from the top down. Each source overwrites the one before: the parent; the rules for "*", the tag, the
/// classes and the id; presentational attributes; the "style" attribute.
/// `styled` is called for each box once it and all inside it have their styles, so that a walk can be saved.
/// It takes no medium: rules are always looked up under "all", where the page's orientation rules were filed as well.
void CascadeApplyStyles(CssBox& root, const CssData& cssData, const std::function<void(CssBox&)>& styled = {});

}  // namespace karvex::ui::html
