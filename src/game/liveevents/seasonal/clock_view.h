#pragma once

#include <string>

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::liveevents::seasonal {

/// An event's clock: the time left beside its icon, and a line that says what the time is until.
class LiveEventClockView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetTimeText(const std::string& formattedTimeString);
    void SetDescriptionText(const std::string& description);

private:
    Ref<Label> _time;
    /// The squad wars' preview clock has no description line and no frame, so setting the description checks.
    Ref<Label> _descriptionLabel;
    Ref<Image> _icon;
    Ref<Image> _frame;
};

}  // namespace karvex::liveevents::seasonal
