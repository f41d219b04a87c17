#include "framework/ui/views/widget_download_status.h"

#include "base/format.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"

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
    // "00.00" of the percentage, written the language's way: French puts a comma and a space before the sign.
    return ToPercent(
        ToText(Ratio(availableSize, totalSize) * 100, "00.00", localization::Localization::CurrentCulture()));
}

void WidgetDownloadStatus::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("root", _root);
    fields.Required("progressRoot", _progressRoot);
    fields.Required("progressBar", _progressBar);
    fields.Required("progressLabel", _progressLabel);
    fields.Required("errorRoot", _errorRoot);
    fields.Method("Click", &WidgetDownloadStatus::Click);
}

void WidgetDownloadStatus::Activate() {
    _root->SetActive(true);
    ShowError(false);
}

void WidgetDownloadStatus::ShowProgress(std::int64_t availableSize, std::int64_t totalSize) {
    ShowError(false);
    _progressBar->SetValue(Ratio(availableSize, totalSize));
    _progressLabel->SetText(FormatProgressText(availableSize, totalSize));
}

// A failure shows the error group, whose message is set up in the template: showing only the message, inside a group
// that the progress had hidden, would leave the player nothing to read.
void WidgetDownloadStatus::ShowError(bool failed) {
    _progressRoot->SetActive(!failed);
    _errorRoot->SetActive(failed);
}

}  // namespace karvex::ui
