#pragma once

#include <memory>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/app/runtime_info.h"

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
    /// The compliance switch is read from `runtimeInfo` at each question.
    AchievementsFeatureFlag(IAchievementsHandler& handler, std::unique_ptr<const core::IRuntimeInfo> runtimeInfo,
                            const IPlayerRegionProgress& regionProgress);

    Signal<>& AvailabilityChanged() override { return _availabilityChanged; }
    bool Enabled() const override;
    /// Asks the server.
    void UpdateAvailability() override;

private:
    void OnFeatureFlagResult(bool isAvailable);

    Signal<> _availabilityChanged;
    std::unique_ptr<const core::IRuntimeInfo> _runtimeInfo;
    const IPlayerRegionProgress& _regionProgress;
    IAchievementsHandler& _handler;
    bool _remotelyEnabled = false;
};

}  // namespace karvex::achievements
