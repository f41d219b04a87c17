/*
 * Combines a server answer, false until one arrives, with a local region rule. UpdateAvailability
 * asks the handler, and OnFeatureFlagResult stores the reply.
 */
#include "game/achievements/core/feature_flag.h"
#include "base/guard.h"

#include "game/achievements/dataaccess/achievements_handler.h"

namespace karvex::achievements {

AchievementsFeatureFlag::AchievementsFeatureFlag(IAchievementsHandler& handler,
                                                 std::unique_ptr<const core::IRuntimeInfo> runtimeInfo,
                                                 const IPlayerRegionProgress& regionProgress)
    : _runtimeInfo(std::move(runtimeInfo)), _regionProgress(regionProgress), _handler(handler) {}

bool AchievementsFeatureFlag::Enabled() const {
    // Under compliance a top region of 1 gives false and 2 gives true; otherwise the region is not
    // asked.
    return _remotelyEnabled && (!_runtimeInfo->IsChineseCompliant() || _regionProgress.TopRegion() > 1);
}

void AchievementsFeatureFlag::UpdateAvailability() {
    _handler.CheckFeatureFlag(Guard(this, [this](bool isAvailable) { OnFeatureFlagResult(isAvailable); }));
}

void AchievementsFeatureFlag::OnFeatureFlagResult(bool isAvailable) {
    _remotelyEnabled = isAvailable;
    // Raised after the store, so handlers calling Enabled() read the new answer; an unchanged
    // answer raises it too.
    _availabilityChanged();
}

}  // namespace karvex::achievements
