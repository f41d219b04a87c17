#include "framework/ui/html/html_container.h"

#include <exception>

namespace karvex::ui::html {

std::string HtmlRefreshEventArgs::ToString() const {
    return std::string("Layout: ") + (_layout ? "True" : "False");
}

std::string HtmlRenderErrorEventArgs::ToString() const {
    return "Type: " + std::string(EnumName(_type));
}

void HtmlContainerInt::RequestRefresh(bool layout) const {
    if (!Refresh.HasSubscribers()) return;
    try {
        Refresh(*this, HtmlRefreshEventArgs(layout));
    } catch (...) {
        ReportError(HtmlRenderErrorType::General, "Failed refresh request", std::current_exception());
    }
}

void HtmlContainerInt::ReportError(HtmlRenderErrorType type, const std::string& message,
                                   std::exception_ptr exception) const {
    if (!RenderError.HasSubscribers()) return;
    try {
        RenderError(*this, HtmlRenderErrorEventArgs(type, message, std::move(exception)));
    } catch (...) {
        // There is nobody left to tell.
    }
}

}  // namespace karvex::ui::html
