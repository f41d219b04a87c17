#pragma once

#include <functional>
#include <optional>

#include "base/signal.h"
#include "engine/routines/routine.h"

namespace karvex::campaign {
class LevelData;
}
namespace karvex::economy {
struct ClaimableReceipt;
}
namespace karvex::challenges::hitlist {
struct ApplyClaimResponse;
struct Challenge;
struct HitListRemoteConfig;
struct HitListResponse;
}  // namespace karvex::challenges::hitlist

namespace karvex::challenges {

/// The hit list: the current list of daily and weekly challenges, kept in step with the game server while it is
/// connected and the section "hit-list" switches it on. Found through the service locator; otherwise every request
/// answers nothing at once, and reports are dropped.
class IHitListService {
public:
    virtual ~IHitListService() = default;

    virtual bool IsReady() const = 0;
    virtual bool IsAvailable() const = 0;
    /// Null until the first fetch answers, and after a failed one.
    virtual const hitlist::HitListResponse* HitList() const = 0;
    /// Null before the first connection.
    virtual const hitlist::HitListRemoteConfig* HitListRemoteConfig() const = 0;
    virtual int HeartBeatInterval() const = 0;
    virtual bool TimeSpentPlayingMissionIsCompleted() const = 0;

    /// Each list that the server pushes, already corrected.
    Signal<const hitlist::HitListResponse&> OnReceivePushHitListStateEvent;
    /// Each new list, null after a failed fetch.
    Signal<const hitlist::HitListResponse*> OnHitListUpdate;
    Signal<bool> OnMetagameStatusChangeEvent;
    Signal<bool> OnIsReadyChange;

    /// `onResult` may be empty; it is given the list, or null.
    virtual Routine RequestHitList(std::function<void(const hitlist::HitListResponse*)> onResult) = 0;
    /// The answer on success, null otherwise.
    virtual Routine RequestClaimReward(const hitlist::Challenge& challenge,
                                       std::function<void(const hitlist::ApplyClaimResponse*)> onResult) = 0;
    virtual Routine RequestDoHeartBeat(std::function<void(bool)> onResult) = 0;
    virtual void LogCollectRewardEconomyTransaction(const hitlist::Challenge& challenge,
                                                    const economy::ClaimableReceipt& claimableReceipt) = 0;
    virtual void ReportMissionResult(campaign::LevelData& levelData, bool wasSuccessful) = 0;
    /// A fatal headshot counted in that level.
    virtual void NotifyHeadshot(campaign::LevelData& levelData) = 0;
};

}  // namespace karvex::challenges
