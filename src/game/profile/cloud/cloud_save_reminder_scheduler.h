#pragma once

#include "base/date_time.h"
#include "base/enum.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/campaign/model/level_type.h"
#include "game/support/notification_scheduler.h"

namespace karvex::campaign {
class LevelData;
class RegionData;
}  // namespace karvex::campaign

namespace karvex::profile {

/// Reminds the player of cloud save, five days after the first spec-ops mission.
class CloudSaveReminderScheduler : public Component, public core::ISaveable, public support::INotificationScheduler {
public:
    KARVEX_ENUM(SaveTag, FirstSpecOpsCompletedTime);

    std::vector<support::SimpleNotification> Notifications() const override;

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    void OnStart() override;
    /// The arguments are not read: whichever level was completed, it looks at the first city's first spec-ops mission.
    void CheckSpecOps(const campaign::RegionData* region, campaign::LevelType type, const campaign::LevelData* level);

    /// Unset while it is within a second of the smallest date.
    bool IsTimeSet() const;

    /// UTC; the smallest date until it is recorded.
    DateTime _firstSpecOpsCompletedTime = DateTime::MinValue();
};

}  // namespace karvex::profile
