#pragma once

#include <functional>
#include <string>
#include <vector>

#include "framework/ui/html/css_data.h"

namespace karvex::ui::html {

class CssBox;

enum class HtmlRenderErrorType {
    General,
    CssParsing,
    HtmlParsing,
    Image,
    Paint,
    Layout,
    KeyboardMouse,
    Iframe,
    ContextMenu
};

/// A box, and a rule that would apply to it under a pointer.
struct HoverBoxBlock {
    CssBox* cssBox = nullptr;
    CssBlock cssBlock;
};

/// The optional host of a box tree, which hears of its errors and late changes on the tree's own thread.
class HtmlContainerInt {
public:
    std::function<void(bool layout)> Refresh;
    std::function<void(HtmlRenderErrorType type, const std::string& message)> RenderError;
    RSize pageSize;

    void RequestRefresh(bool layout) const;
    void ReportError(HtmlRenderErrorType type, const std::string& message) const;

    void AddHoverBox(CssBox& box, const CssBlock& block) { _hoverBoxes.push_back({&box, block}); }
    const std::vector<HoverBoxBlock>& HoverBoxes() const { return _hoverBoxes; }

private:
    std::vector<HoverBoxBlock> _hoverBoxes;
};

}  // namespace karvex::ui::html
