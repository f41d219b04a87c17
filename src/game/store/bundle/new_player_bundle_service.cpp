/*
 * Runs the new player bundle offer: it fetches the offer's status from the server, decides from it
 * where and when the offer may be shown, and carries out what follows a purchase. The fetcher
 * holds the last status, the service starts fetches through a retrying wrapper, and the service's
 * static queries reach that status through process-wide state that the constructor fills. A
 * configuration inside the status takes precedence over the general one. Fetching again replaces
 * the held status, and a failed fetch empties it, so the queries have an answer for that case too.
 * Initialize must run before a purchase for the purchase to be recorded and its rewards shown.
 */
#include "game/store/bundle/new_player_bundle_service.h"

#include "base/fields.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/global.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/app/app_config.h"
#include "game/bundles/item_lookups.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/offers/bundle/new_player_bundle_views.h"
#include "game/profile/profile.h"
#include "game/remoteconfig/backend_remote_config.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/iap_reward.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {
namespace {

// Filled by Initialize and read when a purchase succeeds. Until then both parts are empty, and the
// purchase code skips whichever is missing.
struct PurchaseState {
    Ref<economy::CollectRewardsPopupPlayer> player;
    std::function<void()> setPurchased;
};

Global<PurchaseState> purchase;

/// The impression's parameters, emptied and filled again for each event.
Global<analytics::Parameters> eventsParam;

// In whole seconds, the unit of the offer's expiry time, so the two compare directly.
std::int64_t UnixNow() {
    return core::TrustedClock::UtcNow().ToUnixSeconds();
}

/// The Korean edition sells the bundle under its own package: the standard package id in a product id gives way to
/// the Korean one.
std::string ForThisEdition(const std::string& productId) {
    // Outside Korea the id is returned untouched. In Korea, with a standard package "a.b" and a
    // Korean one "a.k", the product "a.b.pack" becomes "a.k.pack".
    if (!core::RuntimeInfo::IsKorea()) return productId;
    const std::string& standard = app::ProductSettings::Get().bundleId;
    // An empty package id would match between every letter: without one there is nothing to swap.
    return standard.empty() ? productId : ReplaceAll(productId, standard, bundles::BundleId::KoreaId());
}

}  // namespace

void NewPlayerBundlePackage::Currencies::Describe(Fields& fields) {
    fields("gold", gold);
    fields("gems", gems);
    fields("tokens", tokens);
}

void NewPlayerBundlePackage::Rewards::Describe(Fields& fields) {
    fields("weapon", weapon);
    fields("currencies", currencies);
}

// The quoted names are the keys of the record's fields. Renaming a member is harmless, but
// changing its key stops the value from being found in existing records.
void NewPlayerBundlePackage::Describe(Fields& fields) {
    fields("sku", sku);
    fields("mockSku", mockSku);
    fields("rewards", rewards);
}

void NewPlayerBundleConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("bannerEnabled", bannerEnabled);
    fields("availabilityInHours", availabilityInHours);
    fields("popupShowLimit", popupShowLimit);
    fields("triggerAfterMission", triggerAfterMission);
    fields("disableTriggerAfterMission", disableTriggerAfterMission);
    fields("package", package);
}

// Builds a fresh configuration on each call. A payload without a package gives one with an empty
// package, so readers need no test for a missing one, only for an empty product id.
NewPlayerBundleConfig NewPlayerBundleConfigPayload::Convert() const {
    NewPlayerBundleConfig config;
    config.Enabled = enabled;
    config.BannerEnabled = bannerEnabled;
    config.AvailabilityInHours = availabilityInHours;
    config.PopupShowLimit = popupShowLimit;
    config.TriggerAfterMission = triggerAfterMission;
    config.DisableTriggerAfterMission = disableTriggerAfterMission;
    // The package is copied rather than shared: every reader converts the record afresh and only reads it, so a copy
    // reads as the payload's own package would.
    config.Package = package.value_or(NewPlayerBundlePackage());
    return config;
}

void OfferStatus::Describe(Fields& fields) {
    fields("expireTimeUnix", expireTimeUnix);
    fields("timesShowed", timesShowed);
    fields("purchased", purchased);
    fields("config", config);
}

void OfferStatusResponse::Describe(Fields& fields) {
    // The base part describes its own fields first; without this call the answer would lack
    // whatever the base response carries.
    BasePayloadResponse::Describe(fields);
    fields("offerStatus", offerStatus);
}

// The handler and the fetcher

NewPlayerBundleHandler::NewPlayerBundleHandler(metagame::IMetagameCommunication& communication)
    : _socketHandler(&communication) {}

// The callback gets the status as an optional, since an answer may succeed and still carry none.
// Only the callback is captured, so this handler may be a temporary, as it is in Fetch.
void NewPlayerBundleHandler::GetOfferStatus(std::function<void(bool, const std::optional<OfferStatus>&)> callback) {
    _socketHandler->SendRequest(
        routesBuilder.RouteForAction(getOfferStatusRoute),
        net::JsonObjectInterfaceAdapter::FromClass(JsonValue::Object()),
        metagame::TypedAnswer<OfferStatusResponse>([callback](bool success, const OfferStatusResponse& answer) {
            if (callback) callback(success, answer.offerStatus);
        }));
}

void NewPlayerBundleHandler::IncrementTimesShowed(std::function<void(bool)> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(incrementTimesShowedRoute), JsonValue::Object(),
                                metagame::SuccessAnswer(std::move(callback)));
}

void NewPlayerBundleHandler::SetPurchased(std::function<void(bool)> callback) {
    _socketHandler->SendRequest(routesBuilder.RouteForAction(setPurchasedRoute), JsonValue::Object(),
                                metagame::SuccessAnswer(std::move(callback)));
}

// Drops all subscribers of both events, so an answer that arrives later notifies nobody who
// subscribed before.
void NewPlayerBundleDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

void NewPlayerBundleDataFetcher::Fetch() {
    // Cleared before the request goes out: while it is under way the data counts as not fetched,
    // though the earlier status can still be read.
    _fetched = false;
    NewPlayerBundleHandler(_metagameCommunication)
        .GetOfferStatus(Guard(this, [this](bool success, const std::optional<store::OfferStatus>& status) {
            // A success that carries no status holds nothing to read: it counts as a failure, and is retried.
            _fetched = success && status;
            // A failure also discards the earlier status, and the queries then fall back to their
            // values for no status. The flag and the status are set before the events fire,
            // because subscribers read them.
            _offerStatus = _fetched ? status : std::nullopt;
            _fetched ? FetchSucceeded() : FetchFailed();
        }));
}

// The service

namespace {

/// What the class's queries read: the status of the one service, none before it is made or once it is gone, and the
/// product ids, which once known are kept for the rest of the process.
struct ClassState {
    Ref<NewPlayerBundleDataFetcher> dataProvider;
    // Already adapted to the edition, and empty until a configuration names the product.
    std::string sku;
    std::string mockSku;
};
Global<ClassState> classState;

// Has two levels of absence: a null pointer means there is no service, an empty optional means the
// service holds no status. Callers must test both, in that order.
const std::optional<OfferStatus>* HeldStatus() {
    const NewPlayerBundleDataFetcher* provider = classState->dataProvider.Get();
    return provider ? &provider->OfferStatus() : nullptr;
}

}  // namespace

NewPlayerBundleService::NewPlayerBundleService(metagame::IMetagameCommunication& communication,
                                               metagame::IMetagameStatus& status, app::IRoutineRunner& routineRunner)
    : _status(status),
      _dataProvider(communication),
      _retryDataFetcher(_logger, _dataProvider, routineRunner),
      _handler(communication) {
    // From here on the static queries see this service's status. A second service would take the
    // place of the first, so there should be one at a time.
    classState->dataProvider = &_dataProvider;
    _retryDataFetcher.FetchSucceeded().Subscribe(this, [this] { OnOfferStatusFetched(); });
    _retryDataFetcher.FetchFailed().Subscribe(this, [this] { OnOfferStatusFetchFailed(); });
    // A changed remote configuration may turn the offer on, so each change tries a fetch, with the
    // same conditions as on connecting.
    App::BackendRemoteConfig().SubscribeChanged(this, &NewPlayerBundleService::TryFetchOfferStatus);
}

NewPlayerBundleService::~NewPlayerBundleService() {
    // The remote configuration is reached through the application, so the subscription is only
    // removed while the application is still there.
    if (App::IsValid()) App::BackendRemoteConfig().ConfigUpdated.UnsubscribeAll(this);
}

// The configuration sent with the player's status wins; the general one serves before the first
// answer, after a failed fetch, or when the status brings none.
NewPlayerBundleConfig NewPlayerBundleService::GetConfig() {
    const std::optional<OfferStatus>* status = HeldStatus();
    if (status && *status && (*status)->config) return (*status)->config->Convert();
    return NewPlayerBundleConfig::Get();
}

// Asks for the flag and the status both. During a repeated fetch an earlier status may still be
// held, yet this is false until the answer comes.
bool NewPlayerBundleService::IsDataFetched() {
    const NewPlayerBundleDataFetcher* provider = classState->dataProvider.Get();
    return provider && provider->IsDataFetched() && provider->OfferStatus();
}

std::int64_t NewPlayerBundleService::GetOfferExpireTimeInUnix() {
    const std::optional<OfferStatus>* status = HeldStatus();
    return status && *status ? (*status)->expireTimeUnix : 0;
}

void NewPlayerBundleService::PopulateSkus() {
    ClassState& state = *classState;
    // Once filled, both ids stay even if the configuration later names another product. The test
    // looks at the first id alone, so the two are always set together.
    if (!state.sku.empty()) return;
    // A configuration without a package reads as one whose product id is empty: nothing is kept then, and a later
    // configuration that names the product fills both.
    const NewPlayerBundlePackage package = GetConfig().Package;
    if (package.sku.empty()) return;
    state.sku = ForThisEdition(package.sku);
    state.mockSku = ForThisEdition(package.mockSku);
}

std::string NewPlayerBundleService::Sku() {
    PopulateSkus();
    return classState->sku;
}

std::string NewPlayerBundleService::MockSku() {
    PopulateSkus();
    return classState->mockSku;
}

// Can be true before any status has arrived: expiry and purchase both read as false then, and the
// configuration is the general one. Callers that need the server's word also ask IsDataFetched.
bool NewPlayerBundleService::IsFeatureAvailable() {
    const NewPlayerBundleConfig config = GetConfig();
    const int missions = App::User().NumberOfCompletedPrimaryMissions();
    if (!config.Enabled || !App::MetagameStatus().IsConnected() || HasOfferExpired()) return false;
    // The lower bound is included and the upper one is not: with 3 and 10, the offer runs from 3
    // completed missions through 9 and ends at the tenth.
    if (missions < config.TriggerAfterMission || missions >= config.DisableTriggerAfterMission) return false;
    return !HasPurchased();
}

// Without fetched data the offer does not count as expired, since the 0 that stands in for a
// missing end would otherwise lie in the past. With an end of 1000, it has expired from 1001 on.
bool NewPlayerBundleService::HasOfferExpired() {
    // At the very second of the end the offer still runs.
    return IsDataFetched() && GetOfferExpireTimeInUnix() < UnixNow();
}

int NewPlayerBundleService::GetOfferTimesShowed() {
    const std::optional<OfferStatus>* status = HeldStatus();
    return status && *status ? (*status)->timesShowed : 0;
}

bool NewPlayerBundleService::HasPurchased() {
    const std::optional<OfferStatus>* status = HeldStatus();
    return status && *status && (*status)->purchased;
}

// Takes the opposite value of the profile's flag from the banner and the session popup, so it is
// never due together with them.
bool NewPlayerBundleService::ShouldShowBossPopup() {
    return IsFeatureAvailable() && !App::User().StarterPackNotify();
}

// Stricter than the other two: the banner waits for a fetched status, so it is hidden while a new
// fetch is under way.
bool NewPlayerBundleService::ShouldShowBanner() {
    return IsFeatureAvailable() && IsDataFetched() && App::User().StarterPackNotify() && GetConfig().BannerEnabled;
}

// The count must be below the limit: with a limit of 3 it shows at counts 0, 1 and 2. A missing
// status counts as 0 times shown.
bool NewPlayerBundleService::ShouldShowPopupScreenOnSessionStart() const {
    return IsFeatureAvailable() && App::User().StarterPackNotify() &&
           GetOfferTimesShowed() < GetConfig().PopupShowLimit && IsPendingToShowOnSessionStart;
}

void NewPlayerBundleService::FetchOfferStatus() {
    // Reads the held status's configuration first, so a status that came with the offer disabled
    // also stops later fetches while it is held.
    if (GetConfig().Enabled) _retryDataFetcher.Fetch();
}

void NewPlayerBundleService::TryFetchOfferStatus() {
    // Without a running application there is no profile to read the player's flag from.
    if (App::IsValid() && App::User().StarterPackNotify()) FetchOfferStatus();
}

// Only tells the server. The count held here stays as it was fetched, and the new one comes with a
// later status.
void NewPlayerBundleService::IncrementTimesShowed() {
    _handler.IncrementTimesShowed();
}

void NewPlayerBundleService::SetPurchased() {
    _handler.SetPurchased();
    // Marks the held status at once, without waiting for the server's answer, so the offer stops
    // being available right away. It has to be a reference: a copy would take the mark and be
    // lost. With no status held, only the server learns of it.
    if (std::optional<OfferStatus>& status = _dataProvider.OfferStatus()) status->purchased = true;
}

void NewPlayerBundleService::OnMetagameConnectOnce() {
    TryFetchOfferStatus();
}

void NewPlayerBundleService::OnMetagameReconnect() {
    OnMetagameReconnected();
}

void NewPlayerBundleService::OnMetagameDisconnect() {
    // Registered anew at each disconnect, before the loss is handled as a failed fetch.
    _status.ExecuteOnConnect(Guard(this, [this] { OnMetagameReconnect(); }));
    OnOfferStatusFetchFailed();
}

// The analytics and the purchase

void NewPlayerBundleAnalytics::SendPopupScreenVisualizationEvent() {
    const NewPlayerBundlePackage package = NewPlayerBundleService::GetConfig().Package;
    // Sent as the name when none of the player's weapons has the package's id.
    std::string weaponName = "null";
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        // Empty references in the list are skipped, and the search stops at the first match.
        if (weapon && weapon->UniqueId() == package.rewards.weapon) {
            weaponName = weapon->Title();
            break;
        }
    }
    const NewPlayerBundlePackage::Currencies& currencies = package.rewards.currencies;
    analytics::Parameters& parameters = *eventsParam;
    // The parameters are shared between events, so whatever the previous one left has to go first.
    parameters.clear();
    // Only the gold is passed through the multiplier; gems and tokens go out as configured.
    parameters["SoftCurrency"] = App::IapSoftCurrencyMultiplier().GetMultipliedValue(currencies.gold);
    parameters["HardCurrency"] = currencies.gems;
    parameters["PvPCurrency"] = currencies.tokens;
    parameters["WeaponID"] = package.rewards.weapon;
    parameters["WeaponName"] = weaponName;
    analytics::Analytics::ToolsAnalytics().LogEvent("NewPlayerBundleOfferImpression", parameters);
}

void NewPlayerBundleAnalytics::SendBannerClickEvent() {
    analytics::Analytics::ToolsAnalytics().LogEvent("NewPlayerBundleBannerClick");
}

// Calling it again replaces both the player and the callback.
void NewPlayerBundlePurchase::Initialize(economy::CollectRewardsPopupPlayer& player,
                                         std::function<void()> setPurchased) {
    purchase->player = &player;
    purchase->setPurchased = std::move(setPurchased);
}

void NewPlayerBundlePurchase::OnPurchaseSucceeded(const IapReward& reward) {
    // Either view may be absent, so each is tested before it is dismissed. The views go first,
    // then the purchase is recorded, and the rewards play last.
    if (offers::NewPlayerBundlePopupScreenViewController* popup =
            offers::NewPlayerBundlePopupScreenViewController::Instance())
        popup->Dismiss();
    if (offers::NewPlayerBundlePinViewController* pin = offers::NewPlayerBundlePinViewController::Instance())
        pin->DismissBanner();
    // Comes before the animation, so the purchase is recorded even when there is no popup player
    // and the animation is skipped.
    if (purchase->setPurchased) purchase->setPurchased();
    PlayCollectRewardsPopupAnimation(reward);
}

void NewPlayerBundlePurchase::OnPurchaseFailed(IapBuyResult reason) {
    Log::Error("New Player Bundle purchase fail: {0}", EnumName(reason));
}

void NewPlayerBundlePurchase::PlayCollectRewardsPopupAnimation(const IapReward& reward) {
    // A local reference, tested once and used for the whole chain of calls below.
    const Ref<economy::CollectRewardsPopupPlayer> player = purchase->player;
    if (!player) return;
    player->CollectSoftCurrency(reward.Gold)
        .CollectHardCurrency(reward.Gems)
        .CollectPvpCurrency(reward.Tokens)
        .CollectWeaponReward(reward.Weapons, false)
        .Play({});
}

}  // namespace karvex::store
