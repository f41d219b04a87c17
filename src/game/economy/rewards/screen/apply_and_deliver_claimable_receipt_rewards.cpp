/*
 * Grants what a receipt lists and, in the same pass, builds one reward view per shown entry on a
 * shared rewards screen. The number of views is worked out first, because it decides how many rows
 * exist and which row each view joins. The top-bar feedback and the caller's close action are
 * stored in a signal that fires after the screen's dismissal has cleaned up. The presenting flag
 * ties these steps together: it is set when a presentation starts and cleared on the first
 * dismissal heard, so the ending runs once.
 */
#include "game/economy/rewards/screen/apply_and_deliver_claimable_receipt_rewards.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "base/guard.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/download_util.h"
#include "game/economy/lootboxes/loot_box_utils.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/screen/reward_view.h"
#include "game/economy/rewards/screen/rewards_screen_popup_view.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/home/topbar/top_bar_view.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::economy {
namespace {

using core::FormattedString;
using Data = RewardViewController::ViewData;

// Used for gold from the receipt and from compensation alike, so the amount granted and the amount
// written on the view are the same multiplied figure.
std::int64_t Multiplied(std::int64_t gold) {
    return App::IapSoftCurrencyMultiplier().GetMultipliedValue(gold);
}

// For text only: GiveDiamonds is passed the receipt's own number, not this converted one.
std::string HardDisplay(std::int64_t gems) {
    return FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(gems));
}

/// A screen not yet placed under a canvas is measured against the canvas's reference width; a container without a
/// layout has neither padding nor spacing.
int ComputeMaxRewardsPerRow(RewardsScreenPopupView& screen) {
    const Ref<Canvas> canvas = screen.GetComponentInParent<Canvas>(true);
    const Ref<RectTransform> canvasRect = canvas ? canvas->GetComponent<RectTransform>() : Ref<RectTransform>();
    const float canvasWidth = canvasRect ? canvasRect->Width() : Canvas::ReferenceSize.x;
    const Ref<LayoutGroup> layout = screen.RewardsContainer()->GetComponent<LayoutGroup>();
    const float padding = layout ? layout->Padding().left + layout->Padding().right : 0;
    const float spacing = layout ? layout->Gap().x : 0;
    const Ref<RectTransform> templateRect = screen.RewardViewTemplate()->GetComponent<RectTransform>();
    const float templateWidth = templateRect ? templateRect->Width() : 0;
    // One slot is a view and the gap after it. With a canvas of 1000, 40 of padding in all, a
    // template of 200 and a gap of 20, the result is 960 / 220 = 4.36, cut to 4.
    const float slot = templateWidth + spacing;
    // The layout is made to hold at least one view a row; a template without a width, or one wider than the canvas,
    // would leave a capacity of 0 that the row count divides by.
    return slot > 0 ? std::max(1, static_cast<int>((canvasWidth - padding) / slot)) : 1;
}

}  // namespace

ApplyAndDeliverClaimableReceiptRewards::ApplyAndDeliverClaimableReceiptRewards(
    ui::LazyViewReference<RewardsScreenPopupView> rewardScreenLazyViewReference,
    ui::LazyViewReference<home::TopBarView> topBarLazyViewReference,
    const store::ProfileRewardApplier& profileRewardApplier, bundles::DownloaderHandle bundleDownloader)
    : _rewardScreenLazyViewReference(std::move(rewardScreenLazyViewReference)),
      _topBarLazyViewReference(std::move(topBarLazyViewReference)),
      _bundleDownloader(std::move(bundleDownloader)),
      _profileRewardApplier(profileRewardApplier) {
    // Reads the member, as the parameter has been moved from by now. The width is measured only
    // here, so a canvas resized later keeps the old capacity.
    _maxRewardsPerRow = ComputeMaxRewardsPerRow(*_rewardScreenLazyViewReference.Value());
}

ApplyAndDeliverClaimableReceiptRewards::~ApplyAndDeliverClaimableReceiptRewards() {
    // Only takes the views down. The closing signal is not raised here, so an owner that needs the
    // feedback and the close action must call Dispose first.
    if (_presenting) CleanUp();
    if (_backgroundDownload) _backgroundDownload->Dispose();
}

// Patterns and decals come in as numbers of different ids, not of units, since each id gets one
// view. A new kind of reward must be counted here as well as shown: a receipt with a count of 0
// gets no row, and AddView would find none to use.
int ApplyAndDeliverClaimableReceiptRewards::CountRewards(const ClaimableReceipt& receipt, int patterns, int decals) {
    int count = static_cast<int>(receipt.weapons.size() + receipt.gears.size() + receipt.specialBullets.size());
    count += (receipt.gold > 0 ? 1 : 0) + (receipt.gems > 0 ? 1 : 0) + (receipt.tokens > 0 ? 1 : 0);
    count +=
        static_cast<int>(std::ranges::count_if(receipt.currencies, [](const auto& pair) { return pair.second > 0; }));
    return count + patterns + decals;
}

int ApplyAndDeliverClaimableReceiptRewards::RowOf(int index, int rewardCount, int maxRewardsPerRow) {
    // Everything stays in the first row while it fits. Once it does not, the split is at half,
    // rounded down: 7 rewards with a capacity of 4 put indexes 0 to 2 in the first row and 3 to 6
    // in the second.
    return rewardCount > maxRewardsPerRow && index >= rewardCount / 2 ? 1 : 0;
}

void ApplyAndDeliverClaimableReceiptRewards::ApplyAndPresentReward(const ClaimableReceipt& receipt,
                                                                   const std::string& backgroundAssetName,
                                                                   const std::string& bundleName,
                                                                   std::function<void()> onClose,
                                                                   bool showCurrenciesFeedback) {
    RewardsScreenPopupView& screen = *_rewardScreenLazyViewReference.Value();
    // A presentation that starts while another is still up takes the screen over: the earlier views would otherwise
    // stay in its rows beside the new ones.
    if (_presenting) CleanUp();
    _presenting = true;
    screen.SetCanDismiss(false);
    // Once, however many presentations take the screen over before it closes.
    screen.OnDismiss.Unsubscribe(this, &ApplyAndDeliverClaimableReceiptRewards::OnScreenDismissed);
    screen.OnDismiss.Subscribe(this, &ApplyAndDeliverClaimableReceiptRewards::OnScreenDismissed);
    // The clean-up heard on WillDismiss also ends the presentation (feedback, `onClose`, the event), so that a close
    // that bypasses `OnDismiss`, as the popup base's own back-key dismissal does, still ends it exactly once.
    screen.WillDismiss.Subscribe(this, &ApplyAndDeliverClaimableReceiptRewards::OnWillDismiss);
    // Counts the views made so far. It gives each view its index and row, and at the end the delay
    // of the tap-to-continue animation.
    _currentRewardIndex = 0;
    // Copies, because the feedback runs when the screen closes, long after the caller's receipt
    // may have gone.
    const int keptGems = receipt.gems;
    const std::int64_t keptGold = receipt.gold;
    const int keptTokens = receipt.tokens;
    const OrderedMap<std::string, int> keptCurrencies = receipt.currencies;

    // The jackpot keys and the default animation are read by each AddView call, so both must be
    // set before the first view is made.
    _jackpots = LootBoxUtils::GetJackpotRewardInfo();
    _defaultAnimation = screen.GetRewardAnimation(RewardVisualType::Default);

    // Keyed by id, so a boost listed twice becomes one view with the text 2, although it is added
    // to the player's stock one unit at a time. An id that matches no boost is neither granted nor
    // counted.
    OrderedMap<std::string, int> patterns;
    OrderedMap<std::string, int> decals;
    const std::vector<Ref<gear::TemporaryBoostData>> boosts = App::GearManager().AllTemporaryBoosts();
    for (const ClaimableReceipt::TemporaryBoostReceipt& entry : receipt.temporaryBoosts) {
        for (const Ref<gear::TemporaryBoostData>& boost : boosts) {
            if (boost->UniqueId() != entry.id) continue;
            (boost->ItemCategory == store::ItemCategory::Pattern ? patterns : decals)[entry.id] += 1;
            boost->SilentAdd(1);
        }
    }

    _rewardCount = CountRewards(receipt, static_cast<int>(patterns.size()), static_cast<int>(decals.size()));
    _rewardsRows.clear();
    // Division rounded up: with a capacity of 4, 5 rewards need (5 + 3) / 4 = 2 rows and none need
    // 0. The cap of 2 matches RowOf, which knows no third row, so 9 rewards are shown as 4 and 5.
    const int rowsNeeded = (_rewardCount + _maxRewardsPerRow - 1) / _maxRewardsPerRow;
    for (int row = 0; row < std::min(rowsNeeded, 2); ++row) {
        const Ref<SceneObject> made = Instantiate(screen.RewardsRowTemplate(), screen.RewardsContainer());
        made->SetActive(true);
        _rewardsRows.push_back(made);
    }

    // The blocks from here to the gold run in display order, as each view takes the next index.
    // Moving one changes where its views appear and when their turn comes.
    for (const ClaimableReceipt::WeaponReceipt& weapon : receipt.weapons) {
        if (App::User().GetGearFromId(weapon.id)) _profileRewardApplier.GiveWeapon(weapon.id);
        AddItemView(RewardType::Weapon, weapon.id, weapon.compensation, "weapon");
    }
    for (const ClaimableReceipt::GearReceipt& gear : receipt.gears) {
        if (App::GearManager().GetGearFromId(gear.id)) _profileRewardApplier.GiveGear(gear.id);
        AddItemView(RewardType::Gear, gear.id, gear.compensation, "gear");
    }
    // Counts of boosts and bullets are written whole, grouped as the game writes every number; only currency amounts
    // take the big-number format.
    for (const auto& [id, count] : patterns) {
        AddView({.ItemId = id, .Text = localization::Number(count), .Type = RewardType::TemporaryBoost}, "pattern");
    }
    for (const auto& [id, count] : decals) {
        AddView({.ItemId = id, .Text = localization::Number(count), .Type = RewardType::TemporaryBoost}, "decal");
    }
    for (const ClaimableReceipt::SpecialBulletReceipt& bullets : receipt.specialBullets) {
        const Ref<mods::SpecialBulletData> bullet = App::SpecialBulletManager().GetBulletById(bullets.id);
        if (!bullet) continue;
        // The manager is passed the new total, while the view shows only what was received: with
        // 20 held and 5 in the receipt, it gets 25 and the view says 5.
        App::SpecialBulletManager().UpdateSpecialBulletsAmount({{bullets.id, bullet->Amount() + bullets.amount}},
                                                               false);
        AddView({.ItemId = bullets.id, .Text = localization::Number(bullets.amount), .Type = RewardType::SpecialBullet},
                nullptr);
    }
    if (receipt.gems > 0) {
        _profileRewardApplier.GiveDiamonds(receipt.gems);
        AddView({.CurrencyName = "hardCurrency", .Text = HardDisplay(receipt.gems), .Type = RewardType::Currency},
                "gems");
    }
    if (receipt.tokens > 0) {
        _profileRewardApplier.GiveBattleTokens(receipt.tokens);
        AddView({.CurrencyName = "pvpCurrency", .Text = FormattedString(receipt.tokens), .Type = RewardType::Currency},
                "token");
    }
    for (const auto& [name, amount] : receipt.currencies) {
        if (amount <= 0) continue;
        AddView({.CurrencyName = name, .Text = FormattedString(amount), .Type = RewardType::Currency}, name.c_str());
    }
    // The whole map is handed over in one call after the loop. Granting inside the loop as well
    // would give each currency twice.
    _profileRewardApplier.GiveGenericCurrency(receipt.currencies);
    if (receipt.gold > 0) {
        const std::int64_t gold = Multiplied(receipt.gold);
        _profileRewardApplier.GiveGold(gold);
        AddView({.CurrencyName = "softCurrency", .Text = FormattedString(gold), .Type = RewardType::Currency}, "gold");
    }

    // A local copy, so that the handler below holds the reference itself. It is resolved only when
    // the handler runs.
    const auto topBar = _topBarLazyViewReference;
    // Leaves a single handler. When a presentation takes over from another, the earlier one's
    // close action is dropped with it.
    OnPlayCurrencyRewardsAnimation.Clear();
    OnPlayCurrencyRewardsAnimation.Subscribe(this, [=] {
        if (showCurrenciesFeedback) {
            if (const Ref<home::TopBarView> bar = topBar.Value()) {
                bar->PlayCurrenciesAnimations(keptGems, keptGold, keptTokens,
                                              keptCurrencies.empty() ? nullptr : &keptCurrencies, 0);
            }
        }
        // Outside the feedback check, so the close action runs even when the feedback is turned
        // off or there is no top bar.
        if (onClose) onClose();
    });

    // Must follow the last AddView, because the index now equals the number of views. With an
    // incremental delay of 0.2 and 6 views, the tap animation waits 1.2.
    screen.SetupUiAndShow({.DelayTapToContinueAnimation =
                               _defaultAnimation.rewardIncrementalDelay * static_cast<float>(_currentRewardIndex),
                           .RewardAnimation = _defaultAnimation});

    // A wait left from an earlier presentation ends here, so that its picture does not arrive over
    // this one's.
    if (_backgroundDownload) _backgroundDownload->Dispose();
    _backgroundDownload.reset();
    // Without a downloader there is no bundle to wait for, and the picture is looked up at once.
    if (!_bundleDownloader || _bundleDownloader->IsReady()) {
        LoadBackground(backgroundAssetName, bundleName);
    } else {
        _backgroundDownload = std::make_unique<liveevents::AsyncBundleDownloaderViewController>(
            _logger, screen.BundleDownloadUtilView(), _bundleDownloader, std::string());
        // Subscribed before Present, so a bundle that becomes ready during that call is still
        // heard. The names are captured by value, since the parameters are references that end
        // with this call.
        _backgroundDownload->BundleReady.Subscribe(
            this, [this, backgroundAssetName, bundleName] { LoadBackground(backgroundAssetName, bundleName); });
        _backgroundDownload->Present();
    }

    screen.Show(std::make_shared<ui::OverlayDepthDecorator>());
    // The controllers were created while granting, but they start only now that the screen is
    // shown and all of them exist.
    for (const std::unique_ptr<RewardViewController>& controller : _rewardsViewController) controller->Present();
}

void ApplyAndDeliverClaimableReceiptRewards::AddItemView(
    RewardType type, const std::string& id, const std::optional<ClaimableReceipt::CompensationReceipt>& compensation,
    const char* jackpotKey) {
    Data data{.ItemId = id, .Type = type};
    // Every part of a compensation is granted, but the view has one currency name and one value.
    // Tokens come first, then gold, then gems: 5 tokens with 100 gold grants both and shows the
    // tokens.
    if (compensation) {
        const std::int64_t gold = compensation->gold > 0 ? Multiplied(compensation->gold) : 0;
        if (gold > 0) _profileRewardApplier.GiveGold(gold);
        if (compensation->gems > 0) _profileRewardApplier.GiveDiamonds(compensation->gems);
        if (compensation->tokens > 0) _profileRewardApplier.GiveBattleTokens(compensation->tokens);
        if (compensation->tokens > 0) {
            data.CompensationCurrencyName = "PvpCurrency";
            data.CompensationValue = FormattedString(compensation->tokens);
        } else if (gold > 0) {
            data.CompensationCurrencyName = "SoftCurrency";
            data.CompensationValue = FormattedString(gold);
        } else {
            data.CompensationCurrencyName = "HardCurrency";
            data.CompensationValue = HardDisplay(compensation->gems);
        }
    }
    // The same look-ups that decide in ApplyAndPresentReward whether the item itself is given, so
    // an item is shown exactly when it was granted.
    const bool known = type == RewardType::Weapon ? static_cast<bool>(App::User().GetGearFromId(id))
                                                  : static_cast<bool>(App::GearManager().GetGearFromId(id));
    // An item that the game does not know is not shown, but its compensation stands.
    if (known) AddView(std::move(data), jackpotKey);
}

void ApplyAndDeliverClaimableReceiptRewards::AddView(Data data, const char* jackpotKey) {
    RewardsScreenPopupView& screen = *_rewardScreenLazyViewReference.Value();
    const int row = RowOf(_currentRewardIndex, _rewardCount, _maxRewardsPerRow);
    // The row is picked from the total counted beforehand, not from the views made so far, so the
    // count and the rows must be ready before any call.
    const Ref<SceneObject>& parent = _rewardsRows.at(static_cast<std::size_t>(row));
    const Ref<RewardView> view = Instantiate(screen.RewardViewTemplate(), parent->GetTransform());
    view->GetSceneObject().SetActive(true);
    data.Index = _currentRewardIndex++;
    // A null key means the reward can never be a jackpot. Otherwise the key's presence decides,
    // and the value stored under it is not read.
    data.IsJackpot = jackpotKey && _jackpots.contains(jackpotKey);
    data.RewardAnimation = _defaultAnimation;
    _rewardsViewController.push_back(
        std::make_unique<RewardViewController>(_logger, view, _currencyBundleProvider, std::move(data)));
}

void ApplyAndDeliverClaimableReceiptRewards::LoadBackground(const std::string& backgroundAssetName,
                                                            const std::string& bundleName) {
    bundles::Bundles& bundles = App::Bundles();
    const Ref<Texture> picture = bundles.LoadAsset<Texture>(backgroundAssetName, bundles.GetBundle(bundleName));
    // If the picture is not found, the screen keeps the background it has.
    if (picture) _rewardScreenLazyViewReference->SetBackgroundImage(picture);
}

void ApplyAndDeliverClaimableReceiptRewards::OnScreenDismissed() {
    if (const Ref<RewardsScreenPopupView> screen = _rewardScreenLazyViewReference.Value()) {
        // Removed before the dismissal below, so that closing the screen does not lead back into
        // this handler.
        screen->OnDismiss.Unsubscribe(this, &ApplyAndDeliverClaimableReceiptRewards::OnScreenDismissed);
        // Its WillDismiss ends the presentation.
        screen->Dismiss(false);
    }
    if (_presenting) OnWillDismiss(*_rewardScreenLazyViewReference.Value());
}

void ApplyAndDeliverClaimableReceiptRewards::OnWillDismiss(ui::WindowView&) {
    if (!_presenting) return;
    // Cleared before anything else runs, so a second dismissal notice, or a Dispose called from
    // the close action, returns at once.
    _presenting = false;
    if (const Ref<RewardsScreenPopupView> screen = _rewardScreenLazyViewReference.Value()) {
        screen->OnDismiss.Unsubscribe(this, &ApplyAndDeliverClaimableReceiptRewards::OnScreenDismissed);
    }
    // Comes before the signal, so the close action finds the rows and controllers already gone.
    CleanUp();
    OnPlayCurrencyRewardsAnimation();
}

// Shared by dismissal, takeover and destruction. It leaves the presenting flag and the closing
// signal to its callers, because a takeover goes on presenting and must not run the close action.
void ApplyAndDeliverClaimableReceiptRewards::CleanUp() {
    if (const Ref<RewardsScreenPopupView> screen = _rewardScreenLazyViewReference.Value()) {
        screen->WillDismiss.Unsubscribe(this, &ApplyAndDeliverClaimableReceiptRewards::OnWillDismiss);
    }
    for (const Ref<SceneObject>& row : _rewardsRows) {
        // A row can already have gone along with the screen's own objects, hence the check.
        if (row) Destroy(*row);
    }
    _rewardsRows.clear();
    // Destruction waits for the end of the frame, so the views under the rows are still there to be disposed.
    for (std::unique_ptr<RewardViewController>& controller : _rewardsViewController) controller->Dispose();
    _rewardsViewController.clear();
}

void ApplyAndDeliverClaimableReceiptRewards::Dispose() {
    // Once dismissed, the feedback and `onClose` have run and the screen is down; a later dispose would run them a
    // second time and close the popup factory's one screen under whoever shows it next.
    if (!_presenting) return;
    // Takes the same path as a dismissal by the player, so the feedback and the close action run
    // here too.
    OnScreenDismissed();
}

}  // namespace karvex::economy
