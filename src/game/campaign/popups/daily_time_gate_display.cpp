/*
 * Switches the waiting-time object and rewrites its label on every update, from the daily
 * mission's current state. Both fields are optional and handled separately, so a scene may bind
 * either one alone.
 */
#include "game/campaign/popups/daily_time_gate_display.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/daily/daily_mission.h"

namespace karvex::campaign {

KARVEX_COMPONENT(DailyTimeGateDisplay);

void DailyTimeGateDisplay::Describe(Fields& fields) {
    fields("_remainingTimeObject", _remainingTimeObject);
    fields("_remainingTimeLabel", _remainingTimeLabel);
}

void DailyTimeGateDisplay::OnUpdate() {
    // On the last frames of a shutdown the application, and with it the daily mission, has already gone.
    if (!App::IsValid()) return;
    DailyMission& daily = App::DailyMission();
    if (_remainingTimeObject) _remainingTimeObject->SetActive(!daily.CanPlayDailyMission());
    if (_remainingTimeLabel) {
        // The time left is shown only while the clock is validated; otherwise the offline text
        // takes its place, even if the mission is done.
        _remainingTimeLabel->SetText(App::DateTime().Validated() ? daily.FormatedTimeLeft()
                                                                 : localization::Localization::Get("OfflineTopBar"));
    }
}

}  // namespace karvex::campaign
