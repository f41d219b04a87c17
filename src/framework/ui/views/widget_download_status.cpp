#include "framework/ui/views/widget_download_status.h"

#include "base/format.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"

namespace karvex::ui {

KARVEX_COMPONENT(WidgetDownloadStatus);

namespace {

/// A download of nothing is not begun, rather than a bar that is not a number.
float Ratio(std::int64_t availableSize, std::int64_t totalSize) {
    return totalSize == 0 ? 0 : static_cast<float>(availableSize) / static_cast<float>(totalSize);
}

}  // namespace

std::string WidgetDownloadStatus::FormatProgressText(std::int64_t availableSize, std::int64_t totalSize) {
    if (availableSize < 0 || totalSize < 0) return "";
    // The same in every language: two decimals after a point, and the sign right after the number.
    return ToText(Ratio(availableSize, totalSize) * 100, "00.00") + "%";
}

void WidgetDownloadStatus::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("root", _root);
    fields.Required("progressRoot", _progressRoot);
    fields.Required("progressBar", _progressBar);
    fields.Required("progressLabel", _progressLabel);
    fields.Required("errorRoot", _errorRoot);
    fields.Required("errorDownloadLabel", _errorDownloadLabel);
    fields.Method("Click", &WidgetDownloadStatus::Click);
}

void WidgetDownloadStatus::Activate() {
    _root->SetActive(true);
    _progressRoot->SetActive(true);
    _errorRoot->SetActive(false);
}

void WidgetDownloadStatus::ShowProgress(std::int64_t availableSize, std::int64_t totalSize) {
    _progressRoot->SetActive(true);
    _errorRoot->SetActive(false);
    _progressBar->SetValue(Ratio(availableSize, totalSize));
    _progressLabel->SetText(FormatProgressText(availableSize, totalSize));
}

// Only the message's own object is shown: the template puts the message where showing it is enough, here on the
// error group itself.
void WidgetDownloadStatus::ShowFailed() {
    _progressRoot->SetActive(false);
    _errorDownloadLabel->GetSceneObject().SetActive(true);
}

}  // namespace karvex::ui
