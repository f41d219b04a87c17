// What the profile answers about weapons, consumables and prices.

#include <algorithm>
#include <limits>
#include "game/weapons/materials/materials_model.h"

#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/campaign/model/level_data.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/bullets/special_bullet_data.h"
#include "game/mods/bullets/special_bullet_manager.h"
#include "game/profile/profile.h"
#include "game/profile/tutorial.h"
#include "game/store/items/consumable_item_data.h"
#include "game/store/items/store_energy_pack_data.h"
#include "game/store/store.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profile {

namespace {

using weapons::WeaponData;
using Consumables = std::vector<Ref<store::IConsumableItem>>;

/// The first of those with the highest damage when fully upgraded.
Ref<WeaponData> Strongest(const std::vector<Ref<WeaponData>>& weapons) {
    // Only fully upgraded damage is compared, so the levels a weapon has now play no part. Maxed
    // damages of 40, 70 and 70 give the second weapon.
    const auto best =
        std::ranges::max_element(weapons, {}, [](const auto& weapon) { return weapon->MaxedParams().Damage(); });
    // An empty list gives an empty reference, so callers must be ready for a player who owns no
    // matching weapon.
    return best == weapons.end() ? nullptr : *best;
}

bool IsRifle(const Ref<WeaponData>& weapon) {
    return weapon->WeaponCategory() == weapons::Category::DeziveRifle;
}

/// Lets upgrades be tried on a weapon, unheard, and puts its levels back.
class UpgradeTrial {
public:
    // The levels are cloned before anything is raised; this snapshot is what the destructor puts
    // back.
    explicit UpgradeTrial(WeaponData& weapon) : _weapon(weapon), _ownLevels(weapon.Upgrades().Clone()) {}
    // A copy would write levels back a second time when it is destroyed.
    UpgradeTrial(const UpgradeTrial&) = delete;
    // Restoring here covers each way out of PlanUpgrades, the early empty returns and exceptions
    // included.
    ~UpgradeTrial() { _weapon.Upgrades().CopyLevelsFrom(*_ownLevels); }

    // The new level is set on a clone and then copied in, so SetLevel is not called on the
    // weapon's own upgrades.
    void Raise(const std::string& part) {
        const std::unique_ptr<core::IUpgrades> levels = _weapon.Upgrades().Clone();
        levels->SetLevel(part, levels->GetLevel(part) + 1);
        _weapon.Upgrades().CopyLevelsFrom(*levels);
    }

private:
    WeaponData& _weapon;
    std::unique_ptr<core::IUpgrades> _ownLevels;
};

// A count of zero means that the weapon is already enough as it stands, unlike an empty plan,
// which means that it cannot be made so.
struct UpgradePlan {
    int count = 0;
    std::int64_t softCost = 0;
};

/// The upgrades that make the weapon good enough for the level; empty when none would, or when they would cost the
/// whole budget or more before the weapon is enough.
std::optional<UpgradePlan> PlanUpgrades(WeaponData& weapon, const campaign::LevelData& level,
                                        std::int64_t budget = std::numeric_limits<std::int64_t>::max()) {
    // Tested on the maxed parameters first: a weapon that falls short even at its top is turned
    // down before any level is touched.
    if (!level.IsWeaponEnough(weapon.MaxedParams())) return std::nullopt;
    UpgradeTrial trial(weapon);
    UpgradePlan plan;
    const weapons::Params requirements = level.WeaponRequirements();
    while (!level.IsWeaponEnough(weapon.UpgradedParams())) {
        // The budget is tested before a step is added, so the last step may pass it. With a budget
        // of 100 and steps of 60, the cost goes 0, 60, 120: if the weapon is enough by then, a
        // plan costing 120 is returned, otherwise the next turn gives up.
        if (plan.softCost >= budget) return std::nullopt;
        const Ref<weapons::UpgradablePart> part = weapon.GetBestPartUpgrade(&requirements);
        // A weapon whose best part is already at its top would never become enough: stop instead of looping.
        if (!part || part->IsMaxedOut()) return std::nullopt;
        // Read before the level is raised, so this is the price of the step being taken. A part
        // without a soft currency price adds nothing to the cost but still counts as an upgrade.
        plan.softCost += part->SoftCurrencyCost().value_or(0);
        ++plan.count;
        // Raises the real weapon for the length of the trial, which is how the loop's next reading
        // of UpgradedParams sees the step.
        trial.Raise(part->PartName());
    }
    // The plan holds plain numbers, so it stays valid after the trial has put the levels back.
    return plan;
}

}  // namespace

std::vector<Ref<WeaponData>> Profile::OwnedWeapons() const {
    return core::OwnedItems(_weapons);
}

// An empty reference answers false before anything is read from it. The last test looks at the
// first region only and is the same for all weapons, so until it passes nothing can be selected.
bool Profile::CanSelectWeapon(const Ref<WeaponData>& weapon) const {
    return weapon && weapon->Amount() != 0 && TutorialProfile(_regions[0]).IsCompleted();
}

void Profile::SetSelectedWeapon(const Ref<WeaponData>& weapon) {
    // Comes before the check, so setting the present weapon again does not throw, even if it could
    // no longer be selected.
    if (!weapon || weapon == _selectedWeapon) return;
    if (!CanSelectWeapon(weapon)) throw ArgumentError("Can't select this weapon: " + weapon->Name());
    // The selection is changed before the weapon and the subscribers are told, so whoever asks for
    // the selected weapon from there gets the new one. The previous one may be empty.
    const Ref<WeaponData> previous = std::exchange(_selectedWeapon, weapon);
    weapon->WasSelected();
    SelectedWeaponChanged(previous, weapon);
}

// Goes by the list's order, not by strength.
Ref<WeaponData> Profile::FirstSelectableWeapon() const {
    const auto first = std::ranges::find_if(_weapons, [this](const auto& weapon) { return CanSelectWeapon(weapon); });
    return first == _weapons.end() ? nullptr : *first;
}

// An unknown id gives an empty reference; Load counts on that to leave no weapon selected.
Ref<WeaponData> Profile::GetGearFromId(std::string_view id) const {
    const auto found = std::ranges::find_if(_weapons, [id](const auto& weapon) { return weapon->UniqueId() == id; });
    return found == _weapons.end() ? nullptr : *found;
}

void Profile::OnItemBought(store::IBuyable& item, int /*quantity*/, store::Currency currency) {
    // One purchase counts as one refill, whatever its quantity.
    if (dynamic_cast<store::StoreEnergyPackData*>(&item)) ++_numberOfEnergyRefills;

    // An assembly stands for its weapon.
    const auto* assembly = dynamic_cast<weapons::WeaponAssemblyBuyable*>(&item);
    // Any other kind of item leaves this empty, and the method ends on the next line.
    const Ref<WeaponData> weapon =
        assembly ? assembly->WeaponToAssemble() : Ref<WeaponData>(dynamic_cast<WeaponData*>(&item));
    if (!weapon) return;
    // A selected weapon that is not owned gives way to the first selectable one. If there is none,
    // the setter ignores the empty reference and the selection stays.
    if (!weapon->Owned() && weapon == _selectedWeapon) SetSelectedWeapon(FirstSelectableWeapon());
    // Until the opening missions are done CanSelectWeapon fails, so a purchase made before then
    // raises neither event and selects nothing.
    if (!weapon->Owned() || !CanSelectWeapon(weapon)) return;
    if (assembly) {
        WeaponAssembled(weapon->UniqueId());
    } else {
        WeaponBought(*weapon, currency);
    }
    // The purchase takes over the selection only when there is none or its amount is zero;
    // otherwise the player's choice stands.
    if (!_selectedWeapon || _selectedWeapon->Amount() == 0) SetSelectedWeapon(weapon);
}

Ref<WeaponData> Profile::BestWeaponOwned() const {
    return Strongest(OwnedWeapons());
}

Ref<WeaponData> Profile::BestRifleOwned() const {
    std::vector<Ref<WeaponData>> rifles = OwnedWeapons();
    // OwnedWeapons returns a list of its own, so erasing from it leaves the profile's weapons
    // alone.
    std::erase_if(rifles, std::not_fn(IsRifle));
    return Strongest(rifles);
}

Ref<WeaponData> Profile::BestDeziveOwned() const {
    std::vector<Ref<WeaponData>> rifles = OwnedWeapons();
    // Special rifles are dropped too. With a plain rifle of 50 damage and a special one of 80,
    // this method answers with the first and BestRifleOwned with the second.
    std::erase_if(rifles, [](const auto& weapon) { return !IsRifle(weapon) || weapon->IsSpecial(); });
    return Strongest(rifles);
}

bool Profile::HasMadeAnyUpgrade() const {
    return std::ranges::any_of(OwnedWeapons(), [](const auto& weapon) { return weapon->TotalUpgrades() > 0; });
}

// Three places are searched, since an upgrade may be on an owned weapon, still on order in the
// store, or on gear. Owned gear above level zero counts without a look at its delivery time.
bool Profile::HasBoughtAnyUpgradeWithDeliveryTime() const {
    const auto wasDelivered = [](const auto& weapon) { return weapon->HasAnyUpgradeWithDeliveryTime(); };
    const auto takesTime = [](const auto& order) { return order->Item()->DeliveryTime() != TimeSpan::Zero(); };
    const auto isUpgraded = [](const auto& gear) { return gear->Upgrade().CurrentLevel() > 0; };
    return std::ranges::any_of(OwnedWeapons(), wasDelivered) ||
           std::ranges::any_of(_store->GetOrdersForType<weapons::UpgradablePart>(), takesTime) ||
           std::ranges::any_of(App::GearManager().OwnedGear(), isUpgraded);
}

bool Profile::HasAnyRecommendedParam() const {
    const Ref<LevelData> level = App::SelectedLevel();
    // Asked only while a weapon and a level are selected; without either there is nothing to recommend, where reading
    // it would fail.
    if (!level || !_selectedWeapon) return false;
    return level->HasRecommendedWeaponCategory(_selectedWeapon->WeaponCategory()) ||
           level->HasRecommendedWeaponParams(_selectedWeapon->UpgradedParams());
}

bool Profile::IsUpgradeRequired() const {
    if (_selectedWeapon && _selectedWeapon->BlockedUseByTier()) return true;
    // HasAnyRecommendedParam is false without a selected level, so it must come first: it guards
    // the reading of that level. The tier block above needs no level.
    return HasAnyRecommendedParam() && App::SelectedLevel()->RequirementsBlockProgress();
}

// Not the strict opposite of IsUpgradeRequired: a weapon blocked by its tier can make both true
// when the level's requirements do not block progress.
bool Profile::IsUpgradeRecommended() const {
    return HasAnyRecommendedParam() && !App::SelectedLevel()->RequirementsBlockProgress();
}

bool Profile::HasMoneyForSelectedLevel() const {
    const Ref<LevelData> level = _regions.SelectedLevel();
    return level && HasMoneyForLevel(*level);
}

bool Profile::HasMoneyForLevel(LevelData& level) const {
    // Asked only while a weapon is selected; without one there is nothing to pay for, where reading it would fail.
    if (!_selectedWeapon) return false;
    // The balance is the budget, which ends the planning early once the money has run out.
    const std::optional<UpgradePlan> plan = PlanUpgrades(*_selectedWeapon, level, SoftCurrency());
    // The second comparison is needed because a plan's last step may pass the budget: a plan of
    // 120 against a balance of 100 is refused here.
    return plan && plan->softCost < SoftCurrency();
}

int Profile::UpgradesCountForlevel(LevelData& level) const {
    // Asked only while a weapon is selected; without one no upgrade can help, where reading it would fail.
    const auto plan = _selectedWeapon ? PlanUpgrades(*_selectedWeapon, level) : std::nullopt;
    // The largest int stands for "no number of upgrades will do", so a caller must not add to it.
    // No budget is given, so price does not limit the count.
    return plan ? plan->count : std::numeric_limits<int>::max();
}

Consumables Profile::AllConsumables() const {
    Consumables all;
    const auto append = [&all](const auto& items) { all.insert(all.end(), items.begin(), items.end()); };
    append(App::GearManager().AllPatterns());
    append(App::GearManager().AllDecals());
    // The special bullets' manager is one of the services; a profile asked before they exist lists none of them.
    if (const auto* bullets = app::Holdings::Find<mods::SpecialBulletManager>()) append(bullets->AllSpecialBullets());
    append(_inventory.OfType<store::ConsumableItemData>());
    return all;
}

Consumables Profile::OwnedConsumables() const {
    return core::OwnedItems(AllConsumables());
}

Consumables Profile::OwnedConsumablesExceptSpecialBullets() const {
    Consumables owned = OwnedConsumables();
    // The cast gives an empty reference for other kinds of item, which keeps them in the list.
    std::erase_if(owned, [](const Ref<store::IConsumableItem>& item) { return item.As<mods::SpecialBulletData>(); });
    return owned;
}

// The first price found, in the order generic, soft, hard, PvP, decides alone. A weapon priced at
// 500 soft and 10 hard is not affordable with 400 soft and 50 hard. The patent is required
// whichever price applies.
std::optional<bool> Profile::CanAffordWeaponPurchase(WeaponData& weapon) const {
    const bool hasPatent = Patent() >= weapon.PatentRequired();
    if (const auto cost = weapon.GenericCurrencyCost())
        return hasPatent && GetGenericCurrency(cost->name) >= cost->cost;
    if (const auto cost = weapon.SoftCurrencyCost()) return hasPatent && SoftCurrency() >= *cost;
    if (const auto cost = weapon.HardCurrencyCost()) return hasPatent && HardCurrency() >= *cost;
    if (const auto cost = weapon.PVPCurrencyCost()) return hasPatent && PVPCurrency() >= *cost;
    return std::nullopt;
}

std::optional<bool> Profile::CanAffordGearPurchase(gear::GearData& gear) const {
    const std::optional<int> cost = gear.PVPCurrencyCost();
    // No PvP price gives an empty answer, which callers must tell apart from false, the answer for
    // too little currency or too low a patent.
    if (!cost) return std::nullopt;
    return PVPCurrency() >= *cost && Patent() >= gear.PatentRequired();
}

bool Profile::HasAnyWeaponUpgradeAffordable(WeaponData& weapon) const {
    return weapon.IsAnyUpgradeAffordableByPlayer(*this);
}

int Profile::GetNumberOfGearUpgradeAffordable(gear::GearData& gear) const {
    return gear.Upgrade().GetNumberOfAffordableUpgradesBasedOnPlayerBalance(*this);
}

}  // namespace karvex::profile
