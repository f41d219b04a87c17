/*
 * Fills the event clock's labels, where only the time label must be present in the template.
 */
#include "game/liveevents/seasonal/clock_view.h"

#include "base/fields.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

namespace karvex::liveevents::seasonal {

KARVEX_COMPONENT(LiveEventClockView);

void LiveEventClockView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("time", _time);
    fields("descriptionLabel", _descriptionLabel);
    fields("icon", _icon);
    fields("frame", _frame);
}

// Needs no check, since Describe requires the label; the description may be missing, and its text
// is then dropped.
void LiveEventClockView::SetTimeText(const std::string& formattedTimeString) {
    _time->SetText(formattedTimeString);
}

void LiveEventClockView::SetDescriptionText(const std::string& description) {
    if (_descriptionLabel) _descriptionLabel->SetText(description);
}

}  // namespace karvex::liveevents::seasonal
