#include <algorithm>
#include <any>
#include <memory>

#include "base/format.h"
#include "base/guard.h"
#include "base/json.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "framework/analytics/analytics_wrapper.h"
#include "framework/core/services/service_locator.h"
#include "framework/core/tasks/routine_helper.h"
#include "framework/ui/toasts/toaster.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/analytics/economy_variation.h"
#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/challenges/hitlist/hit_list_service_impl.h"
#include "game/challenges/hitlist/hit_list_toaster.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/connection/metagame_client.h"
#include "game/metagame/core/metagame_initializer.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/remoteconfig/backend_remote_config.h"

namespace karvex::challenges::hitlist {

namespace {

Global<Ref<HitListHeartBeatBehaviour>> heartBeat;

std::vector<const Challenge*> TimeSpentPlayingChallenges(const HitListResponse& list) {
    std::vector<const Challenge*> found;
    for (const auto* set : {&list.DailyChallenges(), &list.WeeklyChallenges()}) {
        for (const Challenge& challenge : *set) {
            if (challenge.type == HitListConstants::TimeSpentPlayingInSecondsMissionName) found.push_back(&challenge);
        }
    }
    return found;
}

}  // namespace

// The model.

HitListModel::HitListModel(metagame::MetagameInitializer& metagameInitializer,
                           remoteconfig::BackendRemoteConfig& backendRemoteConfig)
    : _communication(metagameInitializer.MetagameClient()),
      _status(metagameInitializer.MetagameClient()),
      _backendRemoteConfig(backendRemoteConfig) {
    _backendRemoteConfig.ConfigUpdated.Subscribe(this, &HitListModel::ReadConfig);
    _status.Connected.Subscribe(this, &HitListModel::OnConnected);
    _status.Disconnected.Subscribe(this, &HitListModel::OnDisconnected);
    if (_status.IsConnected()) OnConnected();
    using enum menus::MenusScreen;
    _fallbackToasterBehaviourConfig.ToasterBehaviour = ui::ToasterBehaviour::ScreenBlacklist;
    _fallbackToasterBehaviourConfig.ScreenBlackList = {HUD,
                                                       TimeLimitedEvent,
                                                       MissionFail,
                                                       MissionWon,
                                                       TournamentOver,
                                                       ArenaHUD,
                                                       ArenaOver,
                                                       PvpArena,
                                                       HalloweenLiveEventHUD,
                                                       HalloweenLiveEventEndMatch,
                                                       ChristmasLiveEventHUD,
                                                       ChristmasLiveEventEndMatch,
                                                       LiveEvent};
    _hitListAssetBundleConfig = Ref<bundles::AssetBundleConfig>(
        &_ownedBundleConfig.emplace(std::string(HitListConstants::HIT_LIST_ASSET_BUNDLE_NAME)));
    // The load runs on the App's routine runner; a model made without a running App (tests) loads nothing and every
    // mission takes the fallback behaviour.
    if (app::App::IsValid()) _loadRoutine = app::App::RoutineHelper().StartRoutine(LoadMissionConfigs());
}

HitListModel::~HitListModel() {
    Dispose();
}

void HitListModel::Dispose() {
    // The service disposes the model and the destructor does again: the second time finds nothing left to undo.
    if (_disposed) return;
    _disposed = true;
    _backendRemoteConfig.ConfigUpdated.UnsubscribeAll(this);
    _status.Connected.UnsubscribeAll(this);
    _status.Disconnected.UnsubscribeAll(this);
    _loadRoutine.Stop();
    if (_missionConfigsHandle.AssetObject)
        bundles::AssetBundleSystem::Release(std::exchange(_missionConfigsHandle, {}));
}

bool HitListModel::IsConnected() const {
    return _status.IsConnected();
}

void HitListModel::ReadConfig() {
    _hitListRemoteConfig = hitlist::HitListRemoteConfig::Get();
}

void HitListModel::OnConnected() {
    _hitListHandler = std::make_unique<HitListHandler>(_communication);
    _missionReportHandler = std::make_unique<metagame::MissionReportHandler>(_communication);
    _notifyHeadshotHandler = std::make_unique<metagame::NotifyHeadshotHandler>(_communication);
    ReadConfig();
    OnMetagameStatusChange(true);
}

void HitListModel::OnDisconnected() {
    OnMetagameStatusChange(false);
    _hitListHandler.reset();
    _missionReportHandler.reset();
    _notifyHeadshotHandler.reset();
}

Routine HitListModel::LoadMissionConfigs() {
    _missionConfigsHandle = co_await bundles::AssetBundleSystem::LoadAssetAsyncRoutine(
        {std::string(HitListConstants::MISSION_CONFIG_ASSET_NAME), _hitListAssetBundleConfig, {}, {}},
        ObjectType::Of<HitListMissionConfigs>());
    _hitListMissionConfigs = _missionConfigsHandle.Asset<HitListMissionConfigs>();
}

Routine HitListModel::FetchHitList(std::optional<HitListResponse>& result) {
    result.reset();
    if (!IsConnected() || !_hitListHandler) co_return;
    // The answer may come after the routine that waits for it has been stopped: it is kept apart from its frame.
    struct Answer {
        std::optional<HitListResponse> response;
        bool answered = false;
    };
    const auto answer = std::make_shared<Answer>();
    _hitListHandler->RequestHitList([answer](bool success, const HitListResponse* response) {
        if (success && response) answer->response = *response;
        answer->answered = true;
    });
    co_await Until([answer] { return answer->answered; });
    result = std::move(answer->response);
}

void HitListModel::ReportMissionResult(const std::string& missionType, bool wasSuccessful) {
    if (!IsConnected() || !_missionReportHandler) {
        Log::Warning("Won't report mission result because we're not connected to metagame");
        return;
    }
    _missionReportHandler->ReportMissionResult(missionType, wasSuccessful, {});
}

void HitListModel::NotifyHeadshot(const std::string& missionType) {
    if (!IsConnected() || !_notifyHeadshotHandler) {
        Log::Warning("Won't notify headshot because we're not connected to metagame");
        return;
    }
    _notifyHeadshotHandler->NotifyHeadshot(missionType, {});
}

const HitListMissionConfig* HitListModel::GetChallengeConfigByName(std::string_view name) const {
    return _hitListMissionConfigs ? _hitListMissionConfigs->Find(name) : nullptr;
}

const ui::ToasterBehaviourConfig* HitListModel::GetChallengeToasterConfigByName(std::string_view name) const {
    if (const HitListMissionConfig* config = GetChallengeConfigByName(name)) return &config->toasterBehaviourConfig;
    return &_fallbackToasterBehaviourConfig;
}

// Analytics.

void HitListAnalytics::LogCollectRewardEconomyTransaction(const Challenge& challenge,
                                                          const economy::ClaimableReceipt& receipt) {
    analytics::EconomyAnalytics& economy = analytics::Analytics::Economy();
    economy.StartTransaction();
    economy.Setup("HitList", "CollectedReward", "HitList", true);
    analytics::Parameters parameters{{"id", challenge.id},
                                     {"segmentId", challenge.segmentId},
                                     {"level", challenge.level},
                                     {"rotation", challenge.rotation},
                                     {"type", challenge.type},
                                     {"value", challenge.value},
                                     {"claimableId", challenge.claimableId},
                                     {"reward", receipt.ToAnalyticsFormat().ToJson().Dump(2)}};
    economy.AddVariation(analytics::EconomyVariation::FromClaimableReceipt(receipt));
    economy.AddEconomyTransactionId(parameters);
    economy.EndTransaction();
    _analytics.LogEvent(HitListConstants::AnalyticsCollectReward, parameters);
}

// The service.

HitListService::HitListService(metagame::MetagameInitializer& metagameInitializer, analytics::IAnalytics& analytics,
                               remoteconfig::BackendRemoteConfig& backendRemoteConfig)
    : _model(std::make_unique<HitListModel>(metagameInitializer, backendRemoteConfig)),
      _analytics(analytics),
      _backendRemoteConfig(backendRemoteConfig) {
    _model->OnMetagameStatusChange.Subscribe(this, &HitListService::OnMetagameStatusChange);
    _model->OnMetagameStatusChange.Subscribe(this, [this](bool connected) { OnMetagameStatusChangeEvent(connected); });
    // After the model's, so that it has read the section when this decides.
    _backendRemoteConfig.ConfigUpdated.Subscribe(this, &HitListService::OnConfigChanged);
    if (_model->IsConnected()) SetMainServiceLogic(true, ConfigEnabled());
}

HitListService::~HitListService() {
    Dispose();
}

void HitListService::Dispose() {
    // Also run by the destructor, after any call of its own.
    if (_disposed) return;
    _disposed = true;
    if (_subscribedHandler) _subscribedHandler->OnReceivePushHitListStateEvent.UnsubscribeAll(this);
    _subscribedHandler = nullptr;
    _backendRemoteConfig.ConfigUpdated.UnsubscribeAll(this);
    _model->OnMetagameStatusChange.UnsubscribeAll(this);
    _model->Dispose();
}

bool HitListService::ConfigEnabled() const {
    return _model->HitListRemoteConfig() && _model->HitListRemoteConfig()->Enabled;
}

bool HitListService::IsAvailable() const {
    // A disposed service hears no more connections, configurations or pushes: it answers nothing rather than from
    // what it last heard.
    return !_disposed && _model->IsConnected() && ConfigEnabled();
}

const HitListRemoteConfig* HitListService::HitListRemoteConfig() const {
    return _model->HitListRemoteConfig() ? &*_model->HitListRemoteConfig() : nullptr;
}

int HitListService::HeartBeatInterval() const {
    return _model->HitListRemoteConfig() ? _model->HitListRemoteConfig()->HeartBeat.TimerDelayInSeconds : 10;
}

void HitListService::OnMetagameStatusChange(bool connected) {
    SetMainServiceLogic(connected, ConfigEnabled());
}

void HitListService::OnConfigChanged() {
    SetMainServiceLogic(_model->IsConnected(), ConfigEnabled());
}

void HitListService::SetMainServiceLogic(bool connected, bool enabled) {
    if (connected && enabled) {
        if (_mainLogicIsActive) return;
        if (HitListHandler* handler = _model->Handler()) {
            _subscribedHandler = handler;
            handler->OnReceivePushHitListStateEvent.Subscribe(this, &HitListService::OnReceivePushHitListState);
        }
        // The fetch runs on the App's routine runner; without a running App (tests) the caller asks for the list.
        if (app::App::IsValid()) app::App::RoutineHelper().StartRoutine(RequestHitList({}));
        _mainLogicIsActive = true;
        OnIsReadyChange(IsReady());
        return;
    }
    if (!_mainLogicIsActive) return;
    // The handler of a disconnection is still there: the model drops it after this.
    if (HitListHandler* handler = _model->Handler(); handler && handler == _subscribedHandler)
        handler->OnReceivePushHitListStateEvent.UnsubscribeAll(this);
    _subscribedHandler = nullptr;
    _mainLogicIsActive = false;
    OnIsReadyChange(IsReady());
}

Routine HitListService::RequestHitList(std::function<void(const HitListResponse*)> onResult) {
    const Ref<HitListService> self = this;
    if (!IsAvailable()) {
        if (onResult) onResult(nullptr);
        co_return;
    }
    std::optional<HitListResponse> result;
    co_await _model->FetchHitList(result);
    // The service may have gone with the App while the answer was on its way; there is nothing left to update.
    if (!self) co_return;
    _hitList = std::move(result);
    CheckHeartBeat(HitList());
    OnHitListUpdate(HitList());
    if (onResult) onResult(HitList());
}

Routine HitListService::RequestClaimReward(const Challenge& challenge,
                                           std::function<void(const ApplyClaimResponse*)> onResult) {
    // The status may already say connected while the connection is being announced, before the model has made its
    // handlers: without one there is nothing to send on, and the answer is none, as when unavailable.
    HitListHandler* handler = _model->Handler();
    if (!IsAvailable() || !handler) {
        if (onResult) onResult(nullptr);
        co_return;
    }
    struct Answer {
        std::optional<ApplyClaimResponse> response;
        bool answered = false;
    };
    const auto answer = std::make_shared<Answer>();
    handler->RequestClaimReward(challenge, [answer](bool success, const ApplyClaimResponse& response) {
        if (success) answer->response = response;
        answer->answered = true;
    });
    co_await Until([answer] { return answer->answered; });
    if (onResult) onResult(answer->response ? &*answer->response : nullptr);
}

Routine HitListService::RequestDoHeartBeat(std::function<void(bool)> onResult) {
    // As for a claim: no handler yet, no beat.
    HitListHandler* handler = _model->Handler();
    if (!IsAvailable() || !handler) {
        if (onResult) onResult(false);
        co_return;
    }
    // A heart beat stopped by a pause is still answered later, into state of its own.
    struct Answer {
        bool success = false;
        bool answered = false;
    };
    const auto answer = std::make_shared<Answer>();
    handler->RequestDoHeartBeat([answer](bool ok) {
        answer->success = ok;
        answer->answered = true;
    });
    co_await Until([answer] { return answer->answered; });
    if (onResult) onResult(answer->success);
}

void HitListService::LogCollectRewardEconomyTransaction(const Challenge& challenge,
                                                        const economy::ClaimableReceipt& claimableReceipt) {
    if (IsAvailable()) _analytics.LogCollectRewardEconomyTransaction(challenge, claimableReceipt);
}

std::string HitListService::MissionTypeOf(const campaign::LevelData& level) {
    return ToLower(EnumName(level.LevelType()));
}

void HitListService::ReportMissionResult(campaign::LevelData& levelData, bool wasSuccessful) {
    if (IsAvailable()) _model->ReportMissionResult(MissionTypeOf(levelData), wasSuccessful);
}

void HitListService::NotifyHeadshot(campaign::LevelData& levelData) {
    if (IsAvailable()) _model->NotifyHeadshot(MissionTypeOf(levelData));
}

void HitListService::OnReceivePushHitListState(const HitListResponse& newList) {
    // The service's own event, raised for each push it takes in, rather than a subscription passed on to the handler
    // of the moment: that would end with its connection, and a listener would hear nothing after a reconnection.
    OnReceivePushHitListStateEvent(newList);
    if (!IsAvailable()) return;
    const std::vector<Challenge> progressed = FindProgressedChallenges(HitList(), newList);
    _hitList = newList;
    OnHitListUpdate(HitList());
    DispatchToaster(progressed);
    CheckHeartBeat(HitList());
}

std::vector<Challenge> HitListService::FindProgressedChallenges(const HitListResponse* oldList,
                                                                const HitListResponse& newList) {
    std::vector<Challenge> progressed;
    if (!oldList) return progressed;
    const auto old = HitListExtensions::ToDictionary(oldList);
    const auto fresh = HitListExtensions::ToDictionary(&newList);
    for (const std::string& id : HitListExtensions::OrderedIds(&newList)) {
        const auto was = old.find(id);
        if (was == old.end()) continue;
        const Challenge& now = fresh.at(id);
        // An id repeated in the list is counted once, as the map keeps it: it would otherwise toast twice.
        if (now.ProgressAsFloat > was->second.ProgressAsFloat &&
            std::none_of(progressed.begin(), progressed.end(), [&](const Challenge& c) { return c.id == id; }))
            progressed.push_back(now);
    }
    return progressed;
}

void HitListService::CheckHeartBeat(const HitListResponse* list) {
    // A set keeps its challenges by value, so its list is never absent: one the answer leaves out reads as empty, and
    // the check then goes by the other set's challenges.
    if (!list || !list->hitList || !list->hitList->daily || !list->hitList->weekly) return;
    const auto gathered = TimeSpentPlayingChallenges(*list);
    _timeSpentPlayingMissionIsCompleted =
        std::all_of(gathered.begin(), gathered.end(), [](const Challenge* c) { return c->IsCompleted(); });
    if (_timeSpentPlayingMissionIsCompleted && HitListHeartBeatBehaviour::Instance()) {
        Log::Info("[HitListService:CheckHeartBeat] Stopped HitListHeartBeatBehaviour");
        HitListHeartBeatBehaviour::DestroyInstance();
    } else if (!_timeSpentPlayingMissionIsCompleted && !HitListHeartBeatBehaviour::Instance()) {
        Log::Info("[HitListService:CheckHeartBeat] Started HitListHeartBeatBehaviour");
        HitListHeartBeatBehaviour::CreateInstance();
    }
}

void HitListService::DispatchToaster(const std::vector<Challenge>& progressed) {
    if (!core::ServiceLocator::IsServiceReady<ui::IToasterService>()) return;
    const Ref<ui::IToasterService> toaster = core::ServiceLocator::GetService<ui::IToasterService>();
    for (const Challenge& challenge : progressed) {
        const HitListMissionConfig* config = _model->GetChallengeConfigByName(challenge.type);
        const bool onlyIfCompleted = !config || config->OnlyShowToasterIfCompleted;
        const ui::ToasterBehaviourConfig* behaviour = _model->GetChallengeToasterConfigByName(challenge.type);
        const bool scheduled =
            toaster->IsGameUIScene() || (behaviour && behaviour->ToasterBehaviour != ui::ToasterBehaviour::Instant);
        Log::Info("[HistListService:DispatchToaster()] [" + challenge.id + "] " +
                  Format("{0}, {1}/{2}, ", challenge.type, challenge.ProgressAsFloat, challenge.ValueAsFloat) +
                  Format("Scheduled: {0}, OnlyShowIfCompleted: {1}", scheduled, onlyIfCompleted));
        if (onlyIfCompleted && !challenge.IsCompleted()) continue;
        if (scheduled) {
            // A contract's toast still waiting for its screen would show a progress it has since passed: this one
            // takes its place.
            toaster->ScheduledRemove([&challenge](const ui::IToasterService::ScreenScheduledToaster& waiting) {
                const Challenge* earlier = std::any_cast<Challenge>(&waiting.Args);
                return waiting.Is<HitLisToasterLoader>() && earlier && earlier->id == challenge.id;
            });
            toaster->ScheduledShow<HitLisToasterLoader>(behaviour ? *behaviour : ui::ToasterBehaviourConfig(),
                                                        challenge);
        } else {
            toaster->Show<HitLisToasterLoader>(challenge);
        }
    }
}

// The heart-beat.

KARVEX_COMPONENT(HitListHeartBeatBehaviour);

Ref<HitListHeartBeatBehaviour> HitListHeartBeatBehaviour::Instance() {
    return *heartBeat;
}

Ref<HitListHeartBeatBehaviour> HitListHeartBeatBehaviour::CreateInstance() {
    if (*heartBeat) return *heartBeat;
    SceneObject& object = SceneObject::Create("HitListHeartBeatBehaviour");
    object.KeepAcrossScenes();
    auto& behaviour = object.AddComponent<HitListHeartBeatBehaviour>();
    *heartBeat = &behaviour;
    behaviour._hitListService = core::ServiceLocator::GetService<IHitListService>();
    behaviour.StartBeating();
    return *heartBeat;
}

void HitListHeartBeatBehaviour::DestroyInstance() {
    const Ref<HitListHeartBeatBehaviour> instance = *heartBeat;
    *heartBeat = nullptr;
    if (!instance) return;
    instance->_heartBeatRoutine.Stop();
    Destroy(instance->GetSceneObject());
}

void HitListHeartBeatBehaviour::StartBeating() {
    if (!_hitListService || _heartBeatRoutine || _hitListService->TimeSpentPlayingMissionIsCompleted()) return;
    Log::Info("[HitListHeartBeatBehaviour:StartBeating]");
    _heartBeatRoutine = StartRoutine(HeartBeat());
}

void HitListHeartBeatBehaviour::StopBeating() {
    _heartBeatRoutine.Stop();
}

void HitListHeartBeatBehaviour::CheckBeating() {
    if (_isPaused) {
        StopBeating();
    } else {
        StartBeating();
    }
}

// Each beat is a routine of its own, which starts the next one and ends.
Routine HitListHeartBeatBehaviour::HeartBeat() {
    bool success = false;
    co_await _hitListService->RequestDoHeartBeat([&success](bool ok) { success = ok; });
    Log::Info("[HitListHeartBeatBehaviour:HeartBeat] Success? {0}", success);
    // The service goes with the App, before this object that is kept across scenes: nothing is left to beat for.
    if (!_hitListService || _hitListService->TimeSpentPlayingMissionIsCompleted()) co_return;
    // Counted in real seconds: the server reckons the time played from the beats, and a slowed or stopped game
    // clock (a kill cam, a paused level) would space them out and lose minutes the player spent in the game.
    co_await RealSeconds(static_cast<float>(_hitListService->HeartBeatInterval()));
    if (!_hitListService) co_return;
    Log::Info("[HitListHeartBeatBehaviour:HeartBeat] Loop");
    _heartBeatRoutine = StartRoutine(HeartBeat());
}

void HitListHeartBeatBehaviour::OnApplicationPause(bool paused) {
    _isPaused = paused;
    if (paused) {
        _heartBeatRoutine.Stop();
    } else {
        StartBeating();
    }
}

void HitListHeartBeatBehaviour::OnApplicationFocus(bool focused) {
    OnApplicationPause(!focused);
}

void HitListHeartBeatBehaviour::OnDestroy() {
    _heartBeatRoutine.Stop();
    // Destroyed other than through DestroyInstance (the program ending): the next check makes a fresh one.
    if (Ref<HitListHeartBeatBehaviour>(this) == *heartBeat) *heartBeat = nullptr;
}

}  // namespace karvex::challenges::hitlist
