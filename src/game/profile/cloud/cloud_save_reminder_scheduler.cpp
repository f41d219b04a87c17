#include "game/profile/cloud/cloud_save_reminder_scheduler.h"

#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"

namespace karvex::profile {

namespace {

KARVEX_ENUM(SaveTag, FirstSpecOpsCompletedTime);

constexpr const char* ReminderId = "CloudSaveReminder";

}  // namespace

KARVEX_COMPONENT(CloudSaveReminderScheduler);

void CloudSaveReminderScheduler::OnStart() {
    App::User().Regions().RegionLevelCompleted.Subscribe(this, &CloudSaveReminderScheduler::CheckSpecOps);
    CheckSpecOps();
}

void CloudSaveReminderScheduler::CheckSpecOps() {
    if (_firstSpecOpsCompletedTime || !App::User().Regions()[0].SpecialLevels().IsLevelComplete(0)) return;
    _firstSpecOpsCompletedTime = core::TrustedClock::UtcNow();
}

std::vector<support::SimpleNotification> CloudSaveReminderScheduler::Notifications() const {
    if (!_firstSpecOpsCompletedTime || App::User().HasReceivedFacebookGems) return {};
    return {{.Message = localization::Localization::Get(ReminderId) + " ",
             .FireTime = *_firstSpecOpsCompletedTime + TimeSpan::FromDays(5),
             .AnalyticsId = ReminderId}};
}

core::SaveValue CloudSaveReminderScheduler::Save(const core::SaveDocument&) {
    const DateTime time = _firstSpecOpsCompletedTime.value_or(DateTime::MinValue());
    return core::SaveObject().Set(SaveTag::FirstSpecOpsCompletedTime, time.ToString("O"));
}

void CloudSaveReminderScheduler::Load(const core::SaveValue& value, const core::SaveDocument&) {
    const std::optional<DateTime> time =
        DateTime::TryParseExact(value.AsObject()[SaveTag::FirstSpecOpsCompletedTime].AsString(), "O");
    // Saves hold the smallest date, without a zone, for "not yet". Read as local time it comes back some hours past
    // the smallest date west of UTC, which a test of "within a second of the smallest date" would take for a time,
    // and the reminder would fire at once: any date in the first year is "not yet".
    if (time && time->ToUniversalTime().Year() > 1) _firstSpecOpsCompletedTime = time->ToUniversalTime();
}

}  // namespace karvex::profile
