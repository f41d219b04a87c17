/*
 * Declares the sources a step takes its progress or status from, each holding a last known value
 * and a signal that announces a new one. A caller subscribes to the signal, calls the request
 * method and reads the value in its handler; reading alone computes nothing. Cache-backed
 * providers also refresh by themselves, while local ones wait for a request. Raw figures come in
 * through small interfaces such as ITotalsProvider, and a LerpProgressDecorator scales counts to
 * the range 0 to 1.
 */
#pragma once

#include <functional>
#include <memory>

#include "base/signal.h"
#include "base/tracked.h"
#include "game/achievements/core/achievement_types.h"
#include "game/achievements/core/status_decorators.h"
#include "game/achievements/core/step_providers.h"

namespace karvex::level {
class LevelController;
}

namespace karvex::profilehub {
// A forward declaration is enough, as the class is only held by shared_ptr, which takes its
// deleter where the object is created.
class PlayerMetrics;
}

namespace karvex::achievements {

class IAchievementProgressCacheReader;

/// Mirrors a step's cached progress.
class CacheProgressProvider final : public Tracked, public IStepProgressProvider {
public:
    // Subscribes to `cacheReader` and keeps a reference to it, so the reader must outlive the
    // provider.
    CacheProgressProvider(IAchievementProgressCacheReader& cacheReader, StepIdentifier stepId);
    ~CacheProgressProvider() override;

    float NormalizedProgress() const override { return _normalizedProgress; }
    Signal<>& ProgressAvailable() override { return _progressAvailable; }
    // Raises ProgressAvailable before it returns, so subscribe first.
    void RequestProgress() override { FetchProgressFromCache(); }

private:
    void OnProgressUpdate(StepIdentifier id);
    void FetchProgressFromCache();

    Signal<> _progressAvailable;
    IAchievementProgressCacheReader& _stepsCacheReader;
    StepIdentifier _stepId;
    float _normalizedProgress = 0;
};

/// Mirrors a step's cached status; a cached AwaitingStart is never reported.
class CacheStatusProvider final : public Tracked, public IStepStatusProvider {
public:
    CacheStatusProvider(IAchievementProgressCacheReader& cacheReader, StepIdentifier stepId);
    ~CacheStatusProvider() override;

    StepStatus Status() const override { return _status; }
    Signal<>& StatusAvailable() override { return _statusAvailable; }
    // Raises StatusAvailable within the call, or not at all while the step is AwaitingStart; a
    // caller must not count on an answer.
    void RequestStatus() override { FetchStatusFromCache(); }

private:
    void OnStatusUpdate(StepIdentifier id);
    void FetchStatusFromCache();

    Signal<> _statusAvailable;
    IAchievementProgressCacheReader& _stepsCacheReader;
    StepIdentifier _stepId;
    // Also the fallback when the cache has no status for the step.
    StepStatus _status = StepStatus::AwaitingStart;
};

// Keeps the averaging in RegionProgressProvider apart from how a region's completion is found.
class IRegionCompletionReport {
public:
    virtual ~IRegionCompletionReport() = default;

    /// The share of the region's missions and special operations completed; 0 past the player's regions.
    virtual float GetRegionProgress(int region) const = 0;
};

/// Reads the player's regions.
class RegionCompletionReporter final : public IRegionCompletionReport {
public:
    float GetRegionProgress(int region) const override;
};

/// The mean completion of the regions from `minRegion` up to but not including `maxRegion`.
class RegionProgressProvider final : public ILocalStepProgressProvider {
public:
    RegionProgressProvider(int minRegion, int maxRegion,
                           std::shared_ptr<const IRegionCompletionReport> regionCompletionReport);

    float NormalizedProgress() const override { return _normalizedProgress; }
    // Replaces the value without raising ProgressAvailable; the next RequestProgress overwrites
    // it.
    void SetNormalizedProgress(float progress) override { _normalizedProgress = progress; }
    Signal<>& ProgressAvailable() override { return _progressAvailable; }
    void RequestProgress() override;

private:
    void UpdateProgress();

    float _normalizedProgress = 0;
    Signal<> _progressAvailable;
    int _minRegion;
    int _maxRegion;
    // Shared and const: several steps can use one report, and a provider only reads it.
    std::shared_ptr<const IRegionCompletionReport> _regionCompletion;
};

// A plain count without a target. The provider that holds it asks again at each request and turns
// the count into progress.
class ITotalsProvider {
public:
    virtual ~ITotalsProvider() = default;

    virtual int GetTotal() const = 0;
};

/// The primary missions of unlocked regions that have ever been failed.
class TotalFailedPrimaries final : public ITotalsProvider {
public:
    // Walks the regions on each call and stores nothing, so the result follows the profile.
    int GetTotal() const override;
};

/// 1 as soon as one primary mission has been failed.
class FailedPrimaryMissionProgressProvider final : public ILocalStepProgressProvider {
public:
    explicit FailedPrimaryMissionProgressProvider(std::shared_ptr<const ITotalsProvider> failedPrimaries)
        : _failedPrimaries(std::move(failedPrimaries)) {}

    float NormalizedProgress() const override { return _normalizedProgress; }
    void SetNormalizedProgress(float progress) override { _normalizedProgress = progress; }
    Signal<>& ProgressAvailable() override { return _progressAvailable; }
    void RequestProgress() override;

private:
    Signal<> _progressAvailable;
    std::shared_ptr<const ITotalsProvider> _failedPrimaries;
    float _normalizedProgress = 0;
};

/// The longest run of missed shots in special operations since the game started; only a hit ends a run.
class ConsecutiveMissedShotsInSpecialOperations final : public Tracked, public ITotalsProvider {
public:
    // Starts listening for levels at once; shots in a level created earlier are not counted.
    ConsecutiveMissedShotsInSpecialOperations();
    ~ConsecutiveMissedShotsInSpecialOperations() override;

    // Leaves out the run in progress until a hit or the end of the level records it.
    int GetTotal() const override { return _maxConsecutiveShotsMissed; }

private:
    void LevelInstantiated(level::LevelController& level);
    void LevelDestroyed(level::LevelController& level);
    void OnShotMiss() { ++_currentConsecutiveShotsMissed; }
    void ShotHit();
    // Raises the maximum to the current run if that is longer; it never lowers it and leaves the
    // current run as it is.
    void CurrentOrMax();

    // Carried from one special operation to the next, as the end of a level does not reset it.
    int _currentConsecutiveShotsMissed = 0;
    int _maxConsecutiveShotsMissed = 0;
};

// Scales the longest run of misses with the decorator's bounds. The count comes from a shared
// object because it must keep listening to levels between requests.
class SpecialOpsMissedConsecutiveShots final : public ILocalStepProgressProvider {
public:
    SpecialOpsMissedConsecutiveShots(
        std::shared_ptr<const ITotalsProvider> maxConsecutiveMissedShotsInSpecialOperations,
        LerpProgressDecorator totalShotDecorator)
        : _maxConsecutiveMissedShotsInSpecialOperations(std::move(maxConsecutiveMissedShotsInSpecialOperations)),
          _totalShotDecorator(totalShotDecorator) {}

    float NormalizedProgress() const override { return _normalizedProgress; }
    void SetNormalizedProgress(float progress) override { _normalizedProgress = progress; }
    Signal<>& ProgressAvailable() override { return _progressAvailable; }
    void RequestProgress() override;

private:
    Signal<> _progressAvailable;
    std::shared_ptr<const ITotalsProvider> _maxConsecutiveMissedShotsInSpecialOperations;
    LerpProgressDecorator _totalShotDecorator;
    float _normalizedProgress = 0;
};

/// PvP fatal headshots and local headshots together, once both have answered.
class TotalHeadshotsProgressProvider final : public Tracked, public ILocalStepProgressProvider {
public:
    /// The metrics are shared by the three steps of the achievement.
    TotalHeadshotsProgressProvider(std::shared_ptr<profilehub::PlayerMetrics> metrics,
                                   LerpProgressDecorator headshotsCountDecorator)
        : _metrics(std::move(metrics)), _headshotsCountDecorator(headshotsCountDecorator) {}

    float NormalizedProgress() const override { return _normalizedProgress; }
    // The value set here stands until both counts of a request have arrived, not just until
    // RequestProgress is called.
    void SetNormalizedProgress(float progress) override { _normalizedProgress = progress; }
    Signal<>& ProgressAvailable() override { return _progressAvailable; }
    void RequestProgress() override;

private:
    void OnReceivedPvpHeadshots(int count);
    void OnReceivedSinglePlayerHeadshots(int count);
    // Called after each answer; does nothing until both flags are set.
    void TryCalculateProgress();
    void ResetReceivedFlags();

    Signal<> _progressAvailable;
    float _normalizedProgress = 0;
    // A flag beside each count is needed because 0 is a valid answer and cannot mean that none has
    // come.
    bool _receivedPvpHeadshots = false;
    int _pvpHeadshots = 0;
    bool _receivedSinglePlayerHeadshots = false;
    int _singlePlayerHeadshots = 0;
    std::shared_ptr<profilehub::PlayerMetrics> _metrics;
    LerpProgressDecorator _headshotsCountDecorator;
};

}  // namespace karvex::achievements
