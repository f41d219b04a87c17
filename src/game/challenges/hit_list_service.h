#pragma once

namespace karvex::campaign {
class LevelData;
}

namespace karvex::challenges {

/// Hears how each mission ends, when one is registered with the service locator.
// TODO(challenges): implement and register it.
class IHitListService {
public:
    virtual ~IHitListService() = default;
    virtual void ReportMissionResult(campaign::LevelData& level, bool completedSuccessfully) = 0;
    /// A fatal headshot counted in that level.
    virtual void NotifyHeadshot(campaign::LevelData& level) { (void)level; }
};

}  // namespace karvex::challenges
