#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/tracked.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "game/bundles/remote/asset_bundle_system.h"
#include "game/challenges/hit_list_service.h"
#include "game/challenges/hitlist/hit_list_constants.h"
#include "game/challenges/hitlist/hit_list_handler.h"

namespace karvex::analytics {
class IAnalytics;
}
namespace karvex::metagame {
class IMetagameCommunication;
class IMetagameStatus;
class MetagameInitializer;
class MissionReportHandler;
class NotifyHeadshotHandler;
}  // namespace karvex::metagame
namespace karvex::remoteconfig {
class BackendRemoteConfig;
}

namespace karvex::challenges::hitlist {

/// The service's link to the game server: its three handlers while connected, the section "hit-list" and the
/// designers' mission configurations. It sends through the metagame initializer's game-server client and follows its
/// connection.
class HitListModel : public Tracked {
public:
    HitListModel(metagame::MetagameInitializer& metagameInitializer,
                 remoteconfig::BackendRemoteConfig& backendRemoteConfig);
    ~HitListModel() override;

    /// Raised on connection after the handlers exist, and on disconnection before they go.
    Signal<bool> OnMetagameStatusChange;

    bool IsConnected() const;
    const std::optional<hitlist::HitListRemoteConfig>& HitListRemoteConfig() const { return _hitListRemoteConfig; }
    HitListHandler* Handler() const { return _hitListHandler.get(); }

    /// Null without connection or on failure.
    Routine FetchHitList(std::optional<HitListResponse>& result);
    void ReportMissionResult(const std::string& missionType, bool wasSuccessful);
    void NotifyHeadshot(const std::string& missionType);

    /// Null while the asset is not loaded or has no such entry.
    const HitListMissionConfig* GetChallengeConfigByName(std::string_view name) const;
    const ui::ToasterBehaviourConfig* GetChallengeToasterConfigByName(std::string_view name) const;
    void Dispose();

private:
    void OnConnected();
    void OnDisconnected();
    void ReadConfig();
    Routine LoadMissionConfigs();

    metagame::IMetagameCommunication& _communication;
    metagame::IMetagameStatus& _status;
    remoteconfig::BackendRemoteConfig& _backendRemoteConfig;
    std::optional<hitlist::HitListRemoteConfig> _hitListRemoteConfig;
    std::unique_ptr<HitListHandler> _hitListHandler;
    std::unique_ptr<metagame::MissionReportHandler> _missionReportHandler;
    std::unique_ptr<metagame::NotifyHeadshotHandler> _notifyHeadshotHandler;
    std::optional<bundles::AssetBundleConfig> _ownedBundleConfig;
    Ref<bundles::AssetBundleConfig> _hitListAssetBundleConfig;
    bundles::AssetHandler _missionConfigsHandle;
    Ref<HitListMissionConfigs> _hitListMissionConfigs;
    ui::ToasterBehaviourConfig _fallbackToasterBehaviourConfig;
    RoutineHandle _loadRoutine;
    bool _disposed = false;
};

/// Writes the analytics of a collected reward.
class HitListAnalytics {
public:
    explicit HitListAnalytics(analytics::IAnalytics& analytics) : _analytics(analytics) {}

    void LogCollectRewardEconomyTransaction(const Challenge& challenge, const economy::ClaimableReceipt& receipt);

private:
    analytics::IAnalytics& _analytics;
};

/// The hit list's only contact with the game server and the keeper of the current list. It fetches the list when it
/// becomes available, takes each pushed state, reports missions and headshots, claims rewards, keeps a heart-beat
/// going while a time-spent-playing challenge is unfinished and has a toast shown for each challenge that progressed.
class HitListService final : public Tracked, public IHitListService {
public:
    HitListService(metagame::MetagameInitializer& metagameInitializer, analytics::IAnalytics& analytics,
                   remoteconfig::BackendRemoteConfig& backendRemoteConfig);
    ~HitListService() override;

    bool IsReady() const override { return IsAvailable() && _hitList.has_value(); }
    bool IsAvailable() const override;
    const HitListResponse* HitList() const override { return _hitList ? &*_hitList : nullptr; }
    const hitlist::HitListRemoteConfig* HitListRemoteConfig() const override;
    int HeartBeatInterval() const override;
    bool TimeSpentPlayingMissionIsCompleted() const override { return _timeSpentPlayingMissionIsCompleted; }

    Routine RequestHitList(std::function<void(const HitListResponse*)> onResult) override;
    Routine RequestClaimReward(const Challenge& challenge,
                               std::function<void(const ApplyClaimResponse*)> onResult) override;
    Routine RequestDoHeartBeat(std::function<void(bool)> onResult) override;
    void LogCollectRewardEconomyTransaction(const Challenge& challenge,
                                            const economy::ClaimableReceipt& claimableReceipt) override;
    void ReportMissionResult(campaign::LevelData& levelData, bool wasSuccessful) override;
    void NotifyHeadshot(campaign::LevelData& levelData) override;
    /// Removes the push subscription and the model's subscriptions. Only the destructor calls it: the service lives
    /// for the whole run.
    void Dispose();

    /// Those whose progress grew, in the new list's order; none without an old list.
    static std::vector<Challenge> FindProgressedChallenges(const HitListResponse* oldList,
                                                           const HitListResponse& newList);

private:
    /// "worldtour" for a level of type WorldTour.
    static std::string MissionTypeOf(const campaign::LevelData& level);
    void SetMainServiceLogic(bool connected, bool enabled);
    void OnMetagameStatusChange(bool connected);
    void OnConfigChanged();
    void OnReceivePushHitListState(const HitListResponse& newList);
    void CheckHeartBeat(const HitListResponse* list);
    void DispatchToaster(const std::vector<Challenge>& progressed);
    bool ConfigEnabled() const;

    std::unique_ptr<HitListModel> _model;
    HitListAnalytics _analytics;
    remoteconfig::BackendRemoteConfig& _backendRemoteConfig;
    std::optional<HitListResponse> _hitList;
    bool _timeSpentPlayingMissionIsCompleted = false;
    bool _mainLogicIsActive = false;
    bool _disposed = false;
    // The handler whose pushes the list follows; empty while offline or with the list switched off.
    HitListHandler* _subscribedHandler = nullptr;
};

/// Beats for the time-spent-playing challenge: one request, then a wait of the service's interval, again and again,
/// paused while the application is.
class HitListHeartBeatBehaviour : public Component {
public:
    /// Null when there is none.
    static Ref<HitListHeartBeatBehaviour> Instance();
    static Ref<HitListHeartBeatBehaviour> CreateInstance();
    static void DestroyInstance();

    void StartBeating();
    /// Stops the beat; only `CheckBeating` calls it.
    void StopBeating();
    /// Starts or stops the beat by the pause state. Nothing in the game calls it: the beat starts as the behaviour is
    /// made, and the application's pause and focus callbacks stop and restart it.
    void CheckBeating();

private:
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnDestroy() override;
    Routine HeartBeat();

    Ref<IHitListService> _hitListService;
    RoutineHandle _heartBeatRoutine;
    bool _isPaused = false;
};

}  // namespace karvex::challenges::hitlist
