#include "game/subscriptions/popup/time_gate_display.h"

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/profile/profile.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(TimeGateDisplay);

void TimeGateDisplay::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_timeSpan", _timeSpan);
    fields("_usePlayingTime", _usePlayingTime);
    fields("_remainingTimeObject", _remainingTimeObject);
    fields("_remainingTimeLabel", _remainingTimeLabel);
}

karvex::TimeSpan TimeGateDisplay::PassedTime() const {
    // Without a running game there is no profile to count from; nothing has passed.
    if (!App::IsValid()) return {};
    const profile::Profile& user = App::User();
    if (_usePlayingTime) return user.TotalPlayingTime();
    return App::DateTime().UtcNow() - user.CreationDateTime();
}

// Run when the display comes on as well as every frame, so that its first frame already shows the gate's state.
void TimeGateDisplay::Refresh() {
    // Without a running game (a menu built on its own) the display is left as authored.
    if (!App::IsValid()) return;
    const karvex::TimeSpan passed = PassedTime();
    const karvex::TimeSpan span = TimeSpan();
    if (_remainingTimeObject) _remainingTimeObject->SetActive(passed < span);
    if (_remainingTimeLabel) {
        // Once the gate is open the label says no time is left, rather than a span below zero.
        _remainingTimeLabel->SetText(
            ui::WidgetUtils::FormatTimeSpanShorter(passed < span ? span - passed : karvex::TimeSpan()));
    }
}

}  // namespace karvex::subscriptions
