#pragma once

#include "base/ref.h"
#include "base/tracked.h"
#include "framework/core/logging/tag_logger.h"

namespace karvex::level {
class LevelController;
}

namespace karvex::profile {

/// Tells the game server how far the campaign has come, each time the mission it was made for is won.
class SinglePlayerProgressSyncer : public Tracked {
public:
    /// Reports only when asked: it follows no mission.
    SinglePlayerProgressSyncer() = default;
    explicit SinglePlayerProgressSyncer(level::LevelController& levelController);
    virtual ~SinglePlayerProgressSyncer() = default;

    void ReportProgress() const;
    /// Stops listening to the mission, if it is still there.
    virtual void Dispose();

private:
    void LevelControllerOnWin() const { ReportProgress(); }

    Ref<level::LevelController> _levelController;
    core::TagLogger _logger{"progress-sync"};
};

}  // namespace karvex::profile
