/*
 * Turns the running manias of the configuration into discounts and requirement changes on weapons
 * and gear, and keeps 32 yes/no flags that sum those items up for the badges. A routine compares
 * the manias with the trusted clock once per interval; a start or an end leads to a full rewrite
 * of the items, then to the UpgrademaniaChanged signal. Purchases and finished upgrades take a
 * shorter path, which drops the flags and signals but leaves the discounts on the items as they
 * are. The flags must be made before the routine starts, and Dispose ends both the routine and the
 * subscriptions.
 */
#include "game/challenges/upgrademania/upgrademania_service.h"

#include <algorithm>
#include <optional>

#include "base/guard.h"
#include "engine/routines/waits.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/challenges/upgrademania/upgrademania_config.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_interfaces.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/metagame/sync/event_hub.h"
#include "game/metagame/sync/server_sync.h"
#include "game/profile/profile.h"
#include "game/weapons/model/upgradable_part.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::challenges {

namespace {

// Serves both as the wait between two passes and as the look-back of the start check. The two have
// to agree: a look-back shorter than the wait would let a start fall unseen between passes.
constexpr float WatchIntervalSeconds = 1;

using weapons::Category;

// Gives the even index of a category's discount flag; its requirement change flag sits at the next
// odd index. These numbers must match the accessors in the header, so Shotgun gives 8 and its
// accessors read 8 and 9. A category without flags gives -1, which must not be used as an index.
int CategoryPair(Category category) {
    switch (category) {
        case Category::DeziveRifle: return 4;
        case Category::AssaultRifle: return 6;
        case Category::Shotgun: return 8;
        case Category::Pistol: return 10;
        default: return -1;
    }
}

int SlotPair(gear::GearSlot slot) {
    const auto& slots = UpgrademaniaService::FlaggedSlots;
    const auto found = std::ranges::find(slots, slot);
    // The position in FlaggedSlots decides the pair, so reordering that array would make the
    // accessors answer for the wrong slot. HeadTop is at position 3 and gives 14 + 6 = 20; Shoes,
    // at 8, gives 30, whose partner 31 is the last entry of the flag array.
    return found == slots.end() ? -1 : 14 + 2 * static_cast<int>(found - slots.begin());
}

// Discounts and the requirement change are cleared by separate calls, so both are needed here, or
// one effect of an ended mania would stay on the item.
void Clear(weapons::WeaponData& weapon) {
    weapon.ClearUpgrademaniaDiscounts();
    weapon.ClearUpgrademaniaAcquisitionChange();
}

void Clear(gear::GearData& gear) {
    gear.ClearUpgrademaniaDiscounts();
    gear.ClearUpgrademaniaAcquisitionChange();
}

}  // namespace

UpgrademaniaService::UpgrademaniaService(app::IRoutineRunner& routineRunner,
                                         metagame::IMetagameEventHub& metagameEventHub,
                                         metagame::IMetagameServerSync& metagameServerSync,
                                         const profile::IWeaponManager* profileOverride,
                                         const gear::IGearManager* gearManagerOverride)
    : _routineRunner(&routineRunner),
      _metagameServerSync(&metagameServerSync),
      _metagameEventHub(&metagameEventHub),
      _profileOverride(profileOverride),
      _gearManagerOverride(gearManagerOverride) {
    metagameEventHub.WeaponBought.Subscribe(this, &UpgrademaniaService::OnWeaponBought);
    metagameEventHub.WeaponUpgradeBought.Subscribe(this, &UpgrademaniaService::OnWeaponUpgradeBought);
    metagameEventHub.WeaponUpgradeDelivered.Subscribe(this, &UpgrademaniaService::OnWeaponUpgradeDelivered);
    // Only a refusal is taken back: a report lost with the connection is uploaded by the next sync, charge and all.
    metagameServerSync.WeaponPurchaseRefused.Subscribe(this,
                                                       [this](weapons::WeaponData& weapon, const metagame::Cost& paid) {
                                                           OnWeaponBoughtSync(false, weapon, paid.gold);
                                                       });
    metagameEventHub.GearBought.Subscribe(this, &UpgrademaniaService::OnGearBought);
    metagameEventHub.GearUpgradeBought.Subscribe(this, &UpgrademaniaService::OnGearUpgradeBought);
    metagameEventHub.GearUpgradeDelivered.Subscribe(this, &UpgrademaniaService::OnGearUpgradeDelivered);
    // Comes before the routine, whose passes may clear the flags or signal badges that read them.
    CreateFlags();
    _watchManiasRoutine = routineRunner.StartRoutine(WatchManias());
}

// A service dropped without the services manager's Dispose (a test's, or one replaced by a newer of its type) still
// leaves the hub, the sync and the runner; Dispose itself runs once, whichever comes first.
UpgrademaniaService::~UpgrademaniaService() {
    Dispose();
}

// Looked up on each call and not stored, so without an override the app's user is needed when the
// weapons are read, not while the service is being constructed.
const profile::IWeaponManager& UpgrademaniaService::Profile() const {
    return _profileOverride ? *_profileOverride : App::User();
}

const gear::IGearManager& UpgrademaniaService::GearManager() const {
    return _gearManagerOverride ? *_gearManagerOverride : App::GearManager();
}

// Gives each flag the function that works out its value: a scan of the weapon or gear list that
// stops at the first item passing the test.
void UpgrademaniaService::CreateFlags() {
    using WeaponTest = std::function<bool(const weapons::WeaponData&)>;
    using GearTest = std::function<bool(const gear::GearData&)>;
    const auto weapons = [this](WeaponTest test) {
        // The test is captured by copy because the returned function is kept in a flag and
        // outlives this call. The scan skips empty entries before the test dereferences them.
        return [this, test] {
            return std::ranges::any_of(Profile().AllWeapons(),
                                       [&](const auto& weapon) { return weapon && test(*weapon); });
        };
    };
    const auto gears = [this](GearTest test) {
        return [this, test] {
            return std::ranges::any_of(GearManager().AllGearList(),
                                       [&](const auto& gear) { return gear && test(*gear); });
        };
    };
    const auto discount = [](const weapons::WeaponData& weapon) { return weapon.HasManiaDiscount(); };
    const auto change = [](const weapons::WeaponData& weapon) { return weapon.HasManiaRequirementChange(); };
    _flags[0] = CachedValue<bool>(weapons(discount));
    _flags[1] = CachedValue<bool>(weapons(change));
    _flags[2] = CachedValue<bool>(weapons([](const auto& w) { return w.IsSpecial() && w.HasManiaDiscount(); }));
    _flags[3] =
        CachedValue<bool>(weapons([](const auto& w) { return w.IsSpecial() && w.HasManiaRequirementChange(); }));
    // Special weapons are left out of the category flags: a discounted special shotgun raises
    // flags 0 and 2, but not 8.
    for (const Category category :
         {Category::DeziveRifle, Category::AssaultRifle, Category::Shotgun, Category::Pistol}) {
        const int pair = CategoryPair(category);
        _flags[pair] = CachedValue<bool>(weapons([category](const weapons::WeaponData& w) {
            return !w.IsSpecial() && w.WeaponCategory() == category && w.HasManiaDiscount();
        }));
        _flags[pair + 1] = CachedValue<bool>(weapons([category](const weapons::WeaponData& w) {
            return !w.IsSpecial() && w.WeaponCategory() == category && w.HasManiaRequirementChange();
        }));
    }
    _flags[12] = CachedValue<bool>(gears([](const gear::GearData& g) { return g.HasManiaDiscount(); }));
    _flags[13] = CachedValue<bool>(gears([](const gear::GearData& g) { return g.HasManiaRequirementChange(); }));
    for (const gear::GearSlot slot : FlaggedSlots) {
        const int pair = SlotPair(slot);
        _flags[pair] = CachedValue<bool>(
            gears([slot](const gear::GearData& g) { return g.Slot() == slot && g.HasManiaDiscount(); }));
        _flags[pair + 1] = CachedValue<bool>(
            gears([slot](const gear::GearData& g) { return g.Slot() == slot && g.HasManiaRequirementChange(); }));
    }
}

void UpgrademaniaService::ResetAggregations() {
    for (CachedValue<bool>& flag : _flags) flag.Clear();
}

// The flags are dropped before the signal, so that a listener reading one gets an answer from the
// items as they are now.
void UpgrademaniaService::Changed() {
    ResetAggregations();
    UpgrademaniaChanged();
}

void UpgrademaniaService::OnBackendRemoteConfigChange() {
    const UpgrademaniaConfig& config = UpgrademaniaConfig::Get();
    ResetAggregations();
    // With manias switched off the loops still run and clear every item, so switching them off
    // removes what was applied earlier.
    const bool apply = config.Enabled;
    // The catalogues hold weak references, and an item dropped by a catalogue reload reads as empty until it is gone.
    for (const Ref<weapons::WeaponData>& weapon : Profile().AllWeapons()) {
        if (!weapon) continue;
        Clear(*weapon);
        if (!apply) continue;
        const std::string& id = weapon->UniqueId();
        // An acquisition discount goes only to a weapon not yet owned, while upgrade discounts and
        // requirement changes are written whether it is owned or not.
        if (!weapon->Owned()) {
            std::optional<offers::AcquisitionDiscount> acquisition;
            if (config.GetAcquisitionDiscountForWeapon(id, acquisition)) weapon->AddAcquisitionDiscount(*acquisition);
        }
        std::optional<offers::UpgradeDiscount> upgrade;
        if (config.GetUpgradeDiscountForWeapon(id, upgrade)) weapon->AddUpgradeDiscount(*upgrade);
        std::optional<store::ManiaAcquisitionChange> change;
        if (config.GetAcquisitionRequirementChangeForWeapon(id, change))
            weapon->AddUpgrademaniaAcquisitionChange(*change);
    }
    for (const Ref<gear::GearData>& gear : GearManager().AllGearList()) {
        if (!gear) continue;
        Clear(*gear);
        if (!apply) continue;
        const std::string& id = gear->UniqueId();
        if (!gear->Owned()) {
            std::optional<offers::AcquisitionDiscount> acquisition;
            if (config.GetAcquisitionDiscountForGear(id, acquisition)) gear->AddAcquisitionDiscount(*acquisition);
        }
        std::optional<offers::UpgradeDiscount> upgrade;
        if (config.GetUpgradeDiscountForGear(id, upgrade)) gear->AddUpgradeDiscount(*upgrade);
        std::optional<store::ManiaAcquisitionChange> change;
        if (config.GetAcquisitionRequirementChangeForGear(id, change)) gear->AddUpgrademaniaAcquisitionChange(*change);
    }
    // Sent after both loops, so listeners see weapons and gear fully rewritten.
    UpgrademaniaChanged();
}

void UpgrademaniaService::CheckForExpiredManias() {
    // Works on the shared configuration itself, since ended manias are removed from it.
    UpgrademaniaConfig& config = UpgrademaniaConfig::Current();
    if (!config.Manias) return;
    std::vector<Mania>& manias = *config.Manias;
    std::vector<std::size_t> ended;
    for (std::size_t index = 0; index < manias.size(); ++index) {
        // The comparison is strict: a mania whose end is exactly now stays until a later pass.
        if (manias[index].endDate < core::TrustedClock::UtcNow()) ended.push_back(index);
    }
    if (ended.empty()) return;
    // Checked every second: the list is left alone while none has ended, and then loses the ended ones in place, so
    // that every later reader of the configuration sees the rest in their order.
    for (auto index = ended.rbegin(); index != ended.rend(); ++index) {
        manias.erase(manias.begin() + static_cast<std::ptrdiff_t>(*index));
    }
    OnBackendRemoteConfigChange();
    UpgrademaniaChanged();
}

void UpgrademaniaService::CheckIfAnyManiaStarted(float routineIntervalSecs) {
    const UpgrademaniaConfig& config = UpgrademaniaConfig::Get();
    if (!config.Manias) return;
    const DateTime now = core::TrustedClock::UtcNow();
    const DateTime before = now - TimeSpan::FromSeconds(routineIntervalSecs);
    for (const Mania& mania : *config.Manias) {
        // A start is a mania running now that was not running one interval ago. With an interval
        // of 1 and now at 12:00:00.4, one that begins at 12:00:00 is found, since it was not
        // running at 11:59:59.4. One already running at both times is passed over here and gets
        // applied by the next full rewrite.
        if (mania.IsRunning(before)) continue;
        if (!mania.IsRunning(now)) continue;
        OnBackendRemoteConfigChange();
        UpgrademaniaChanged();
        // One start is enough, because the rewrite covers every running mania.
        return;
    }
}

Routine UpgrademaniaService::WatchManias() {
    // Has no end of its own; Dispose stops it through the handle kept by the constructor.
    while (true) {
        CheckIfAnyManiaStarted(WatchIntervalSeconds);
        CheckForExpiredManias();
        co_await Seconds(WatchIntervalSeconds);
    }
}

void UpgrademaniaService::OnWeaponBought(weapons::WeaponData& /*weapon*/, metagame::Currency /*currencyUsed*/) {
    Changed();
}

void UpgrademaniaService::OnWeaponUpgradeBought(weapons::UpgradablePart& part, metagame::Currency /*currency*/) {
    // A purchase that leaves the part short of its maximum changes no flag and sends no signal.
    // The delivery handler repeats the test, for a part that reads as maxed out only by then.
    if (part.IsMaxedOut()) Changed();
}

void UpgrademaniaService::OnWeaponUpgradeDelivered(weapons::UpgradablePart& part, metagame::Currency /*currency*/,
                                                   TimeSpan /*remainingTime*/) {
    if (part.IsMaxedOut()) Changed();
}

void UpgrademaniaService::OnGearBought(gear::GearData& /*gear*/, metagame::Currency /*currencyUsed*/) {
    Changed();
}

void UpgrademaniaService::OnGearUpgradeBought(gear::GearUpgrade& upgrade, metagame::Currency /*currency*/) {
    if (upgrade.IsMaxUpgraded()) Changed();
}

void UpgrademaniaService::OnGearUpgradeDelivered(gear::GearUpgrade& upgrade, metagame::Currency /*currency*/,
                                                 TimeSpan /*remainingTime*/) {
    if (upgrade.IsMaxUpgraded()) Changed();
}

void UpgrademaniaService::OnWeaponBoughtSync(bool success, weapons::WeaponData& weapon, std::int64_t goldPaid) {
    if (success) return;
    const std::optional<std::int64_t> cost = weapon.RawSoftCurrencyCost();
    // A weapon with no gold price, or a price below 1, is left as it is even when its purchase was
    // refused.
    if (!cost || *cost < 1) return;
    if (!UpgrademaniaConfig::Get().RevertGoldWeaponPurchases) return;
    // A weapon already at none has nothing to take back: lowering it would leave a negative amount in the save.
    if (weapon.Amount() < 1) return;
    // With an amount of 3 and 500 gold paid, the weapon goes to 2 and the user gets 500 back. If
    // no gold was paid, or the app is not there, the amount still drops but no gold is credited.
    weapon.SetAmount(weapon.Amount() - 1);
    // The gold is the game's to keep, so a purchase taken back gives it back, or it would be paid for nothing.
    if (goldPaid > 0 && App::IsValid()) App::User().SetSoftCurrency(App::User().SoftCurrency() + goldPaid);
    Changed();
}

void UpgrademaniaService::Dispose() {
    // The services manager disposes it and the destructor does again: the second time finds nothing left to undo.
    if (_disposed) return;
    // Set before the undoing starts, so a call arriving during it returns at once.
    _disposed = true;
    if (_metagameServerSync) _metagameServerSync->WeaponPurchaseRefused.UnsubscribeAll(this);
    // The runner is held by plain pointer and used without a check, so it must outlive the
    // service.
    _routineRunner->StopRoutine(_watchManiasRoutine);
    if (_metagameEventHub) {
        _metagameEventHub->WeaponBought.UnsubscribeAll(this);
        _metagameEventHub->WeaponUpgradeBought.UnsubscribeAll(this);
        _metagameEventHub->WeaponUpgradeDelivered.UnsubscribeAll(this);
        _metagameEventHub->GearBought.UnsubscribeAll(this);
        _metagameEventHub->GearUpgradeBought.UnsubscribeAll(this);
        _metagameEventHub->GearUpgradeDelivered.UnsubscribeAll(this);
    }
}

}  // namespace karvex::challenges
