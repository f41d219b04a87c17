#include "game/profile/cloud/cloud_save_reminder_scheduler.h"

#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/campaign/model/region_data.h"
#include "game/profile/profile.h"

namespace karvex::profile {

namespace {

using SaveTag = CloudSaveReminderScheduler::SaveTag;

constexpr const char* ReminderId = "CloudSaveReminder";

}  // namespace

KARVEX_COMPONENT(CloudSaveReminderScheduler);

void CloudSaveReminderScheduler::OnStart() {
    // Held under the component, so the subscription ends when it is destroyed.
    App::User().Regions().RegionLevelCompleted.Subscribe(
        this, [this](campaign::RegionData& region, campaign::LevelType type, campaign::LevelData& level) {
            CheckSpecOps(&region, type, &level);
        });
    CheckSpecOps(nullptr, {}, nullptr);
}

void CloudSaveReminderScheduler::CheckSpecOps(const campaign::RegionData*, campaign::LevelType,
                                              const campaign::LevelData*) {
    if (IsTimeSet() || !App::User().Regions()[0].SpecialLevels().IsLevelComplete(0)) return;
    _firstSpecOpsCompletedTime = App::DateTime().UtcNow();
}

bool CloudSaveReminderScheduler::IsTimeSet() const {
    return _firstSpecOpsCompletedTime >= DateTime::MinValue() + TimeSpan::FromSeconds(1);
}

std::vector<support::SimpleNotification> CloudSaveReminderScheduler::Notifications() const {
    if (App::User().HasReceivedFacebookGems() || !IsTimeSet()) return {};
    return {{.Message = localization::Localization::Get(ReminderId) + " ",
             .FireTime = _firstSpecOpsCompletedTime + TimeSpan::FromDays(5),
             .AnalyticsId = ReminderId}};
}

core::SaveValue CloudSaveReminderScheduler::Save(const core::SaveDocument&) {
    return core::SaveObject().Set(SaveTag::FirstSpecOpsCompletedTime, _firstSpecOpsCompletedTime.ToString("O"));
}

void CloudSaveReminderScheduler::Load(const core::SaveValue& value, const core::SaveDocument&) {
    const std::optional<DateTime> time =
        DateTime::TryParseExact(value.AsObject()[SaveTag::FirstSpecOpsCompletedTime].AsString(), "O");
    // A save without the date, or with one that does not read, has no reminder due.
    if (!time) return;
    // Saves hold the smallest date, without a zone, for "not yet". Read as local time it comes back some hours past
    // the smallest date west of UTC, which a test of "within a second of the smallest date" would take for a time,
    // and the reminder would fire at once: any date in the first year is "not yet".
    const DateTime utc = time->ToUniversalTime();
    _firstSpecOpsCompletedTime = utc.Year() > 1 ? utc : DateTime::MinValue();
}

}  // namespace karvex::profile
