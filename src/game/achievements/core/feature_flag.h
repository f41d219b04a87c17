#pragma once

#include "base/signal.h"
#include "base/tracked.h"

namespace karvex::achievements {

class IAchievementsHandler;

/// How far the campaign has come, for the flag's compliance rule.
class IPlayerRegionProgress {
public:
    virtual ~IPlayerRegionProgress() = default;

    /// The tier of the player's top region, from 1.
    virtual int TopRegion() const = 0;
};

/// Whether achievements are on: the server says so, and under China compliance only past the first region.
class IAchievementsFeatureFlag {
public:
    virtual ~IAchievementsFeatureFlag() = default;

    /// Raised when Enabled() may have changed.
    virtual Signal<>& AvailabilityChanged() = 0;
    virtual bool Enabled() const = 0;
    virtual void UpdateAvailability() = 0;
};

class AchievementsFeatureFlag final : public Tracked, public IAchievementsFeatureFlag {
public:
    /// `isChineseCompliant` reads the edition's switch at each question.
    AchievementsFeatureFlag(IAchievementsHandler& handler, bool (*isChineseCompliant)(),
                            const IPlayerRegionProgress& regionProgress);

    Signal<>& AvailabilityChanged() override { return _availabilityChanged; }
    bool Enabled() const override;
    /// Asks the server.
    void UpdateAvailability() override;

private:
    void OnFeatureFlagResult(bool isAvailable);

    Signal<> _availabilityChanged;
    bool (*_isChineseCompliant)();
    const IPlayerRegionProgress& _regionProgress;
    IAchievementsHandler& _handler;
    bool _remotelyEnabled = false;
};

}  // namespace karvex::achievements
