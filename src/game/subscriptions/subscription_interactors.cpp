/*
 * Answers what the player's two subscriptions, Premium and the multiplayer one, grant at this
 * moment, and reacts when either of them starts, ends or is extended. Each takes its state from a
 * temporary store item: a change of the item's expiry reaches the interactor, which updates its
 * saved flags, raises OnChanged and saves the game. Premium reaches its item through a wrapper
 * that picks the current variant, and it also follows the multiplayer interactor, whose active
 * subscription extends Premium. The items must be set before OnCreate and OnStart, which begin the
 * following. OnStart also builds the giver that daily reward requests go to.
 */
#include "game/subscriptions/subscription_interactors.h"

#include <algorithm>
#include <map>

#include "base/errors.h"
#include "base/log.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/save/save_document.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "game/analytics/analytics.h"
#include "game/analytics/subscription_history_tracker.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/gear/gear_manager.h"
#include "game/metagame/records/rewards.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/remoteconfig/apple_test.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/items/temporary_item_data.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/subscriptions/state/reward_giver.h"
#include "game/subscriptions/state/subscription_configs.h"
#include "game/support/support.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(SinglePlayerSubscriptionInteractor);
KARVEX_COMPONENT(MultiplayerSubscriptionInteractor);

const std::map<SubscriptionType, std::function<SubscriptionInteractor&()>>& Subscriptions::subscriptions() {
    // Factories, not interactors: each lookup asks the application again, so the answer is always a component of the
    // application that runs now.
    static const std::map<SubscriptionType, std::function<SubscriptionInteractor&()>> table = {
        {SubscriptionType::Premium,
         []() -> SubscriptionInteractor& { return App::SinglePlayerSubscriptionInteractor(); }},
        {SubscriptionType::PremiumPlus,
         []() -> SubscriptionInteractor& { return App::MultiplayerSubscriptionInteractor(); }},
    };
    return table;
}

// The table is searched with find rather than operator[], which a const map lacks, so an unlisted
// kind ends in an error that names it. The returned reference belongs to the application's
// component and must not outlive it.
SubscriptionInteractor& Subscriptions::GetSubscriptionInteractor(SubscriptionType type) {
    const auto found = subscriptions().find(type);
    if (found == subscriptions().end())
        throw KeyNotFoundError("No subscription interactor for " + std::string(EnumName(type)));
    return found->second();
}

// The Premium variant.

void SinglePlayerSubscriptionPremium::Describe(Fields& fields) {
    // The repetition bonus is not among the described fields: it begins at DefaultBonus and
    // changes through its setter, which the interactor calls on load and on purchase.
    fields("prizeWeapon", _prizeWeapon);
    fields("upgradeTimeMultiplier", _upgradeTimeMultiplier);
    fields.Required("item", _item);
}

// A missing item counts as no subscription, so callers need not check the item first.
bool SinglePlayerSubscriptionPremium::IsSubscriber() const {
    return _item && _item->IsSubscriber();
}

DateTime SinglePlayerSubscriptionPremium::EndsAt() const {
    return _item ? _item->ExpiresAt() : DateTime::MinValue();
}

// The stored bonus takes effect only while the subscription is active. With 0.5 stored and no
// active subscription this answers 0.2, while the Ui version answers 0.5; once the item is active
// both answer 0.5.
float SinglePlayerSubscriptionPremium::RepetitionSoftCurrencyRewardBonus() const {
    return IsSubscriber() ? _repetitionSoftCurrencyRewardBonus : DefaultBonus;
}

int SinglePlayerSubscriptionPremium::UiMaxEnergy() const {
    return _item ? _item->MaxEnergy() : 0;
}

// The variants' wrapper.

void SinglePlayerSubscriptionWrapper::Describe(Fields& fields) {
    fields("subscriptionPremium", _subscriptionPremium);
}

// Subscriptions() calls this before each use of the list, so no caller has to initialize the
// wrapper first. An explicit call matters only for starting to follow the items before the first
// question.
void SinglePlayerSubscriptionWrapper::Initialize() {
    // The exchange sets the flag before the work begins, so a second or nested call returns at
    // once and no item is followed twice.
    if (std::exchange(_initialized, true)) return;
    // The list points into this very object. That is why a copied wrapper must build its own list
    // instead of taking over the pointers.
    _subscriptions = {&_subscriptionPremium};
    for (ISinglePlayerSubscription* subscription : _subscriptions) {
        const Ref<store::TemporaryItemData>& item = subscription->Item();
        // A subscription whose item the store's content lacks has no expiry to follow.
        if (!item) continue;
        // The handler captures this wrapper, so it has to be removed before the wrapper goes; the
        // destructor does that through Dispose.
        const Subscription followed =
            item->ExpirationChanged.Subscribe(this, [this](store::TemporaryItemData& changed, bool isActive) {
                // The data holds a reference to the item and is a temporary that lives for this
                // call. A listener that needs it later must copy out what it needs.
                NotifyItemExpirationChanged(ExpirationChangedData(isActive, changed));
            });
        // The item is kept next to its handle because Unsubscribe must be called on the same
        // signal that gave the handle.
        _followed.emplace_back(item, followed);
    }
}

// May be called repeatedly: the interactor calls it on destruction and the destructor calls it
// again, finding an empty list. The initialized flag stays set, so a question asked after this
// still gets the variants but does not start following their items again.
void SinglePlayerSubscriptionWrapper::Dispose() {
    for (auto& [item, followed] : _followed) {
        if (item) item->ExpirationChanged.Unsubscribe(followed);
    }
    _followed.clear();
}

const std::vector<ISinglePlayerSubscription*>& SinglePlayerSubscriptionWrapper::Subscriptions() {
    Initialize();
    return _subscriptions;
}

// The first active variant in list order wins, so the order in Initialize is the priority. With
// none active the Premium variant answers, which lets every caller use the result without a null
// check.
ISinglePlayerSubscription& SinglePlayerSubscriptionWrapper::GetCurrentSubscription() {
    for (ISinglePlayerSubscription* subscription : Subscriptions()) {
        if (subscription->IsSubscriber()) return *subscription;
    }
    return GetDefaultSubscription();
}

bool SinglePlayerSubscriptionWrapper::IsSubscriber() {
    return std::ranges::any_of(Subscriptions(), [](const ISinglePlayerSubscription* s) { return s->IsSubscriber(); });
}

// With no active variant this is Premium's own expiry, which may be a past date, or the smallest
// date-time when it has no item. A date here therefore does not mean that a subscription runs.
DateTime SinglePlayerSubscriptionWrapper::GetEndsAt() {
    return GetCurrentSubscription().EndsAt();
}

std::optional<std::string> SinglePlayerSubscriptionWrapper::GetIapId() {
    const Ref<store::TemporaryItemData>& item = GetCurrentSubscription().Item();
    return item ? item->IapId() : std::nullopt;
}

bool SinglePlayerSubscriptionWrapper::HasPrizeWeapon() {
    return GetCurrentSubscription().HasPrizeWeapon();
}

bool SinglePlayerSubscriptionWrapper::UiHasPrizeWeapon() {
    return GetCurrentSubscription().UiHasPrizeWeapon();
}

bool SinglePlayerSubscriptionWrapper::UiHasPrizeWeaponOnArsenal() {
    return GetCurrentSubscription().UiHasPrizeWeaponOnArsenal();
}

Ref<weapons::WeaponData> SinglePlayerSubscriptionWrapper::GetPrizeWeapon() {
    return GetCurrentSubscription().PrizeWeapon();
}

// Passes on the item's number without asking whether the subscription is active; 0 stands for a
// missing item.
int SinglePlayerSubscriptionWrapper::GetMaxEnergy() {
    const Ref<store::TemporaryItemData>& item = GetCurrentSubscription().Item();
    return item ? item->MaxEnergy() : 0;
}

int SinglePlayerSubscriptionWrapper::UiMaxEnergy() {
    return GetCurrentSubscription().UiMaxEnergy();
}

// Premium answers its authored factor whether or not it is active, so code that applies the factor
// has to check the subscription itself.
float SinglePlayerSubscriptionWrapper::GetUpgradeTimeMultiplier() {
    return GetCurrentSubscription().UpgradeTimeMultiplier();
}

float SinglePlayerSubscriptionWrapper::UiUpgradeTimeMultiplier() {
    return GetCurrentSubscription().UiUpgradeTimeMultiplier();
}

float SinglePlayerSubscriptionWrapper::GetRepetitionSoftCurrencyRewardBonus() {
    return GetCurrentSubscription().RepetitionSoftCurrencyRewardBonus();
}

// Inactive variants are set too, so the bonus is already in place when one of them becomes active.
void SinglePlayerSubscriptionWrapper::SetRepetitionSoftCurrencyRewardBonus(float bonus) {
    for (ISinglePlayerSubscription* subscription : Subscriptions())
        subscription->SetRepetitionSoftCurrencyRewardBonus(bonus);
}

float SinglePlayerSubscriptionWrapper::UiRepetitionSoftCurrencyRewardBonus() {
    return GetCurrentSubscription().UiRepetitionSoftCurrencyRewardBonus();
}

void SinglePlayerSubscriptionWrapper::SetExpiresAt(DateTime expiresAt) {
    if (const Ref<store::TemporaryItemData>& item = GetCurrentSubscription().Item()) item->SetExpiresAt(expiresAt);
}

// Unlike SetExpiresAt, this can shorten the subscription. Use it for a date that must win over the
// one held, and SetExpiresAt where a longer running period has to survive.
void SinglePlayerSubscriptionWrapper::SetPremiumExpiresAtHard(DateTime expiresAt) {
    if (const Ref<store::TemporaryItemData>& item = GetCurrentSubscription().Item()) item->SetExpiresAtHard(expiresAt);
}

// Premium.

void SinglePlayerSubscriptionInteractor::Describe(Fields& fields) {
    SubscriptionInteractor::Describe(fields);
    fields("subscriptionWrapper", _subscriptionWrapper);
}

bool SinglePlayerSubscriptionInteractor::IsSubscriber() const {
    return Wrapper().IsSubscriber();
}

DateTime SinglePlayerSubscriptionInteractor::EndsAt() const {
    return Wrapper().GetEndsAt();
}

std::optional<std::string> SinglePlayerSubscriptionInteractor::IapId() const {
    return Wrapper().GetIapId();
}

bool SinglePlayerSubscriptionInteractor::IsEnabled() const {
    return !core::RuntimeInfo::IsStandalone();
}

// Being a subscriber rules out a new offer but leaves IsEnabled true, so the two answers differ
// while the subscription runs.
bool SinglePlayerSubscriptionInteractor::CanSubscribe() const {
    return !core::RuntimeInfo::IsStandalone() && !IsSubscriber();
}

// The region list to follow belongs to the profile, which the application makes after its components, so the following
// that creation would start begins here, just before the once-after-creation steps.
void SinglePlayerSubscriptionInteractor::OnStart() {
    // Following comes first: the check below may move Premium's expiry, and the change must find
    // OnItemExpirationChanged already listening to give the perks, tell the screens and save.
    Follow();
    UpdateWeaponAvailability();
    // A multiplayer subscription that was already active raises no change at start, so its effect
    // on Premium is brought in here by hand.
    CheckMultiplayerSubscription();
}

// Safe to repeat: the flag keeps a second call from adding every handler again, which would pay
// the level bonus twice for one win.
void SinglePlayerSubscriptionInteractor::Follow() {
    if (std::exchange(_following, true)) return;
    if (auto* user = app::Holdings::Find<profile::Profile>()) {
        user->Regions().RegionLevelWillWin.Subscribe(
            this, [this](campaign::RegionData&, campaign::LevelType, campaign::LevelData&) { ApplyLevelReward(); });
    }
    // The profile and the multiplayer interactor are looked up rather than assumed, so an
    // application made without one of them still starts the rest.
    if (auto* multiplayer = app::Holdings::Find<MultiplayerSubscriptionInteractor>()) {
        multiplayer->OnChanged.Subscribe(this, &SinglePlayerSubscriptionInteractor::CheckMultiplayerSubscription);
    }
    // The handler is attached before the wrapper follows its items, so no change passed on by the
    // wrapper from then on is missed. If an earlier question has already built the wrapper,
    // Initialize does nothing.
    _subscriptionWrapper.ExpirationChanged.Subscribe(this,
                                                     &SinglePlayerSubscriptionInteractor::OnItemExpirationChanged);
    _subscriptionWrapper.Initialize();
}

// The wrapper is this object's own member and can be released without the application. The profile
// and the other interactor are reached through the application, so they are touched only while it
// is valid.
void SinglePlayerSubscriptionInteractor::OnDestroy() {
    _subscriptionWrapper.ExpirationChanged.UnsubscribeAll(this);
    _subscriptionWrapper.Dispose();
    if (!App::IsValid()) return;
    if (auto* multiplayer = app::Holdings::Find<MultiplayerSubscriptionInteractor>()) {
        multiplayer->OnChanged.UnsubscribeAll(this);
    }
    if (auto* user = app::Holdings::Find<profile::Profile>()) user->Regions().RegionLevelWillWin.UnsubscribeAll(this);
}

// Runs for a start, an extension and an end alike. The perks belong to the active case; telling
// the listeners and saving happen in both. Flags and bonus are set before OnChanged, so that
// listeners read the new values.
void SinglePlayerSubscriptionInteractor::OnItemExpirationChanged(
    const SinglePlayerSubscriptionWrapper::ExpirationChangedData& data) {
    if (!App::IsValid()) return;
    if (data.IsActive) {
        // The analytics' subscriber-status tracker hears of every active item; only the first one sticks there.
        if (auto* tracker = app::Holdings::Find<analytics::SubscriptionHistoryTracker>())
            tracker->SetHasEverSubscribed(true);
        // GavePerks is saved, so the energy refill is given at the first activation and not
        // repeated on later renewals or after a restart.
        if (!GavePerks) {
            App::User().RefillEnergy();
            GavePerks = true;
        }
        // While the multiplayer subscription is active the bonus is left to
        // CheckMultiplayerSubscription, which sets it before moving the expiry. An intended bonus
        // of 0 means that none was chosen, and the current one stays.
        if (!App::MultiplayerSubscriptionInteractor().IsSubscriber() &&
            _intendedRepetitionSoftCurrencyRewardBonus > 0) {
            SetRepetitionSoftCurrencyRewardBonus(_intendedRepetitionSoftCurrencyRewardBonus);
        }
        // Once set, this flag makes CanShowBundleOffer refuse even after the subscription has
        // ended.
        if (_intendedSubscriptionIsBundle && !GotSubscriptionBundle) GotSubscriptionBundle = true;
    }
    // The energy items are not handed their own amounts again here: an unchanged amount is neither stored nor told, so
    // that would change nothing. Energy above a maximum that the subscription's end lowers is kept until it is spent.
    OnChanged();
    // Saving comes last so that the flags and the bonus set above are part of what is written.
    App::SaveGame();
}

// Brings Premium up to the multiplayer subscription's expiry. An ended multiplayer subscription
// changes nothing here: Premium keeps the date it already has.
void SinglePlayerSubscriptionInteractor::CheckMultiplayerSubscription() {
    const MultiplayerSubscriptionInteractor& multiplayer = App::MultiplayerSubscriptionInteractor();
    if (!multiplayer.IsSubscriber()) return;
    // The bonus goes first because moving the expiry can set off the change handler, whose
    // listeners then read it.
    if (_intendedRepetitionSoftCurrencyRewardBonus > 0) {
        SetRepetitionSoftCurrencyRewardBonus(_intendedRepetitionSoftCurrencyRewardBonus);
    }
    // The forward-only setter keeps a longer Premium: with Premium until the 20th and multiplayer
    // until the 10th, Premium still ends on the 20th.
    _subscriptionWrapper.SetExpiresAt(multiplayer.EndsAt());
}

void SinglePlayerSubscriptionInteractor::UpdateWeaponAvailability() {
    // The weapon comes from the current variant and is null when none is authored, hence the check
    // before it is used.
    if (HasPrizeWeapon()) PrizeWeapon()->SetForceAvailable(!core::RuntimeInfo::IsStandalone());
}

Ref<campaign::LevelData> SinglePlayerSubscriptionInteractor::CurrentLevel() const {
    // Without a running game no level is being played.
    return App::IsValid() ? App::CurrentLevel() : nullptr;
}

// The bonus needs all three: an active subscription, a level being played and that level being a
// repetition. A first win of a level earns none.
bool SinglePlayerSubscriptionInteractor::CanApplySubscriptionReward() const {
    const Ref<campaign::LevelData> level = CurrentLevel();
    return IsSubscriber() && level && level->IsRepetition();
}

// Asked by the win screen while a mission runs; in the menus there is no current level, and so no reward to base the
// bonus on: it is 0 there.
std::int64_t SinglePlayerSubscriptionInteractor::SoftCurrencyBaseReward() const {
    const Ref<campaign::LevelData> level = CurrentLevel();
    return level ? level->RecentTotalSoftCurrencyReward() : 0;
}

// Works out the bonus without asking whether the player may have it. The fraction is cut off: a
// base of 999 at a bonus of 0.2 gives 199.8, paid as 199. The product is taken in float, so very
// large rewards lose their last digits.
std::int64_t SinglePlayerSubscriptionInteractor::RawSoftCurrencyReward() const {
    const float base = static_cast<float>(SoftCurrencyBaseReward());
    return static_cast<std::int64_t>(base * RepetitionSoftCurrencyRewardBonus());
}

std::int64_t SinglePlayerSubscriptionInteractor::SoftCurrencyReward() const {
    return CanApplySubscriptionReward() ? RawSoftCurrencyReward() : 0;
}

// The counterpart of CanApplySubscriptionReward for a player without the subscription.
// SoftCurrencyReward is 0 for that player, so a screen that shows what the bonus would have been
// has to read RawSoftCurrencyReward.
bool SinglePlayerSubscriptionInteractor::CanSimulateSubscriptionReward() const {
    const Ref<campaign::LevelData> level = CurrentLevel();
    return !core::RuntimeInfo::IsStandalone() && !IsSubscriber() && level && level->IsRepetition();
}

// Called when a level is about to be won. The event's own arguments are not used: the level is
// read again through CurrentLevel, so the sum paid matches what SoftCurrencyReward answers at that
// moment.
void SinglePlayerSubscriptionInteractor::ApplyLevelReward() {
    if (!CanApplySubscriptionReward()) return;
    profile::Profile& user = App::User();
    user.SetSoftCurrency(user.SoftCurrency() + RawSoftCurrencyReward());
}

bool SinglePlayerSubscriptionInteractor::CanShowBanner() const {
    const bool askedAnyRating = support::AppRater::AskedAnyRating();
    return !core::RuntimeInfo::IsStandalone() && !IsSubscriber() && askedAnyRating;
}

// Only asks: the flag is left as it is, and whoever shows the banner must set it for the banner to
// appear once.
bool SinglePlayerSubscriptionInteractor::CanShowSubscriptionBannerAfterDefeat() const {
    return !DisplayedBannerAfterDefeat && CanShowBanner();
}

bool SinglePlayerSubscriptionInteractor::CanShowSubscriptionBannerAfterUpgrade() const {
    return !DisplayedBannerAfterUpgrade && CanShowBanner();
}

bool SinglePlayerSubscriptionInteractor::CanShowBundleOffer() const {
    return !IsSubscriber() && !AlreadySubscribedFromBundle();
}

// Zero and negative values are ignored and leave an earlier choice in place, so this cannot be
// used to clear it.
void SinglePlayerSubscriptionInteractor::SetIntendedRepetitionSoftCurrencyRewardBonus(float value) {
    if (value > 0) _intendedRepetitionSoftCurrencyRewardBonus = value;
}

void SinglePlayerSubscriptionInteractor::SetPremiumExpiresAtHard(DateTime expiresAt) {
    _subscriptionWrapper.SetPremiumExpiresAtHard(expiresAt);
}

bool SinglePlayerSubscriptionInteractor::ShowWeeklyPrice() {
    return GetConfig().ShowWeeklyPrice;
}

core::SaveValue SinglePlayerSubscriptionInteractor::Save(const core::SaveDocument&) {
    core::SaveObject saved;
    saved.Set(SaveTag::DisplayedBannerAfterDefeat, DisplayedBannerAfterDefeat);
    saved.Set(SaveTag::DisplayedBannerAfterUpgrade, DisplayedBannerAfterUpgrade);
    saved.Set(SaveTag::GavePerks, GavePerks);
    saved.Set(SaveTag::GotSubscriptionBundle, GotSubscriptionBundle);
    // What is written is the bonus in effect, not the stored one: for a player without an active
    // subscription that is 0.2.
    saved.Set(SaveTag::RepetitionSoftCurrencyRewardBonus, static_cast<double>(RepetitionSoftCurrencyRewardBonus()));
    saved.Set(SaveTag::LifetimeShowSubscriptionPopupCounter, _lifetimeShowSubscriptionPopupCounter);
    return saved;
}

void SinglePlayerSubscriptionInteractor::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A save entry not in the written shape keeps the state as it is.
    if (!value.IsObject()) return;
    const core::SaveObject& saved = value.AsObject();
    DisplayedBannerAfterDefeat = saved[SaveTag::DisplayedBannerAfterDefeat].AsBool();
    DisplayedBannerAfterUpgrade = saved[SaveTag::DisplayedBannerAfterUpgrade].AsBool();
    GavePerks = saved[SaveTag::GavePerks].AsBool();
    // Entries tested with Has keep their current value when the save does not contain them.
    if (saved.Has(SaveTag::GotSubscriptionBundle))
        GotSubscriptionBundle = saved[SaveTag::GotSubscriptionBundle].AsBool();
    if (saved.Has(SaveTag::RepetitionSoftCurrencyRewardBonus)) {
        SetRepetitionSoftCurrencyRewardBonus(saved[SaveTag::RepetitionSoftCurrencyRewardBonus].AsFloat());
    }
    if (saved.Has(SaveTag::LifetimeShowSubscriptionPopupCounter)) {
        _lifetimeShowSubscriptionPopupCounter = saved[SaveTag::LifetimeShowSubscriptionPopupCounter].AsInt();
    }
    // A subscriber loaded with a bonus of 0 would earn nothing extra from repetitions, so the
    // default of 0.2 is put back. Without an active subscription the answer is already the
    // default.
    if (RepetitionSoftCurrencyRewardBonus() == 0 && IsSubscriber()) {
        SetRepetitionSoftCurrencyRewardBonus(SinglePlayerSubscriptionPremium::DefaultBonus);
    }
}

// The multiplayer subscription.

MultiplayerSubscriptionInteractor::MultiplayerSubscriptionInteractor() = default;
// Defined here and not in the header because the unique_ptr to the reward giver needs the complete
// type to delete it, and the header only declares that class.
MultiplayerSubscriptionInteractor::~MultiplayerSubscriptionInteractor() = default;

void MultiplayerSubscriptionInteractor::Describe(Fields& fields) {
    SubscriptionInteractor::Describe(fields);
    fields.Required("_item", _item);
    fields("modPack", _modPack);
    fields("largeModPack", _largeModPack);
    fields("gearPack", _gearPack);
}

void MultiplayerSubscriptionInteractor::OnCreate() {
    // The item is used without a check, so it must have been set before creation. This following
    // needs nothing from the profile, unlike Premium's, and so can begin here.
    _item->ExpirationChanged.Subscribe(this, &MultiplayerSubscriptionInteractor::OnItemExpirationChanged);
}

// The item may already have gone as the application is torn down.
void MultiplayerSubscriptionInteractor::OnDestroy() {
    if (_item) _item->ExpirationChanged.UnsubscribeAll(this);
}

// The item is asked for as the application is torn down too, when it may have gone first: the subscription then
// answers as none, with no expiry and no product.
bool MultiplayerSubscriptionInteractor::IsSubscriber() const {
    return _item && _item->IsSubscriber();
}

DateTime MultiplayerSubscriptionInteractor::EndsAt() const {
    return _item ? _item->ExpiresAt() : DateTime::MinValue();
}

// Unlike the questions above, this needs the item to be present.
void MultiplayerSubscriptionInteractor::SetEndsAt(DateTime endsAt) {
    _item->OverrideExpiration(endsAt);
}

std::optional<std::string> MultiplayerSubscriptionInteractor::IapId() const {
    return _item ? _item->IapId() : std::nullopt;
}

bool MultiplayerSubscriptionInteractor::IsEnabled() const {
    if (core::RuntimeInfo::IsStandalone()) return false;
    // An application made without the PvP manager (a tool's) has no arena to enable.
    const auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    // The remote switches are read only after the arena is known to be on, so a running A/B switch
    // cannot enable the subscription without PvP.
    if (!pvp || !pvp->IsPvpArenaEnabled()) return false;
    const SubscriptionAbTestConfig& config = SubscriptionAbTestConfig::Get();
    // Any platform that gets this far and is not iOS uses the Android switch.
    return core::RuntimeInfo::IsIos() ? config.EnablePremiumPlusIos : config.EnablePremiumPlusAndroid;
}

bool MultiplayerSubscriptionInteractor::CanSubscribe() const {
    return IsEnabled() && !IsSubscriber();
}

int MultiplayerSubscriptionInteractor::PriceTier() const {
    // The pointer stays null until the application hands the test object over; until then the tier
    // comes from the A/B record.
    if (AppleTest && AppleTest->Enabled()) return _appleTestPriceTier;
    return MultiplayerSubscriptionAbTestConfig::Get().PriceTier;
}

void MultiplayerSubscriptionInteractor::SetApplePriceTier(int tier) {
    // The testers' controls pass 0 to 3, which the clamp leaves as they are.
    _appleTestPriceTier = std::clamp(tier, 0, 3);
}

void MultiplayerSubscriptionInteractor::OnItemExpirationChanged(store::TemporaryItemData& item, bool isActive) {
    if (&item != _item.Get()) return;
    if (isActive && !GavePerks) GavePerks = true;
    // Raised before saving: Premium listens to this event and may extend its own expiry in
    // response.
    RaiseOnChanged();
    App::SaveGame();
}

// The day turns at midnight UTC, not at the player's midnight. On a device five hours behind UTC,
// Saturday 23:30 is already Sunday 04:30 here, and the weekday text is Sunday's.
DateTime MultiplayerSubscriptionInteractor::CurrentDateTimeDay() {
    return core::TrustedClock::UtcNow().Date();
}

DayOfWeek MultiplayerSubscriptionInteractor::CurrentDayOfWeek() {
    return CurrentDateTimeDay().DayOfWeek();
}

std::string MultiplayerSubscriptionInteractor::GetDailyRewardWeekdayText() {
    switch (CurrentDayOfWeek()) {
        case DayOfWeek::Sunday: return localization::Localization::Get("MultiplayerSubscriptionDailyBonusSunday");
        case DayOfWeek::Saturday: return localization::Localization::Get("MultiplayerSubscriptionDailyBonusSaturday");
        default: return localization::Localization::Get("MultiplayerSubscriptionDailyBonusWeekday");
    }
}

void MultiplayerSubscriptionInteractor::OnStart() {
    // An application made without the metagame (a tool's, say) gives no item handler: it has no game server to ask.
    if (!ItemHandler) return;
    // The handler is dereferenced here, once, so it has to be assigned before OnStart; assigning
    // it later does not create a giver.
    _rewardGiver = std::make_unique<MultiplayerSubscriptionRewardGiver>(
        *ItemHandler, App::GearManager(), App::ModManager(), _modPack, _largeModPack, _gearPack,
        std::make_unique<store::ProfileRewardApplier>());
}

// Without a giver there is no game server to ask: that is answered as a failed answer would be, with no callback for
// the availability and an empty reward for the claim.
void MultiplayerSubscriptionInteractor::HasDailyRewardAvailable(RewardAvailableCallback callback) {
    if (_rewardGiver) _rewardGiver->HasReward(std::move(callback));
}

void MultiplayerSubscriptionInteractor::CollectDailyReward(RewardCollectedCallback callback) {
    if (_rewardGiver) {
        // The callback is handed over by move, so it must not be used after this call.
        _rewardGiver->ConsumeReward(std::move(callback));
    } else if (callback) {
        // The check before this branch matters because calling an empty std::function throws.
        callback(nullptr, std::nullopt);
    }
}

void MultiplayerSubscriptionInteractor::PersistAndLogDailyReward(const Ref<store::StoreItemPackData>& givenReward) {
    // A reward of currency alone has no pack that stands for it, and logging reads the pack: without this check that
    // reward would be logged through an empty pack. It is only saved.
    if (givenReward) analytics::Analytics::LogItemRewarded(*givenReward);
    App::SaveGame();
}

bool MultiplayerSubscriptionInteractor::ShowWeeklyPrice() {
    return GetConfig().ShowWeeklyPrice;
}

core::SaveValue MultiplayerSubscriptionInteractor::Save(const core::SaveDocument&) {
    core::SaveObject saved;
    saved.Set(SaveTag::LastDailyRewardDate, core::KarvexUtils::Serialize(_lastDailyRewardDate));
    saved.Set(SaveTag::DisplayedBannerAfterZivazAru, DisplayedBannerAfterZivazAru);
    saved.Set(SaveTag::DisplayedBannerAfterPvp, DisplayedBannerAfterPvp);
    saved.Set(SaveTag::DisplayedBannerAfterFirstBoost, DisplayedBannerAfterFirstBoost);
    saved.Set(SaveTag::GavePerks, GavePerks);
    saved.Set(SaveTag::LifetimeShowSubscriptionPopupCounter, _lifetimeShowSubscriptionPopupCounter);
    return saved;
}

void MultiplayerSubscriptionInteractor::Load(const core::SaveValue& value, const core::SaveDocument&) {
    // A save entry not in the written shape keeps the state as it is.
    if (!value.IsObject()) return;
    const core::SaveObject& saved = value.AsObject();
    const DateTime lastDailyRewardDate =
        core::KarvexUtils::ToDateTime(saved[SaveTag::LastDailyRewardDate].AsString(), DateTime::MinValue());
    // The smallest date-time is kept out of the conversion to UTC, which west of UTC would move it past the smallest:
    // a save without the date loads the smallest, wherever the device is.
    _lastDailyRewardDate =
        lastDailyRewardDate == DateTime::MinValue() ? DateTime::MinValue() : lastDailyRewardDate.ToUniversalTime();
    DisplayedBannerAfterZivazAru = saved[SaveTag::DisplayedBannerAfterZivazAru].AsBool();
    DisplayedBannerAfterPvp = saved[SaveTag::DisplayedBannerAfterPvp].AsBool();
    DisplayedBannerAfterFirstBoost = saved[SaveTag::DisplayedBannerAfterFirstBoost].AsBool();
    // A save without the counter keeps the current count rather than reading a missing entry.
    if (saved.Has(SaveTag::LifetimeShowSubscriptionPopupCounter)) {
        _lifetimeShowSubscriptionPopupCounter = saved[SaveTag::LifetimeShowSubscriptionPopupCounter].AsInt();
    }
    GavePerks = saved[SaveTag::GavePerks].AsBool();
}

}  // namespace karvex::subscriptions
