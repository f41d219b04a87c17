#pragma once

#include <exception>
#include <string>
#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "framework/ui/html/css_data.h"

namespace karvex::ui::html {

class CssBox;

KARVEX_ENUM(HtmlRenderErrorType, General, CssParsing, HtmlParsing, Image, Paint, Layout, KeyboardMouse, Iframe,
            ContextMenu);

/// What a refresh of the tree's host asks for.
class HtmlRefreshEventArgs {
public:
    explicit HtmlRefreshEventArgs(bool layout) : _layout(layout) {}

    /// Whether the refresh needs a new layout.
    bool Layout() const { return _layout; }
    /// "Layout: True".
    std::string ToString() const;

private:
    bool _layout;
};

/// An error of the tree that its host hears of.
class HtmlRenderErrorEventArgs {
public:
    HtmlRenderErrorEventArgs(HtmlRenderErrorType type, std::string message, std::exception_ptr exception)
        : _type(type), _message(std::move(message)), _exception(std::move(exception)) {}

    HtmlRenderErrorType Type() const { return _type; }
    const std::string& Message() const { return _message; }
    /// The error that caused it; none when there was no such error.
    const std::exception_ptr& Exception() const { return _exception; }
    /// "Type: Iframe".
    std::string ToString() const;

private:
    HtmlRenderErrorType _type;
    std::string _message;
    std::exception_ptr _exception;
};

/// A box, and a rule that would apply to it under a pointer.
struct HoverBoxBlock {
    CssBox* cssBox = nullptr;
    CssBlock cssBlock;
};

/// The optional host of a box tree, which hears of its errors and late changes on the tree's own thread.
class HtmlContainerInt {
public:
    Signal<const HtmlContainerInt&, const HtmlRefreshEventArgs&> Refresh;
    Signal<const HtmlContainerInt&, const HtmlRenderErrorEventArgs&> RenderError;

    /// What a fixed box's location is measured against.
    RSize PageSize() const { return _pageSize; }
    void SetPageSize(RSize pageSize) { _pageSize = pageSize; }

    void RequestRefresh(bool layout) const;
    void ReportError(HtmlRenderErrorType type, const std::string& message,
                     std::exception_ptr exception = nullptr) const;

    /// The box and the rule are taken by reference, so neither can be absent and there is nothing to refuse.
    void AddHoverBox(CssBox& box, const CssBlock& block) { _hoverBoxes.push_back({&box, block}); }
    const std::vector<HoverBoxBlock>& HoverBoxes() const { return _hoverBoxes; }

private:
    RSize _pageSize;
    std::vector<HoverBoxBlock> _hoverBoxes;
};

}  // namespace karvex::ui::html
