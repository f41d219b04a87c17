#include "game/achievements/core/feature_flag.h"
#include "base/guard.h"

#include "game/achievements/dataaccess/achievements_handler.h"

namespace karvex::achievements {

AchievementsFeatureFlag::AchievementsFeatureFlag(IAchievementsHandler& handler, bool (*isChineseCompliant)(),
                                                 const IPlayerRegionProgress& regionProgress)
    : _isChineseCompliant(isChineseCompliant), _regionProgress(regionProgress), _handler(handler) {}

bool AchievementsFeatureFlag::Enabled() const {
    return _remotelyEnabled && (!_isChineseCompliant() || _regionProgress.TopRegion() > 1);
}

void AchievementsFeatureFlag::UpdateAvailability() {
    _handler.CheckFeatureFlag(Guard(this, [this](bool isAvailable) { OnFeatureFlagResult(isAvailable); }));
}

void AchievementsFeatureFlag::OnFeatureFlagResult(bool isAvailable) {
    _remotelyEnabled = isAvailable;
    _availabilityChanged();
}

}  // namespace karvex::achievements
