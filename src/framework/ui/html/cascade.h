#pragma once

namespace karvex::ui::html {

class CssBox;
class CssData;

/// Styles a tree from the top down. Each source overwrites the one before: the parent; the rules for "*", the tag, the
/// classes and the id; presentational attributes; the "style" attribute.
void CascadeApplyStyles(CssBox& root, const CssData& cssData);

}  // namespace karvex::ui::html
