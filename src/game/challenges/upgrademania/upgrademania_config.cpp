/*
 * Works out what the manias take off or change for one weapon or gear item. A query enters at
 * UpgrademaniaConfig, where Lookup chooses the mania by its enabled flag and dates, and goes down
 * to Mania, whose rules are searched by AnyRule and combined by Merged or Change. The checks of
 * dates and flag sit in Lookup, so Mania's own Has and Get methods answer for an ended or disabled
 * mania just the same. Has must be asked before Get, because Get returns a stamped but otherwise
 * default value when no rule applies.
 */
#include "game/challenges/upgrademania/upgrademania_config.h"

#include <algorithm>

#include "base/fields.h"
#include "framework/core/time/trusted_clock.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::challenges {

// The manias come from the backend's configuration, where every list and record may be left out: each read of one
// checks that it is there, and an absent one offers nothing.

namespace {

// Walks the whole catalogue and skips empty entries. An id that names no weapon, such as that of a
// gear item, gives null, which the callers treat as no match.
Ref<weapons::WeaponData> FindWeapon(const profile::IWeaponManager& profile, std::string_view id) {
    for (const Ref<weapons::WeaponData>& weapon : profile.AllWeapons()) {
        if (weapon && weapon->UniqueId() == id) return weapon;
    }
    return nullptr;
}

/// The rules' discounts of one kind for one item, the last positive value of each field winning.
template <class Discount, class Covers, class Part>
Discount Merged(const Mania& mania, Covers covers, Part part) {
    Discount merged;
    if (mania.configs) {
        for (const ManiaConfig& config : *mania.configs) {
            const std::optional<Discount>& own = part(config);
            // The optional is tested before it is read, and a discount with nothing in it is
            // passed over like an absent one.
            if (!covers(config) || !own || !own->HasAny()) continue;
            merged.Merge(*own);
        }
    }
    // The stamp is set even when no rule contributed, so an id on the result does not prove that
    // there is a discount.
    merged.SetMetadata(mania.id, store::DiscountSource::Upgrademania, mania.endDate);
    return merged;
}

/// The last covering rule's change, as a value of its own carrying the mania's id: the items keep their change by
/// value, so the rule's record is copied rather than shared, and the rule itself is left without an id.
template <class Covers>
store::ManiaAcquisitionChange Change(const Mania& mania, Covers covers) {
    store::ManiaAcquisitionChange change;
    if (mania.configs) {
        for (const ManiaConfig& config : *mania.configs) {
            if (!covers(config) || !config.acquisitionRequirementChange) continue;
            // The whole record is replaced, with no merging by field as for discounts. If the
            // first and third of three rules cover the item and carry a change, the result is the
            // third rule's change alone.
            change = *config.acquisitionRequirementChange;
        }
    }
    // Stamped after the loop, since each assignment above overwrites the entire record and would
    // drop an id set earlier.
    change.SetMetadata(mania.id);
    return change;
}

// An absent list and an empty one both give false. The test sees one rule at a time, so conditions
// joined in it must hold within the same rule.
template <class Test>
bool AnyRule(const Mania& mania, Test test) {
    return mania.configs && std::ranges::any_of(*mania.configs, test);
}

/// The last running, enabled mania that has something for the item gives all of it.
template <class Result, class Has, class Get>
bool Lookup(const std::optional<std::vector<Mania>>& manias, std::optional<Result>& out, Has has, Get get) {
    // Cleared first, so that a value left over from the caller's previous query cannot survive a
    // lookup that finds nothing.
    out.reset();
    if (!manias) return false;
    // The clock is read once, so that one lookup judges every mania against the same moment.
    const DateTime now = core::TrustedClock::UtcNow();
    for (const Mania& mania : *manias) {
        // The loop goes on after a match, and a later mania replaces the earlier result entirely.
        // When two running manias cover a weapon, the first with an acquisition discount in two
        // fields and the second in one, only the second's single field is returned.
        if (mania.enabled && mania.IsRunning(now) && has(mania)) out = get(mania);
    }
    return out.has_value();
}

}  // namespace

// The strings are the names used in the configuration's data, so renaming a C++ member should
// leave them as they are.
void ManiaConfig::Describe(Fields& fields) {
    fields("ids", ids);
    fields("allWeapons", allWeapons);
    fields("allGears", allGears);
    fields("acquisitionDiscount", acquisitionDiscount);
    fields("acquisitionRequirementChange", acquisitionRequirementChange);
    fields("upgradeDiscount", upgradeDiscount);
}

// Compares whole ids exactly, including case. Weapon and gear ids share this one list, so the
// caller decides which kind it is asking about.
bool ManiaConfig::Lists(std::string_view id) const {
    return ids && std::ranges::find(*ids, id) != ids->end();
}

// A rule for all weapons answers at once, without looking into the catalogue. Otherwise each
// listed id costs a walk through the player's weapons until one fits: 5 ids against 40 weapons
// make at most 200 comparisons.
bool ManiaConfig::HasSpecialWeapons(const profile::IWeaponManager& profile) const {
    if (allWeapons) return true;
    if (!ids) return false;
    return std::ranges::any_of(*ids, [&](const std::string& id) {
        const Ref<weapons::WeaponData> weapon = FindWeapon(profile, id);
        return weapon && weapon->IsSpecial();
    });
}

// A special weapon does not count for its category. A rule that lists just one special shotgun
// gives false here for shotguns, yet true in HasSpecialWeapons.
bool ManiaConfig::HasNonSpecialWeaponsOfCategory(const profile::IWeaponManager& profile,
                                                 weapons::Category category) const {
    if (allWeapons) return true;
    if (!ids) return false;
    return std::ranges::any_of(*ids, [&](const std::string& id) {
        const Ref<weapons::WeaponData> weapon = FindWeapon(profile, id);
        return weapon && !weapon->IsSpecial() && weapon->WeaponCategory() == category;
    });
}

void Mania::Describe(Fields& fields) {
    fields("id", id);
    fields("enabled", enabled);
    fields("startDate", startDate);
    fields("endDate", endDate);
    fields("configs", configs);
}

// Cover and discount must come from the same rule. If one rule covers the weapon but takes nothing
// off, and another discounts only a different weapon, the answer is false.
bool Mania::HasAcquisitionDiscountForWeapon(std::string_view weaponId) const {
    return AnyRule(*this,
                   [&](const ManiaConfig& c) { return c.IsWeaponIncluded(weaponId) && c.HasAcquisitionDiscount(); });
}

bool Mania::HasUpgradeDiscountForWeapon(std::string_view weaponId) const {
    return AnyRule(*this, [&](const ManiaConfig& c) { return c.IsWeaponIncluded(weaponId) && c.HasUpgradeDiscount(); });
}

// A change counts as soon as the record is present; unlike a discount, its contents are not
// examined.
bool Mania::HasAcquisitionChangeForWeapon(std::string_view weaponId) const {
    return AnyRule(*this,
                   [&](const ManiaConfig& c) { return c.IsWeaponIncluded(weaponId) && c.HasAcquisitionChange(); });
}

// The lambda's written return type makes it hand out a reference to the rule's own field; with a
// deduced type it would copy the optional for each rule.
offers::AcquisitionDiscount Mania::GetAcquisitionDiscountForWeapon(std::string_view weaponId) const {
    return Merged<offers::AcquisitionDiscount>(
        *this, [&](const ManiaConfig& c) { return c.IsWeaponIncluded(weaponId); },
        [](const ManiaConfig& c) -> const std::optional<offers::AcquisitionDiscount>& {
            return c.acquisitionDiscount;
        });
}

offers::UpgradeDiscount Mania::GetUpgradeDiscountForWeapon(std::string_view weaponId) const {
    return Merged<offers::UpgradeDiscount>(
        *this, [&](const ManiaConfig& c) { return c.IsWeaponIncluded(weaponId); },
        [](const ManiaConfig& c) -> const std::optional<offers::UpgradeDiscount>& { return c.upgradeDiscount; });
}

store::ManiaAcquisitionChange Mania::GetAcquisitionChangeForWeapon(std::string_view weaponId) const {
    return Change(*this, [&](const ManiaConfig& c) { return c.IsWeaponIncluded(weaponId); });
}

bool Mania::HasAcquisitionDiscountForGear(std::string_view gearId) const {
    return AnyRule(*this, [&](const ManiaConfig& c) { return c.IsGearIncluded(gearId) && c.HasAcquisitionDiscount(); });
}

bool Mania::HasUpgradeDiscountForGear(std::string_view gearId) const {
    return AnyRule(*this, [&](const ManiaConfig& c) { return c.IsGearIncluded(gearId) && c.HasUpgradeDiscount(); });
}

bool Mania::HasAcquisitionChangeForGear(std::string_view gearId) const {
    return AnyRule(*this, [&](const ManiaConfig& c) { return c.IsGearIncluded(gearId) && c.HasAcquisitionChange(); });
}

// The gear queries mirror the weapon ones and differ in the cover test, where allGears takes the
// place of allWeapons. A change to the combining belongs in Merged or Change, where both kinds get
// it.
offers::AcquisitionDiscount Mania::GetAcquisitionDiscountForGear(std::string_view gearId) const {
    return Merged<offers::AcquisitionDiscount>(
        *this, [&](const ManiaConfig& c) { return c.IsGearIncluded(gearId); },
        [](const ManiaConfig& c) -> const std::optional<offers::AcquisitionDiscount>& {
            return c.acquisitionDiscount;
        });
}

offers::UpgradeDiscount Mania::GetUpgradeDiscountForGear(std::string_view gearId) const {
    return Merged<offers::UpgradeDiscount>(
        *this, [&](const ManiaConfig& c) { return c.IsGearIncluded(gearId); },
        [](const ManiaConfig& c) -> const std::optional<offers::UpgradeDiscount>& { return c.upgradeDiscount; });
}

store::ManiaAcquisitionChange Mania::GetAcquisitionChangeForGear(std::string_view gearId) const {
    return Change(*this, [&](const ManiaConfig& c) { return c.IsGearIncluded(gearId); });
}

bool Mania::HasWeapons() const {
    return AnyRule(*this, [](const ManiaConfig& c) { return c.HasWeapons(); });
}

// Both read the player's catalogue; without a running App there is none, and no rule names a weapon of it.
bool Mania::HasSpecialWeapons() const {
    if (!App::IsValid()) return false;
    const profile::IWeaponManager& profile = App::User();
    return AnyRule(*this, [&](const ManiaConfig& c) { return c.HasSpecialWeapons(profile); });
}

bool Mania::HasNonSpecialWeaponsOfCategory(weapons::Category category) const {
    if (!App::IsValid()) return false;
    const profile::IWeaponManager& profile = App::User();
    return AnyRule(*this, [&](const ManiaConfig& c) { return c.HasNonSpecialWeaponsOfCategory(profile, category); });
}

bool Mania::HasWeapon(std::string_view weaponId) const {
    return AnyRule(*this, [&](const ManiaConfig& c) { return c.HasWeapon(weaponId); });
}

// A mania starts disabled, so a chain must call Enabled and WithRunningDates before Lookup will
// consider the result.
ManiaBuilder& ManiaBuilder::WithId(std::string id) {
    _mania.id = std::move(id);
    return *this;
}

// With now at 12:00 the mania ran from 10:00 to 11:00, so IsExpired is true and IsRunning is
// false.
ManiaBuilder& ManiaBuilder::WithExpiredDates(DateTime now) {
    _mania.startDate = now - TimeSpan::FromHours(2);
    _mania.endDate = now - TimeSpan::FromHours(1);
    return *this;
}

// With now at 12:00 the mania runs from 11:00 to 13:00. IsRunning includes both ends, so it still
// holds at exactly 13:00.
ManiaBuilder& ManiaBuilder::WithRunningDates(DateTime now) {
    _mania.startDate = now - TimeSpan::FromHours(1);
    _mania.endDate = now + TimeSpan::FromHours(1);
    return *this;
}

// With now at 12:00 the mania runs from 13:00 to 14:00, so it is neither running nor expired.
ManiaBuilder& ManiaBuilder::WithUpcomingDates(DateTime now) {
    _mania.startDate = now + TimeSpan::FromHours(1);
    _mania.endDate = now + TimeSpan::FromHours(2);
    return *this;
}

ManiaBuilder& ManiaBuilder::Enabled() {
    _mania.enabled = true;
    return *this;
}

ManiaBuilder& ManiaBuilder::WithConfig(ManiaConfig config) {
    // The list is made with the first rule, so a mania built without rules keeps an absent list
    // rather than an empty one.
    if (!_mania.configs) _mania.configs.emplace();
    _mania.configs->push_back(std::move(config));
    return *this;
}

void UpgrademaniaConfigPayload::Describe(Fields& fields) {
    fields("enabled", enabled);
    fields("hideWeaponSalesInArsenal", hideWeaponSalesInArsenal);
    fields("hideFeaturedWeaponInTheArsenal", hideFeaturedWeaponInTheArsenal);
    fields("revertGoldWeaponPurchases", revertGoldWeaponPurchases);
    fields("manias", manias);
}

// The fields are copied one by one: a field added to the payload must be added here too, or the
// record keeps its default.
UpgrademaniaConfig UpgrademaniaConfigPayload::Convert() const {
    UpgrademaniaConfig config;
    config.Enabled = enabled;
    config.HideWeaponSalesInArsenal = hideWeaponSalesInArsenal;
    config.HideFeaturedWeaponInTheArsenal = hideFeaturedWeaponInTheArsenal;
    config.RevertGoldWeaponPurchases = revertGoldWeaponPurchases;
    // The manias are values here: the record gets its own copy of the payload's list, which the payload does not use
    // again.
    config.Manias = manias;
    return config;
}

UpgrademaniaConfig& UpgrademaniaConfig::Current() {
    // The factory keeps the record for everyone; the service drops the manias that end from it in place.
    return const_cast<UpgrademaniaConfig&>(Get());
}

// On true the optional holds the discount, and on false it is empty. Lookup tests the flag of each
// mania; the section's own Enabled is not read here.
bool UpgrademaniaConfig::GetAcquisitionDiscountForWeapon(std::string_view id,
                                                         std::optional<offers::AcquisitionDiscount>& discount) const {
    return Lookup(
        Manias, discount, [&](const Mania& m) { return m.HasAcquisitionDiscountForWeapon(id); },
        [&](const Mania& m) { return m.GetAcquisitionDiscountForWeapon(id); });
}

bool UpgrademaniaConfig::GetUpgradeDiscountForWeapon(std::string_view id,
                                                     std::optional<offers::UpgradeDiscount>& discount) const {
    return Lookup(
        Manias, discount, [&](const Mania& m) { return m.HasUpgradeDiscountForWeapon(id); },
        [&](const Mania& m) { return m.GetUpgradeDiscountForWeapon(id); });
}

bool UpgrademaniaConfig::GetAcquisitionRequirementChangeForWeapon(
    std::string_view id, std::optional<store::ManiaAcquisitionChange>& change) const {
    return Lookup(
        Manias, change, [&](const Mania& m) { return m.HasAcquisitionChangeForWeapon(id); },
        [&](const Mania& m) { return m.GetAcquisitionChangeForWeapon(id); });
}

bool UpgrademaniaConfig::GetAcquisitionDiscountForGear(std::string_view id,
                                                       std::optional<offers::AcquisitionDiscount>& discount) const {
    return Lookup(
        Manias, discount, [&](const Mania& m) { return m.HasAcquisitionDiscountForGear(id); },
        [&](const Mania& m) { return m.GetAcquisitionDiscountForGear(id); });
}

bool UpgrademaniaConfig::GetUpgradeDiscountForGear(std::string_view id,
                                                   std::optional<offers::UpgradeDiscount>& discount) const {
    return Lookup(
        Manias, discount, [&](const Mania& m) { return m.HasUpgradeDiscountForGear(id); },
        [&](const Mania& m) { return m.GetUpgradeDiscountForGear(id); });
}

bool UpgrademaniaConfig::GetAcquisitionRequirementChangeForGear(
    std::string_view id, std::optional<store::ManiaAcquisitionChange>& change) const {
    return Lookup(
        Manias, change, [&](const Mania& m) { return m.HasAcquisitionChangeForGear(id); },
        [&](const Mania& m) { return m.GetAcquisitionChangeForGear(id); });
}

}  // namespace karvex::challenges
