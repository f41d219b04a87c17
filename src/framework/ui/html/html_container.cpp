#include "framework/ui/html/html_container.h"

#include <exception>

namespace karvex::ui::html {

void HtmlContainerInt::RequestRefresh(bool layout) const {
    try {
        if (Refresh) Refresh(layout);
    } catch (const std::exception&) {
        ReportError(HtmlRenderErrorType::General, "Failed refresh request");
    }
}

void HtmlContainerInt::ReportError(HtmlRenderErrorType type, const std::string& message) const {
    try {
        if (RenderError) RenderError(type, message);
    } catch (const std::exception&) {
        // There is nobody left to tell.
    }
}

}  // namespace karvex::ui::html
