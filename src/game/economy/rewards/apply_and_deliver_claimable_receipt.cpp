/*
 * Turns a receipt into grants on the player's profile and then into a queue of things for the
 * popup player to show. `Apply` makes the grants at once and returns a function that does the
 * showing; `ApplyAndPresentReward` runs that function straight away. Compensations are folded into
 * the receipt's own gems, gold and tokens, so a replaced item is both granted and shown as more
 * currency. The end of the show comes back through a signal that is subscribed to in the
 * constructor and released in `Dispose`.
 */
#include "game/economy/rewards/apply_and_deliver_claimable_receipt.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "base/fields.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/economy/lootboxes/loot_box_service.h"
#include "game/economy/rewards/claimable_receipt.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/mods/model/mod_data.h"
#include "game/mods/model/mod_manager.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::economy {
namespace {

// Starts from the receipt's own amounts and grows with the compensations, so that each currency is
// granted and shown as one sum.
struct Totals {
    int gems = 0;
    std::int64_t gold = 0;
    int tokens = 0;

    // Amounts of zero or less are ignored: 100 gold and a compensation of 50 make 150, while one
    // of -50 leaves 100.
    void Add(const ClaimableReceipt::CompensationReceipt& compensation) {
        if (compensation.gold > 0) gold += compensation.gold;
        if (compensation.tokens > 0) tokens += compensation.tokens;
        if (compensation.gems > 0) gems += compensation.gems;
    }
};

}  // namespace

ApplyAndDeliverClaimableReceipt::ApplyAndDeliverClaimableReceipt(
    CollectRewardsPopupPlayer& collectRewardsPopupPlayer, const store::ProfileRewardApplier& profileRewardApplier)
    : _collectRewardsPopupPlayer(&collectRewardsPopupPlayer), _profileRewardApplier(profileRewardApplier) {
    collectRewardsPopupPlayer.OnDoneDisplayingRewards.Subscribe(this,
                                                                &ApplyAndDeliverClaimableReceipt::PlayingRewardsIsDone);
}

ApplyAndDeliverClaimableReceipt::~ApplyAndDeliverClaimableReceipt() {
    Dispose();
}

// Also run by the destructor, when the player, a popup of the scene, may have gone before its owner lets this go.
void ApplyAndDeliverClaimableReceipt::Dispose() {
    if (_collectRewardsPopupPlayer) _collectRewardsPopupPlayer->OnDoneDisplayingRewards.UnsubscribeAll(this);
}

void ApplyAndDeliverClaimableReceipt::PlayingRewardsIsDone() {
    // The callback is optional, and calling an empty `std::function` would throw.
    if (OnDonePlayingRewards) OnDonePlayingRewards();
}

std::vector<std::string> ApplyAndDeliverClaimableReceipt::GiveMods(const ClaimableReceipt& receipt) {
    std::vector<std::string> given;
    mods::ModManager& modManager = App::ModManager();
    for (const ClaimableReceipt::ModReceipt& mod : receipt.mods) {
        // An id that the mod manager does not know is passed over and is missing from the answer.
        if (const Ref<mods::ModData> known = modManager.GetModFromId(mod.id)) {
            // For a mod whose highest level is 5, level 0 becomes 1 and level 9 becomes 5.
            // `std::clamp` needs the highest level to be at least 1.
            modManager.AddOwnedMod(*known, std::clamp(mod.level, 1, known->MaxLevel()), 0);
            given.push_back(mod.id);
        }
    }
    return given;
}

void ApplyAndDeliverClaimableReceipt::ApplyAndPresentReward(const ClaimableReceipt& receipt) {
    // The second pair of parentheses runs the presentation that `Apply` has returned.
    Apply(receipt)();
}

std::function<void()> ApplyAndDeliverClaimableReceipt::Apply(const ClaimableReceipt& receipt) {
    // Filled by position: gems, gold, tokens, as `Totals` declares them.
    Totals totals{receipt.gems, receipt.gold, receipt.tokens};
    std::vector<std::pair<std::string, int>> bulletsShown;

    std::vector<std::string> weaponIds;
    for (const ClaimableReceipt::WeaponReceipt& weapon : receipt.weapons) {
        // A compensated weapon is neither given nor listed, so the popup shows only the currency
        // that stands in for it. Gear and boosts below follow the same rule.
        if (weapon.compensation) {
            totals.Add(*weapon.compensation);
        } else {
            _profileRewardApplier.GiveWeapon(weapon.id);
            weaponIds.push_back(weapon.id);
        }
    }
    std::vector<std::string> gearIds;
    for (const ClaimableReceipt::GearReceipt& gear : receipt.gears) {
        if (gear.compensation) {
            totals.Add(*gear.compensation);
        } else {
            _profileRewardApplier.GiveGear(gear.id);
            gearIds.push_back(gear.id);
        }
    }
    std::vector<std::string> boostIds;
    for (const ClaimableReceipt::TemporaryBoostReceipt& boost : receipt.temporaryBoosts) {
        if (boost.compensation) {
            totals.Add(*boost.compensation);
        } else {
            _profileRewardApplier.GiveTemporaryBoostById(boost.id);
            boostIds.push_back(boost.id);
        }
    }
    const bool givesCurrencies = !receipt.currencies.empty();
    // The whole map goes to the applier, entries of zero included; only the presentation below
    // filters by amount.
    if (givesCurrencies) _profileRewardApplier.GiveGenericCurrency(receipt.currencies);
    for (const ClaimableReceipt::SpecialBulletReceipt& bullets : receipt.specialBullets) {
        // Not an either-or as for the items above: one entry may add its compensation and give
        // bullets too.
        if (bullets.compensation) totals.Add(*bullets.compensation);
        if (bullets.amount > 0) {
            _profileRewardApplier.GiveSpecialBullet({bullets.id, bullets.amount});
            bulletsShown.emplace_back(bullets.id, bullets.amount);
        }
    }
    // The totals are complete only after all the loops above, so the three currencies are given
    // here and not earlier.
    if (totals.gems > 0) _profileRewardApplier.GiveDiamonds(totals.gems);
    if (totals.gold > 0) _profileRewardApplier.GiveGold(totals.gold);
    if (totals.tokens > 0) _profileRewardApplier.GiveBattleTokens(totals.tokens);
    const bool addedLootBoxes = !receipt.lootBoxes.empty();
    if (addedLootBoxes) {
        LootBoxService& lootBoxes = App::ServicesProvider().GetLootBoxService();
        for (const metagame::LootBoxOffer& offer : receipt.lootBoxes) {
            for (const JsonValue& boxReceipt : offer.receipts) {
                // Each box of an offer has its own receipt, nested as JSON; it is parsed and filed
                // under the ids of its offer.
                lootBoxes.AddLootBoxReceipt(FromJson<ClaimableReceipt>(boxReceipt), offer.lootBoxID,
                                            offer.lootBoxVisualID);
            }
        }
    }

    // Everything is captured by value, since `receipt` is only a reference and may be gone when
    // the show runs. The player is captured in place of `this`, so the function does not need this
    // object to be alive.
    return [player = _collectRewardsPopupPlayer, totals, weaponIds, gearIds, boostIds, bulletsShown,
            currencies = receipt.currencies, addedLootBoxes] {
        // A show deferred by `Apply` may come after the menus that own the popup player have gone; the grant stands.
        if (!player) return;
        // The bullets go first, as when they are queued while being given.
        for (const auto& [id, amount] : bulletsShown) player->CollectSpecialBullets(id, amount);
        player->CollectSoftCurrency(totals.gold)
            .CollectHardCurrency(totals.gems)
            .CollectPvpCurrency(totals.tokens)
            .CollectWeaponReward(weaponIds, false)
            .CollectGearReward(gearIds)
            .CollectTemporaryRewardByIds(boostIds);
        for (const auto& [name, amount] : currencies) {
            if (amount > 0) player->CollectGenericCurrency(name, amount);
        }
        // These boxes were handed to the loot box service by the grant above; here the player is
        // only told to collect them.
        if (addedLootBoxes) player->CollectPendingLootBoxes();
        // Starts the show, so it must follow the calls that fill the queue.
        player->Play("");
    };
}

}  // namespace karvex::economy
