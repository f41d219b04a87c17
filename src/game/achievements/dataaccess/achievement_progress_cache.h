#pragma once

#include <unordered_map>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/save/saveable.h"
#include "game/achievements/core/achievement_types.h"

namespace karvex::achievements {

class IAchievementProgressCacheReader {
public:
    virtual ~IAchievementProgressCacheReader() = default;

    virtual Signal<StepIdentifier>& ProgressUpdate() = 0;
    virtual Signal<StepIdentifier>& StatusUpdate() = 0;
    virtual float GetProgress(StepIdentifier stepId, float defaultProgress) const = 0;
    virtual StepStatus GetStatus(StepIdentifier stepId, StepStatus defaultStatus) const = 0;
    /// In the order in which they were first written.
    virtual std::vector<StepIdentifier> CachedSteps() const = 0;
};

class IAchievementProgressCacheWriter {
public:
    virtual ~IAchievementProgressCacheWriter() = default;

    virtual void SetProgress(StepIdentifier stepId, float newProgress) = 0;
    virtual void SetStatus(StepIdentifier stepId, StepStatus newStepStatus) = 0;
};

/// What the progress cache holds of one step.
struct StepState {
    StepStatus Status = StepStatus::AwaitingStart;
    float Progress = 0;
};

/// The status and progress of every step known so far: where the server's answers and the device's own progress meet.
/// Saved with the game under "AchievementCache".
class AchievementProgressCache final : public Tracked,
                                       public IAchievementProgressCacheReader,
                                       public IAchievementProgressCacheWriter,
                                       public core::ISaveable {
public:
    Signal<StepIdentifier>& ProgressUpdate() override { return _progressUpdate; }
    Signal<StepIdentifier>& StatusUpdate() override { return _statusUpdate; }
    float GetProgress(StepIdentifier stepId, float defaultProgress) const override;
    StepStatus GetStatus(StepIdentifier stepId, StepStatus defaultStatus) const override;
    std::vector<StepIdentifier> CachedSteps() const override { return _order; }

    /// Raises ProgressUpdate always, also for the same value.
    void SetProgress(StepIdentifier stepId, float newProgress) override;
    /// Raises StatusUpdate only for a change.
    void SetStatus(StepIdentifier stepId, StepStatus newStepStatus) override;

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    StepState& Entry(StepIdentifier stepId, StepStatus initialStatus);

    Signal<StepIdentifier> _progressUpdate;
    Signal<StepIdentifier> _statusUpdate;
    std::unordered_map<StepIdentifier, StepState> _cache;
    /// A hash map keeps no order: this is the order in which entries were added, which CachedSteps answers and a save
    /// numbers its elements by.
    std::vector<StepIdentifier> _order;
};

/// The saved form of the progress cache: "Size", then "CacheElement0"... each {"AchievementId", "StepNumber",
/// "StepState", "Progress"}. It writes and reads the cache's entries as a list of (step, state) in the cache's order,
/// which stands for the map.
struct AchievementProgressCacheSerializer {
    KARVEX_ENUM(SaveTag, Size = 0, CacheElement = 1, AchievementId = 2, StepState = 3, StepNumber = 4, Progress = 5);

    static std::string St(SaveTag tag) { return EnumName(tag); }
    static core::SaveObject Save(const std::vector<std::pair<StepIdentifier, StepState>>& cache);
    /// Reads only the elements that are there, whatever "Size" claims.
    static std::vector<std::pair<StepIdentifier, StepState>> Load(const core::SaveValue& value);
};

}  // namespace karvex::achievements
