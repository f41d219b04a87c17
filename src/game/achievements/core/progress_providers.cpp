/*
 * Works out step progress from the progress cache, the player's regions, missed shots and headshot
 * counts. The cache providers copy a value and refresh it on the cache's signals, while the local
 * ones compute only when RequestProgress is called. Results are stored before the signal is
 * raised, so a handler can read the new value straight from the provider. Region, failure and
 * missed-shot requests finish within the call; headshots wait for two separate answers.
 */
#include "game/achievements/core/progress_providers.h"
#include "base/guard.h"

#include <algorithm>

#include "game/achievements/dataaccess/achievement_progress_cache.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/profilehub/statistics/metric_requests.h"
#include "game/profilehub/statistics/player_metrics.h"

namespace karvex::achievements {

float LerpProgressDecorator::Decorate(int value) const {
    // Equal bounds would divide by zero, so they give 0 whatever the value.
    if (_max == _min) return 0;
    // The casts keep the fraction that integer division would drop. With bounds 10 and 50, a value
    // of 30 gives 0.5, 5 gives -0.125 and is raised to 0, and 60 gives 1.25 and is cut to 1.
    const float progress = static_cast<float>(value - _min) / static_cast<float>(_max - _min);
    return progress < 0 ? 0 : std::min(progress, 1.0f);
}

CacheProgressProvider::CacheProgressProvider(IAchievementProgressCacheReader& cacheReader, StepIdentifier stepId)
    : _stepsCacheReader(cacheReader), _stepId(stepId) {
    _stepsCacheReader.ProgressUpdate().Subscribe(this, &CacheProgressProvider::OnProgressUpdate);
    // Read directly rather than through FetchProgressFromCache: nobody can have subscribed to this
    // provider yet, so there is no one to signal.
    _normalizedProgress = _stepsCacheReader.GetProgress(_stepId, 0);
}

CacheProgressProvider::~CacheProgressProvider() {
    _stepsCacheReader.ProgressUpdate().UnsubscribeAll(this);
}

void CacheProgressProvider::OnProgressUpdate(StepIdentifier id) {
    // The cache has one signal for all steps, so updates of other steps are filtered out here.
    if (id == _stepId) FetchProgressFromCache();
}

void CacheProgressProvider::FetchProgressFromCache() {
    // A step without cached progress reads as 0. The signal follows even when the value is the
    // same as before.
    _normalizedProgress = _stepsCacheReader.GetProgress(_stepId, 0);
    _progressAvailable();
}

CacheStatusProvider::CacheStatusProvider(IAchievementProgressCacheReader& cacheReader, StepIdentifier stepId)
    : _stepsCacheReader(cacheReader), _stepId(stepId) {
    _stepsCacheReader.StatusUpdate().Subscribe(this, &CacheStatusProvider::OnStatusUpdate);
    _status = _stepsCacheReader.GetStatus(_stepId, StepStatus::AwaitingStart);
}

CacheStatusProvider::~CacheStatusProvider() {
    _stepsCacheReader.StatusUpdate().UnsubscribeAll(this);
}

void CacheStatusProvider::OnStatusUpdate(StepIdentifier id) {
    if (id == _stepId) FetchStatusFromCache();
}

void CacheStatusProvider::FetchStatusFromCache() {
    _status = _stepsCacheReader.GetStatus(_stepId, StepStatus::AwaitingStart);
    // _status is overwritten in any case; only the signal is held back. A step that falls back to
    // AwaitingStart therefore changes Status() without notice.
    if (_status != StepStatus::AwaitingStart) _statusAvailable();
}

namespace {

int CountCompletedLevels(const campaign::LevelList& levels) {
    int completed = 0;
    for (const auto& level : levels) {
        if (level->IsCompleted()) ++completed;
    }
    return completed;
}

int CountFailedPrimariesInRegion(const campaign::RegionData& region) {
    int failed = 0;
    for (const auto& level : region.NormalLevels()) {
        // Counts levels, not attempts: a mission failed five times adds 1.
        if (level->NumberOfFails() > 0) ++failed;
    }
    return failed;
}

}  // namespace

float RegionCompletionReporter::GetRegionProgress(int region) const {
    const profile::RegionList& regions = app::App::User().Regions();
    // A region the list does not have counts as not done; a negative index is no region either.
    if (region < 0 || region >= regions.Count()) return 0;
    // A special operation counts as much as a mission.
    const campaign::RegionData& data = regions[region];
    // Both lists are pooled before dividing, so levels weigh the same: 8 of 10 missions and 1 of 2
    // special operations give 9 / 12 = 0.75, not the mean of 0.8 and 0.5.
    const int completed = CountCompletedLevels(data.NormalLevels()) + CountCompletedLevels(data.SpecialLevels());
    const int total = data.NormalLevels().Count() + data.SpecialLevels().Count();
    // A region without levels counts as not done rather than as a progress that is not a number.
    return total == 0 ? 0 : static_cast<float>(completed) / static_cast<float>(total);
}

RegionProgressProvider::RegionProgressProvider(int minRegion, int maxRegion,
                                               std::shared_ptr<const IRegionCompletionReport> regionCompletionReport)
    : _minRegion(minRegion), _maxRegion(maxRegion), _regionCompletion(std::move(regionCompletionReport)) {}

void RegionProgressProvider::RequestProgress() {
    UpdateProgress();
    _progressAvailable();
}

// For bounds 1 and 4 it reads regions 1, 2 and 3; completions of 1, 0.5 and 0 give 1.5 / 3 = 0.5.
// A region the player's list lacks adds 0 but still counts in the divisor. maxRegion must be above
// minRegion, since their difference is that divisor.
void RegionProgressProvider::UpdateProgress() {
    float sum = 0;
    for (int region = _minRegion; region < _maxRegion; ++region) sum += _regionCompletion->GetRegionProgress(region);
    _normalizedProgress = sum / static_cast<float>(_maxRegion - _minRegion);
}

int TotalFailedPrimaries::GetTotal() const {
    int total = 0;
    for (const auto& region : app::App::User().Regions()) {
        // Failures in a locked region are left out until it is unlocked.
        if (region->IsUnlocked()) total += CountFailedPrimariesInRegion(*region);
    }
    return total;
}

void FailedPrimaryMissionProgressProvider::RequestProgress() {
    // Capped at 1, so no failures give 0 and one or seven both give 1.
    _normalizedProgress = static_cast<float>(std::min(_failedPrimaries->GetTotal(), 1));
    _progressAvailable();
}

ConsecutiveMissedShotsInSpecialOperations::ConsecutiveMissedShotsInSpecialOperations() {
    // These signals belong to the LevelController class, not to one level, so this object hears of
    // levels created after it, and its destructor must unsubscribe.
    level::LevelController::LevelControllerInstantiated().Subscribe(
        this, &ConsecutiveMissedShotsInSpecialOperations::LevelInstantiated);
    level::LevelController::LevelControllerWillBeDestroyed().Subscribe(
        this, &ConsecutiveMissedShotsInSpecialOperations::LevelDestroyed);
}

ConsecutiveMissedShotsInSpecialOperations::~ConsecutiveMissedShotsInSpecialOperations() {
    level::LevelController::LevelControllerInstantiated().UnsubscribeAll(this);
    level::LevelController::LevelControllerWillBeDestroyed().UnsubscribeAll(this);
}

void ConsecutiveMissedShotsInSpecialOperations::LevelInstantiated(level::LevelController& level) {
    const Ref<campaign::LevelData> data = level.LevelData();
    // A level started without its level data (a test scene) is no special operation.
    if (!data || data->LevelType() != campaign::LevelType::Special) return;
    // Shots are followed only in special operations; in other levels misses do not count and hits
    // do not end a run.
    level.ShotMissed.Subscribe(this, &ConsecutiveMissedShotsInSpecialOperations::OnShotMiss);
    level.ShotHit.Subscribe(this, &ConsecutiveMissedShotsInSpecialOperations::ShotHit);
}

void ConsecutiveMissedShotsInSpecialOperations::LevelDestroyed(level::LevelController& level) {
    level.ShotMissed.UnsubscribeAll(this);
    level.ShotHit.UnsubscribeAll(this);
    // Records a run still open when the level ends. The current count is kept: 4 misses here, then
    // 2 misses and a hit in the next special operation, make a run of 6.
    CurrentOrMax();
}

void ConsecutiveMissedShotsInSpecialOperations::ShotHit() {
    // The run must be recorded before the reset, or its length would be lost.
    CurrentOrMax();
    _currentConsecutiveShotsMissed = 0;
}

void ConsecutiveMissedShotsInSpecialOperations::CurrentOrMax() {
    _maxConsecutiveShotsMissed = std::max(_maxConsecutiveShotsMissed, _currentConsecutiveShotsMissed);
}

void SpecialOpsMissedConsecutiveShots::RequestProgress() {
    // The maximum moves only on a hit or at a level's end, so a run still going on is not yet
    // included.
    _normalizedProgress = _totalShotDecorator.Decorate(_maxConsecutiveMissedShotsInSpecialOperations->GetTotal());
    _progressAvailable();
}

void TotalHeadshotsProgressProvider::RequestProgress() {
    // The server's half waits for a connection and may come after the step that owns this provider is gone.
    _metrics->Get({std::make_shared<profilehub::PvpFatalHeadshotsRequest>(
                       Guard(this, [this](int count) { OnReceivedPvpHeadshots(count); })),
                   std::make_shared<profilehub::TotalHeadShotsRequest>(
                       Guard(this, [this](int count) { OnReceivedSinglePlayerHeadshots(count); }))});
}

void TotalHeadshotsProgressProvider::OnReceivedPvpHeadshots(int count) {
    // Only stored until the other count is in; the two may arrive in either order.
    _pvpHeadshots = count;
    _receivedPvpHeadshots = true;
    TryCalculateProgress();
}

void TotalHeadshotsProgressProvider::OnReceivedSinglePlayerHeadshots(int count) {
    _singlePlayerHeadshots = count;
    _receivedSinglePlayerHeadshots = true;
    TryCalculateProgress();
}

void TotalHeadshotsProgressProvider::TryCalculateProgress() {
    if (!_receivedPvpHeadshots || !_receivedSinglePlayerHeadshots) return;
    // Cleared before the signal, so a handler that requests progress again starts a new round, and
    // that round waits for both counts afresh.
    ResetReceivedFlags();
    // The counts are added before scaling: 30 and 70 with bounds 0 and 200 give 0.5.
    _normalizedProgress = _headshotsCountDecorator.Decorate(_pvpHeadshots + _singlePlayerHeadshots);
    _progressAvailable();
}

void TotalHeadshotsProgressProvider::ResetReceivedFlags() {
    _receivedPvpHeadshots = false;
    _receivedSinglePlayerHeadshots = false;
}

}  // namespace karvex::achievements
