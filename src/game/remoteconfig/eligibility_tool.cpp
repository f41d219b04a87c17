#include "game/remoteconfig/eligibility_tool.h"

#include <fmt/core.h>

#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/settings.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/sdk/monitoring.h"
#include "framework/analytics/analytics_module.h"
#include "framework/analytics/catalog/purchases/paidcontent/content_impression.pb.h"
#include "framework/analytics/catalog_maps.h"
#include "framework/core/app/player_profile.h"
#include "framework/core/logging/debuglytics.h"
#include "framework/core/logging/logger.h"
#include "framework/core/time/app_date_time.h"
#include "framework/ui/popups/popups_manager.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/liveops/native_view_controller.h"
#include "game/liveops/popup_tool.h"
#include "game/liveops/web_view_controller.h"
#include "game/offers/special/special_offer_dependencies_holder.h"
#include "game/offers/special/special_offer_retriever.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/remoteconfig/personal_offers_rewards_service.h"
#include "game/remoteconfig/popup_tool_offer_executor.h"

namespace karvex::liveops {

using remoteconfig::CriteriaField;

void EligibilityToolRemoteConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("apiToken", apiToken);
    fields("rules", rules);
}

EligibilityToolRemoteConfig EligibilityToolRemoteConfigPayload::Convert() const {
    EligibilityToolRemoteConfig config;
    config.Enabled = enabled;
    config.ApiToken = apiToken;
    config.Rules = rules;
    return config;
}

remoteconfig::RCConfig EligibilityToolRemoteConfig::GetRCConfig() const {
    remoteconfig::RCConfig config;
    config.enabled = Enabled;
    config.apiToken = ApiToken;
    config.rules = Rules;
    return config;
}

bool EligibilityToolRemoteConfig::IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const {
    const auto* other = As<EligibilityToolRemoteConfig>(otherRemoteConfig);
    return !other || IsDifferent(GetRCConfig(), other->GetRCConfig());
}

bool EligibilityToolRemoteConfig::IsDifferent(const remoteconfig::RCConfig& one, const remoteconfig::RCConfig& other) {
    if (one.enabled != other.enabled || one.apiToken != other.apiToken || !one.rules || !other.rules) return true;
    if (one.rules->size() != other.rules->size()) return true;
    auto theirs = other.rules->begin();
    for (const auto& [id, rule] : *one.rules) {
        if (id != theirs->first || rule.enabled != theirs->second.enabled) return true;
        ++theirs;
    }
    return false;
}

namespace {

/// The top region's number, and its top level of that type plus every level of that type in the regions before it.
/// A profile without a top region, or one whose top region's number is no position in its list, counts no level of
/// its own: a field read for a criterion must not fail the code that logged the event.
double LevelNumber(campaign::LevelType type) {
    const profile::RegionList& regions = App::User().Regions();
    const Ref<campaign::RegionData> top = regions.Top();
    if (!top) return 0;
    const int topNumber = top->Number();
    int levels = 0;
    for (const auto& region : regions) {
        if (region->Number() < topNumber) levels += (*region)[type].Count();
    }
    if (topNumber >= 0 && topNumber < regions.Count()) {
        const Ref<campaign::LevelData> level = regions[topNumber][type].Top();
        if (level) levels += level->Number();
    }
    return levels;
}

}  // namespace

std::optional<CriteriaField> EligibilityToolFieldFetcher::Fetch(std::string_view description) {
    if (description == "User.Region") {
        // As for the levels, a profile without a top region reads as 0 rather than failing the criterion.
        const Ref<campaign::RegionData> top = App::User().Regions().Top();
        return CriteriaField(static_cast<double>(top ? top->Number() : 0));
    }
    if (description == "User.NormalLevel") return CriteriaField(LevelNumber(campaign::LevelType::Normal));
    if (description == "User.SpecialLevel") return CriteriaField(LevelNumber(campaign::LevelType::Special));
    if (description == "User.HardCurrency") return CriteriaField(static_cast<double>(App::User().HardCurrency()));
    if (description == "User.HasValidOffer")
        return CriteriaField(App::SpecialOfferDependenciesHolder().OfferRetriever().HasValidOffer());
    if (description == "User.TimeSinceLastEligibilityToolOffer") {
        const TimeSpan since = core::AppDateTime::UtcNow() - _manager->LastEligibilityToolOfferDateTime;
        return CriteriaField(static_cast<double>(static_cast<std::int64_t>(since.TotalSeconds())));
    }
    return std::nullopt;
}

void EligibilityToolExecutor::ExecuteLiveOpsAction(const std::string& type, const std::string& payload,
                                                   std::int32_t actionId) {
    Log::Debug("EligibilityToolExecutor.ExecuteLiveOpsAction: type {0}, payload {1}, actionId {2}", type, payload,
               actionId);
    // The module hands an action without a type over as an empty one.
    if (type.empty()) {
        core::Debuglytics::LogMessage("EligibilityToolExecutor.ExecuteLiveOpsAction",
                                      fmt::format("Type is null, actionId: {0}", actionId));
    } else if (type == UnlockPVP) {
        ExecuteUnlockPVP();
    }
}

void EligibilityToolExecutor::ExecutePopupAction(const PopupAction& action) {
    std::string metadata;
    for (const auto& [key, value] : action.Metadata) metadata += (metadata.empty() ? "" : ", ") + key + ": " + value;
    Log::Debug("ExecutePopupAction - action.Name:  " + action.Name);
    Log::Debug("ExecutePopupAction - action.Metadata:  {" + metadata + "}");
}

namespace {

Global<Signal<>> popupToolDismissed;

}  // namespace

EligibilityToolManager::EligibilityToolManager() = default;
EligibilityToolManager::~EligibilityToolManager() = default;

Signal<>& EligibilityToolManager::PopupToolDismissed() {
    return *popupToolDismissed;
}

const std::vector<liveops::NamedFont>& EligibilityToolManager::BuiltinFonts() {
    // Without a "default" entry, a page whose font the game lacks fails to load rather than showing in another.
    static const std::vector<liveops::NamedFont> fonts{
        {"roboto", "Roboto"}, {"roboto condensed", "Roboto Condensed"}, {"sans-serif", "Roboto"}};
    return fonts;
}

std::map<std::string, std::string> EligibilityToolManager::PopupFonts() {
    std::map<std::string, std::string> fonts;
    for (const liveops::NamedFont& font : BuiltinFonts()) fonts[font.name] = font.asset;
    return fonts;
}

bool EligibilityToolManager::CanShowPopupTool() {
    // Without the popup manager, which the menus make, there is no screen to show a popup over.
    auto* popups = app::Holdings::Find<ui::PopupsManager>();
    return PopupToolConfig::Get().Enabled && popups && popups->MayShowPopup(false);
}

void EligibilityToolManager::HandlePopupToolShown(const std::string& popupId) {
    sdk::Get<sdk::Monitoring>().LogBreadcrumb("PopupTool - Popup Shown. popupId: " + popupId);
    namespace paidcontent = catalog::purchases::paidcontent;
    paidcontent::ContentImpression message;
    message.set_impression_kind(paidcontent::POPUP);
    message.set_location(analytics::Analytics::GetSource().value_or(""));
    message.set_product_name("Personal Offer");
    analytics::SetStructField(*message.mutable_metadata(), "popupId", popupId);
    message.set_revenue_type(paidcontent::IAP);
    analytics::Analytics::ToolsAnalytics().LogEvent(message);
}

namespace {

Global<Ref<RemoteActionsPopupSystem>> popupSystem;

}  // namespace

RemoteActionsPopupSystem& RemoteActionsPopupSystem::Instance() {
    Ref<RemoteActionsPopupSystem>& instance = *popupSystem;
    if (!instance) {
        SceneObject& object = SceneObject::Create("RemoteActionsPopupSystem");
        object.KeepAcrossScenes();
        instance = &object.AddComponent<RemoteActionsPopupSystem>();
    }
    return *instance;
}

Ref<SceneObject> RemoteActionsPopupSystem::GetPopupRoot() {
    return &Instance().GetSceneObject();
}

void EligibilityToolManager::InitializePopupTool(bool useNativeRenderer) {
    if (!_offerExecutor) {
        _offerExecutor = std::make_unique<PopupToolOfferExecutor>();
        // A popup's offer, once bought, shows what it gave, as any other purchase does.
        if (auto* rewards = App::ServicesProvider().GetPersonalOfferRewards())
            rewards->eventAction.Subscribe(this, &PopupToolOfferExecutor::ShowBoughtReward);
    }
    PTConfig config(5, core::PlayerProfile::PlayerId(), RemoteActionsPopupSystem::GetPopupRoot(), _executor.get(),
                    std::make_shared<core::NullLogger>(), &EligibilityToolManager::CanShowPopupTool,
                    _offerExecutor.get(), nullptr, {}, Settings::Read<PopupToolSettings>("popup_tool").url, nullptr, -1,
                    -1);
    // The tool shows pages in the platform's browser view on the popup root; where the platform has none (the desktop),
    // popups are drawn natively even when the configuration asks for pages.
    if (useNativeRenderer || !WebViewController::PlatformWebViews()) {
        config.SetWebViewController(
            std::make_shared<NativeViewController>(std::make_shared<core::NullLogger>(), PopupFonts(), 32767));
    }
    _popupTool = std::make_unique<PopupTool>(&config);
    _popupTool->OnPopupDismissed.Subscribe(this, [](const std::string&) { PopupToolDismissed()(); });
    if (auto* shown = _popupTool->OnPopupShowSuccess())
        shown->Subscribe(this, &EligibilityToolManager::HandlePopupToolShown);
    if (auto* popups = app::Holdings::Find<ui::PopupsManager>()) {
        popups->SetGate(ui::PopupsManager::Gate::PopupTool, {Guard(this, [this] { return HasPendingPopupTool(); }),
                                                             Guard(this, [this] { return IsShowingPopupTool(); }),
                                                             Guard(this, [this] { RetryPendingPopupTools(); })});
    }
}

// The popup tool outlives its module (it is kept when the section is switched off), so these ask the tool itself: a
// popup that it still shows or holds then keeps other popups from opening over it, and still goes when a level loads.
void EligibilityToolManager::HidePopupTool() {
    if (_popupTool) _popupTool->HidePopup();
}

bool EligibilityToolManager::IsShowingPopupTool() const {
    return _popupTool && _popupTool->PopupVisible();
}

bool EligibilityToolManager::HasPendingPopupTool() const {
    return _popupTool && _popupTool->HasPendingPopups();
}

void EligibilityToolManager::RetryPendingPopupTools() {
    if (_popupTool) _popupTool->RetryPopups();
}

void EligibilityToolManager::FinalizePopupTool() {
    if (_popupTool) _popupTool->Dispose();
    _popupTool.reset();
}

void EligibilityToolManager::OnCreate() {
    _fieldFetcher = std::make_unique<EligibilityToolFieldFetcher>(*this);
    _executor = std::make_unique<EligibilityToolExecutor>();
}

void EligibilityToolManager::OnStart() {
    App::BackendRemoteConfig().SubscribeChanged(this, &EligibilityToolManager::OnChanged);
    OnChanged();
    _executor->ExecuteUnlockPVP.Subscribe(this, &EligibilityToolManager::ExecuteUnlockPvp);
    core::PlayerProfile::PlayerIdChanged().Subscribe(this, &EligibilityToolManager::OnChanged);
}

void EligibilityToolManager::OnDestroy() {
    // At shutdown the configuration may already have gone, and with it the subscription.
    if (auto* config = app::Holdings::Find<remoteconfig::BackendRemoteConfig>())
        config->ConfigUpdated.UnsubscribeAll(this);
    core::PlayerProfile::PlayerIdChanged().UnsubscribeAll(this);
    if (_executor) _executor->ExecuteUnlockPVP.UnsubscribeAll(this);
    FinalizeRemoteActions();
    // The popup tool is kept for the manager's life, so it goes with the manager.
    FinalizePopupTool();
}

void EligibilityToolManager::OnApplicationPause(bool paused) {
    if (!paused || !_remoteActions) return;
    try {
        _remoteActions->SaveCounters();
    } catch (const std::exception& error) {
        core::Debuglytics::LogMessage("EligibilityToolManager.OnApplicationPause", error.what());
    }
}

void EligibilityToolManager::FinalizeRemoteActions() {
    if (_remoteActions) _remoteActions->Dispose();
    _remoteActions.reset();
}

void EligibilityToolManager::OnChanged() {
    if (EligibilityToolRemoteConfig::Get().Enabled) {
        InitializeRemoteActions();
    } else {
        FinalizeRemoteActions();
        // Forgotten with the module: else a section switched on again as it was before would find the player and the
        // configuration unchanged and leave the remote actions off for the rest of the run.
        _cachedRemoteActionsConfig.reset();
    }
}

void EligibilityToolManager::InitializeRemoteActions() {
    const EligibilityToolRemoteConfig& config = EligibilityToolRemoteConfig::Get();
    // The typed key is made on first use and yields its defaults, switched off, until the server's section arrives;
    // only a received, enabled record gets here, so there is no missing key or record to turn back.
    const std::string playerId = core::PlayerProfile::PlayerId();
    if (Trim(playerId).empty()) return;
    const remoteconfig::RCConfig rcConfig = config.GetRCConfig();
    if (playerId == _cachedPlayerId && _cachedRemoteActionsConfig &&
        !EligibilityToolRemoteConfig::IsDifferent(rcConfig, *_cachedRemoteActionsConfig))
        return;
    _cachedPlayerId = playerId;
    _cachedRemoteActionsConfig = rcConfig;
    FinalizeRemoteActions();
    if (!_popupTool) InitializePopupTool(PopupToolConfig::Get().UseNativeRenderer);
    _remoteActions = std::make_unique<remoteconfig::RemoteActions>(
        _fieldFetcher.get(), _executor.get(), playerId, *_cachedRemoteActionsConfig,
        std::make_shared<core::NullLogger>(), analytics::modules::Analytics::DefaultAnalytics(), nullptr, std::nullopt,
        _popupTool.get());
}

void EligibilityToolManager::ExecuteUnlockPvp() {
    _pvpUnlocked = true;
    OnPVPUnlockChanged();
}

}  // namespace karvex::liveops
