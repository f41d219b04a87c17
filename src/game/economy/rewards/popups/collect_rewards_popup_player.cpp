/*
 * Turns a batch of granted rewards into a queue of deferred steps and plays them one after another
 * on a popup. The Collect methods append steps, and the currency ones also add to running totals.
 * `Play` or `CollectRewards` then opens the popup and runs the first step, and each press of the
 * popup's next control runs another through `ShowNextReward`. When the queue is empty, `Finish`
 * closes the popup, signals the end and hands the totals to the top bar to animate. The vault and
 * loot box paths are routines that wait before they rejoin this flow.
 */
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"

#include <algorithm>
#include <utility>

#include "base/errors.h"
#include "base/guard.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/economy/rewards/popups/collect_rewards_popup.h"
#include "game/economy/rewards/screen/apply_and_deliver_claimable_receipt_rewards.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/mods/model/mod_manager.h"
#include "game/offers/vault/dezives_vault_data.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {
namespace {

using Player = CollectRewardsPopupPlayer;

// Seconds that `CollectAfterVaultOpens` waits between the start of the vault opening and the first
// reward. A change here has to keep step with the length of that opening.
constexpr float VaultOpeningTime = 5.75F;

bool Contains(const Player::Ids& ids, const std::string& id) {
    return std::ranges::find(ids, id) != ids.end();
}

}  // namespace

KARVEX_COMPONENT(CollectRewardsPopupPlayer);

Player& Player::Of(ui::PopupFactory& popups) {
    return *popups.GetOrCreateView<CollectRewardsPopupPlayer>();
}

// Looks the popup up on first use and wires it in the same step. Code that needs the popup goes
// through here rather than the field, so that the next control is bound exactly once: a second
// subscription would make one press skip a reward.
CollectRewardsPopup& Player::Popup() {
    if (!_collectRewardsPopup) {
        _collectRewardsPopup = GetComponentInParent<ui::PopupFactory>()->GetPreloaded<CollectRewardsPopup>();
        _collectRewardsPopup->SetCollectRewardsPopupPlayer(*this);
        _collectRewardsPopup->OnPressNext.Subscribe(this, &Player::ShowNextReward);
    }
    return *_collectRewardsPopup;
}

// Goes through `Popup`, so a listener can subscribe before any reward has been shown; the call
// itself may look the popup up.
Signal<ui::WindowView&>& Player::WillDismiss() {
    return Popup().WillDismiss;
}

// Reads the field rather than calling `Popup`, so that asking has no side effect. Before the first
// lookup the answer is false.
bool Player::IsShowingPopup() const {
    return _collectRewardsPopup && _collectRewardsPopup->IsShowing();
}

// Steps run in the order they are added. Returning the player lets calls be chained, also when a
// Collect method adds nothing.
Player& Player::Enqueue(Step step) {
    _rewardsToShow.push_back(std::move(step));
    return *this;
}

Player& Player::CollectWeaponReward(const Ids& weaponIds, bool goToHubAfterEquip) {
    for (const std::string& id : weaponIds) {
        // The id is copied into the step, which outlives the caller's list. The weapon is looked
        // up when its turn comes, not when it is queued.
        Enqueue([this, id, goToHubAfterEquip](CollectRewardsPopup& popup) {
            // The weapons were granted before they are shown; an id that names none of the profile's has nothing to
            // show, and goes on to the next reward rather than to an empty weapon layout.
            const Ref<weapons::WeaponData> weapon = App::User().GetGearFromId(id);
            // This step has already left the queue when it runs, so the call moves on to the
            // following reward, or finishes if there is none.
            if (!weapon) return ShowNextReward();
            popup.ShowWeapon(*weapon, goToHubAfterEquip);
        });
    }
    return *this;
}

// Walks the manager's list rather than the ids, so gear is shown in the manager's order, an id
// given twice is shown once, and an unknown id adds nothing. `CollectRewards` walks the ids
// instead and keeps their order and repeats.
Player& Player::CollectGearReward(const Ids& gearIds) {
    for (const Ref<gear::GearData>& gear : App::GearManager().AllGearList()) {
        if (Contains(gearIds, gear->UniqueId())) Enqueue([gear](CollectRewardsPopup& popup) { popup.ShowGear(*gear); });
    }
    return *this;
}

Player& Player::CollectTemporaryReward(const std::vector<metagame::TemporaryBoostDataOffers>& temporaryBoosts) {
    Ids ids;
    for (const metagame::TemporaryBoostDataOffers& boost : temporaryBoosts) ids.push_back(boost.id);
    return CollectTemporaryRewardByIds(ids);
}

// Same rules as `CollectGearReward`: the manager's order, no repeats, unknown ids ignored. The
// step holds a reference to the boost it found, not its id.
Player& Player::CollectTemporaryRewardByIds(const Ids& temporaryBoostIds) {
    for (const Ref<gear::TemporaryBoostData>& boost : App::GearManager().AllTemporaryBoosts()) {
        if (!Contains(temporaryBoostIds, boost->UniqueId())) continue;
        Enqueue([boost](CollectRewardsPopup& popup) { popup.ShowTemporaryBoost(*boost); });
    }
    return *this;
}

Player& Player::CollectModRewards(const Ids& modIds) {
    for (const std::string& id : modIds) {
        Enqueue([this, id](CollectRewardsPopup& popup) {
            // An unknown mod has nothing to show; it goes on to the next reward rather than leave the last one up for
            // one more press.
            const Ref<mods::ModData> mod = App::ModManager().GetModFromId(id);
            if (!mod) return ShowNextReward();
            popup.ShowMod(*mod);
        });
    }
    return *this;
}

Player& Player::CollectDecalReward(const std::string& decalId) {
    // Looked up while queueing, unlike mods and weapons, so an unknown decal never takes a place
    // in the queue.
    const Ref<gear::DecalData> decal = App::GearManager().FetchDecal(decalId);
    return decal ? Enqueue([decal](CollectRewardsPopup& popup) { popup.ShowDecal(*decal); }) : *this;
}

Player& Player::CollectPatternReward(const std::string& patternId) {
    const Ref<gear::PatternData> pattern = App::GearManager().FetchPattern(patternId);
    return pattern ? Enqueue([pattern](CollectRewardsPopup& popup) { popup.ShowPattern(*pattern); }) : *this;
}

Player& Player::CollectHardCurrency(int hardCurrency) {
    // Zero and negative amounts touch neither the total nor the queue.
    if (hardCurrency <= 0) return *this;
    // The total feeds the top bar at the end, while the step shows only its own amount: calls with
    // 50 and 20 give two steps and one count of 70.
    _hardRewarded += hardCurrency;
    return Enqueue(
        [hardCurrency](CollectRewardsPopup& popup) { popup.ShowHardCurrency(hardCurrency, "HardCurrencyName"); });
}

Player& Player::CollectSoftCurrency(std::int64_t softCurrency) {
    if (softCurrency <= 0) return *this;
    _softRewarded += softCurrency;
    return Enqueue(
        [softCurrency](CollectRewardsPopup& popup) { popup.ShowSoftCurrency(softCurrency, "SoftCurrencyName"); });
}

Player& Player::CollectPvpCurrency(int pvpCurrency) {
    if (pvpCurrency <= 0) return *this;
    _pvpRewarded += pvpCurrency;
    return Enqueue(
        [pvpCurrency](CollectRewardsPopup& popup) { popup.ShowPvpCurrency(pvpCurrency, "PvPCurrencyName"); });
}

// Does not check the amount: a zero would still queue a step, so `CollectRewards` filters before
// it calls. The sum per name starts at zero, so 5 and then 7 of one currency show as two steps and
// end as 12.
Player& Player::CollectGenericCurrency(const std::string& currencyName, int value) {
    _genericCurrenciesRewarded[currencyName] += value;
    // Both sprites are fetched now and copied into the step, so showing it needs no further
    // lookup.
    const Sprite icon = _currencyProvider.GetIconSprite(currencyName);
    const Sprite thumbnail = _currencyProvider.GetThumbnailSprite(currencyName);
    return Enqueue(
        [=](CollectRewardsPopup& popup) { popup.ShowGenericCurrency(value, currencyName, icon, thumbnail); });
}

Player& Player::CollectSpecialBullets(const std::string& id, int amount) {
    const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(id);
    return bullet ? Enqueue([=](CollectRewardsPopup& popup) { popup.ShowSpecialBullet(*bullet, amount); }) : *this;
}

Player& Player::CollectGeneric(const std::string& title, const std::string& spriteName, const std::string& comment) {
    // The capture by value copies the strings behind the reference parameters; they may be gone by
    // the time the step runs.
    return Enqueue([=](CollectRewardsPopup& popup) { popup.ShowGenericItem(title, spriteName, comment); });
}

Player& Player::CollectGeneric(const std::string& title, const Ref<Texture>& tex, const std::string& comment) {
    return Enqueue([=](CollectRewardsPopup& popup) { popup.ShowGenericItem(title, tex, comment); });
}

Player& Player::CollectFeatureUnlocked(const std::string& unlockedTitle, const Sprite& featureIcon,
                                       const std::string& featureName) {
    return Enqueue(
        [=](CollectRewardsPopup& popup) { popup.ShowFeatureUnlocked(unlockedTitle, featureIcon, featureName); });
}

Player& Player::CollectPendingLootBoxes() {
    // This step shows nothing itself and returns at once. The routine it starts calls
    // `ShowNextReward` when the last box is closed, so the queue goes on without a press.
    return Enqueue([this](CollectRewardsPopup&) { StartRoutine(DeliverPendingLootBoxes()); });
}

Routine Player::DeliverPendingLootBoxes() {
    LootBoxService& service = App::ServicesProvider().GetLootBoxService();
    ui::PopupFactory& popups = *GetComponentInParent<ui::PopupFactory>();
    const Ref<ui::WindowFactory> windows = Windows();
    const std::unique_ptr<ApplyAndDeliverClaimableReceiptRewards> presenter =
        windows ? LootBoxUtils::CreateApplyAndDeliverClaimableReceiptRewards(*windows, popups) : nullptr;
    // Without a presenter the pending boxes stay queued for a later delivery rather than being taken and dropped.
    std::optional<PendingLootBox> next = presenter ? service.GetClaimableFromCurrentSession() : std::nullopt;
    // Takes down the model of a weapon shown just before.
    Popup().DisableWeaponView();
    // Takes one box at a time and asks again only after the current one is closed, so boxes that
    // become claimable meanwhile are presented too.
    for (; next; next = service.GetClaimableFromCurrentSession()) {
        const LootBoxData* data = service.GetLootBoxDataById(next->lootBoxID);
        // A box whose definition has not come from the server, or that has no visual, is shown over no background.
        const std::string background =
            data && data->lootBoxItemData ? data->lootBoxItemData->LootBoxRewardScreenBackgroundName : "";
        // Shared with the callback rather than captured by reference, so the flag stays valid
        // however long the presenter keeps the callback.
        const auto closed = std::make_shared<bool>(false);
        // The last argument is worked out after this box has been taken from the service, so it is
        // true when no other box is left to claim.
        presenter->ApplyAndPresentReward(
            next->receipt, background, LootBoxBundleProvider::LootBoxBundleName, [closed] { *closed = true; },
            service.GetClaimableFromCurrentSessionAmount() == 0);
        while (!*closed) co_await NextFrame();
    }
    // Also reached when there was no presenter or no box, so the rewards queued behind this step
    // are not stranded.
    ShowNextReward();
}

// The vault's interactor lives with the application; a popup played while it is being taken down (or built alone) has
// no vault to hold.
// `ShowNextReward` is bound to the popup's next control once, when the popup is first looked up (`Popup`); binding it
// here again, after removing it, would leave the same single binding.
void Player::Play(const std::string& title) {
    // The lock is released at the end of `Finish`, so it spans the whole run of rewards.
    if (App::IsValid()) App::DezivesVaultInteractor().LockAnimations();
    Popup().SetTitle(title);
    Popup().Show();
    // With an empty queue this goes straight to `Finish`, which dismisses the popup and still
    // signals the end.
    ShowNextReward();
}

void Player::CollectRewards(const std::string& title, const RewardSet& rewards) {
    if (App::IsValid()) App::DezivesVaultInteractor().LockAnimations();
    Popup().SetTitle(title);
    // Starts from an empty queue: steps still waiting from earlier Collect calls are dropped,
    // while `Play` keeps and shows them.
    _rewardsToShow.clear();
    _pvpRewarded += rewards.pvpCurrency;
    _softRewarded += rewards.softCurrency;
    _hardRewarded += rewards.hardCurrency;
    CollectWeaponReward(rewards.weaponIds, false);
    for (const std::string& id : rewards.gearIds) {
        if (const Ref<gear::GearData> gear = App::GearManager().GetGearFromId(id)) {
            Enqueue([gear](CollectRewardsPopup& popup) { popup.ShowGear(*gear); });
        }
    }
    for (const metagame::TemporaryBoostDataOffers& entry : rewards.temporaryBoosts) {
        if (const Ref<gear::TemporaryBoostData> boost = App::GearManager().GetBoostById(entry.id)) {
            Enqueue([boost](CollectRewardsPopup& popup) { popup.ShowTemporaryBoost(*boost); });
        }
    }
    CollectModRewards(rewards.modIds).CollectDecalReward(rewards.decalId).CollectPatternReward(rewards.patternId);
    // The totals have the amounts already.
    if (const int hard = rewards.hardCurrency; hard > 0) {
        // Queued directly rather than through `CollectHardCurrency`, which would add the amount a
        // second time: a reward of 50 would be counted up as 100.
        Enqueue([hard](CollectRewardsPopup& popup) { popup.ShowHardCurrency(hard, "HardCurrencyName"); });
    }
    if (const int pvp = rewards.pvpCurrency; pvp > 0) {
        Enqueue([pvp](CollectRewardsPopup& popup) { popup.ShowPvpCurrency(pvp, "PvPCurrencyName"); });
    }
    if (const std::int64_t soft = rewards.softCurrency; soft > 0) {
        Enqueue([soft](CollectRewardsPopup& popup) { popup.ShowSoftCurrency(soft, "SoftCurrencyName"); });
    }
    // Generic currencies were not added to the totals above, so these do go through the method
    // that adds them.
    for (const auto& [name, amount] : rewards.genericCurrencies) {
        if (amount > 0) CollectGenericCurrency(name, amount);
    }
    // One step covers all the boxes: three offers still queue a single step, since the routine
    // empties the service's claimable list itself.
    if (!rewards.lootBoxOffers.empty()) CollectPendingLootBoxes();
    for (const metagame::ItemAmount& bullets : rewards.specialBullets) {
        if (bullets.amount > 0) CollectSpecialBullets(bullets.id, bullets.amount);
    }
    Popup().Show();
    ShowNextReward();
}

void Player::CollectRewards(const std::string& title, const Ids& weaponIds, std::int64_t softCurrency, int hardCurrency,
                            int pvpCurrency) {
    // Fields not named here keep their defaults. The names must stay in the order in which
    // `RewardSet` declares them, or this does not compile.
    CollectRewards(title, {.weaponIds = weaponIds,
                           .hardCurrency = hardCurrency,
                           .pvpCurrency = pvpCurrency,
                           .softCurrency = softCurrency});
}

void Player::CollectVaultRewards(const offers::DezivesVaultRewardToDeliver& reward) {
    RewardSet rewards;
    rewards.weaponIds = reward.WeaponIdList();
    // A missing amount becomes zero, which later queues no step.
    rewards.softCurrency = reward.SoftCurrencyRewardAmount().value_or(0);
    rewards.hardCurrency = reward.HardCurrencyRewardAmount().value_or(0);
    rewards.pvpCurrency = reward.PvpCurrencyRewardAmount().value_or(0);
    const std::string title = localization::Localization::Get("DezivesVaultTitle");
    Popup().SetTitle(title);
    Popup().Show();
    Popup().ShowVaultOpening();
    // Only the opening is on screen so far. The queue is filled and the animations are locked when
    // `CollectRewards` runs after the wait.
    StartRoutine(CollectAfterVaultOpens(title, std::move(rewards)));
}

// Takes both arguments by value because the routine outlives its caller; references would dangle
// after the first wait.
Routine Player::CollectAfterVaultOpens(std::string title, RewardSet rewards) {
    co_await Seconds(VaultOpeningTime);
    CollectRewards(title, rewards);
}

void Player::ShowNextReward() {
    if (_rewardsToShow.empty()) return Finish();
    // The step is moved out and removed before it runs, because it may call this method again:
    // left at the front, it would be run a second time, and popping it from inside would destroy
    // it while running.
    const Step step = std::move(_rewardsToShow.front());
    _rewardsToShow.pop_front();
    step(Popup());
}

void Player::Finish() {
    // The totals are taken before anyone hears of the end: rewards that a listener queues then are counted at their
    // own end, not animated with these.
    const std::int64_t hard = std::exchange(_hardRewarded, 0);
    const std::int64_t soft = std::exchange(_softRewarded, 0);
    const std::int64_t pvp = std::exchange(_pvpRewarded, 0);
    const OrderedMap<std::string, int> generic = std::exchange(_genericCurrenciesRewarded, {});
    // Dismissed first, so that whoever waited for the end can present rewards of their own.
    Popup().Dismiss();
    // Listeners may queue and play new rewards from here. The locals above keep this run's amounts
    // apart from theirs.
    OnDoneDisplayingRewards();
    const Ref<menus::MenusUiControl> shell = _control ? _control : menus::MenusUiControl::Find();
    // The request is cleared only when there is a shell to act on it, and then just once, so the
    // next run does not open the missions screen again.
    if (shell && std::exchange(_goToHub, false)) {
        shell->ShowScreen(menus::MenusScreen::Missions);
    }
    // The map is a local, so the pointer is good only for the length of this call.
    PlayCurrenciesAnimations(hard, soft, pvp, &generic, 0);
    if (App::IsValid()) App::DezivesVaultInteractor().UnlockAnimations();
}

void Player::InjectDependencies(menus::MenusUiControl* menuControl) {
    // May be null; `Finish` then searches for a control itself.
    _control = menuControl;
}

// Searches anew on each call and may find nothing, so callers check the result.
Ref<ui::WindowFactory> Player::Windows() {
    return FindObjectOfType<ui::WindowFactory>();
}

void Player::PlayCurrenciesAnimations(std::int64_t hard, std::int64_t soft, std::int64_t tokens,
                                      const OrderedMap<std::string, int>* genericCurrencies, float delay) {
    // A scene without a window factory (a test's bare popup root) has no top bar to count the currencies up.
    const Ref<ui::WindowFactory> windows = Windows();
    const Ref<home::TopBarView> topBar = windows ? windows->Get<home::TopBarView>() : nullptr;
    if (topBar) topBar->PlayCurrenciesAnimations(hard, soft, tokens, genericCurrencies, delay);
}

// Puts the amount in the slot of its currency and zero in the others: 300 of soft currency becomes
// the call (0, 300, 0) with no generic map. Any other currency type throws before anything is
// animated.
void Player::PlayCurrencyAnimation(std::int64_t amount, store::CurrencyType currencyType, float delay) {
    switch (currencyType) {
        case store::CurrencyType::SoftCurrency: return PlayCurrenciesAnimations(0, amount, 0, nullptr, delay);
        case store::CurrencyType::HardCurrency: return PlayCurrenciesAnimations(amount, 0, 0, nullptr, delay);
        case store::CurrencyType::PVPCurrency: return PlayCurrenciesAnimations(0, 0, amount, nullptr, delay);
        default: throw OutOfRangeError("currencyType");
    }
}

}  // namespace karvex::economy
