/*
 * Indexes the catalogue by id and by category and answers queries with sequences that filter and
 * sort anew at each walk. The player's repository keeps no list of its own: it refers to the
 * catalogue and tests ownership on the shared weapon objects, so a weapon given through it shows
 * in both. The factory makes the catalogue first, since the player's repository is built over it.
 */
#include "game/weapons/model/weapon_repository.h"

#include <algorithm>

#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

WeaponRepository::WeaponRepository(const WeaponList& weapons) {
    for (const Ref<WeaponData>& weapon : weapons) AddWeapon(weapon);
}

// The id index is the gate: a duplicate id stops here, so it cannot appear in a category list
// either.
void WeaponRepository::AddWeapon(const Ref<WeaponData>& weapon) {
    if (AddToWeaponById(weapon)) AddToWeaponsByCategory(weapon);
}

void WeaponRepository::AddToWeaponsByCategory(const Ref<WeaponData>& weapon) {
    _weaponsByCategory[weapon->WeaponCategory()].push_back(weapon);
}

bool WeaponRepository::AddToWeaponById(const Ref<WeaponData>& weapon) {
    return _weaponById.emplace(weapon->UniqueId(), weapon).second;
}

bool WeaponRepository::Contains(std::string_view uniqueId) const {
    return static_cast<bool>(GetById(uniqueId));
}

Ref<WeaponData> WeaponRepository::GetById(std::string_view uniqueId) const {
    return _weaponById.ValueOr(uniqueId);
}

// The lambda keeps `this`, so the repository must outlive the sequence. It uses `find` because
// indexing the map would insert an empty list for an unknown category.
WeaponSequence WeaponRepository::OfCategory(Category category) const {
    return WeaponSequence([this, category] {
        const auto found = _weaponsByCategory.find(category);
        return found == _weaponsByCategory.end() ? WeaponList() : found->second;
    });
}

WeaponSequence WeaponRepository::GetAllAvailableNonSpecialDezives() const {
    return WeaponSequence([rifles = GetAllDezives()] {
        // A copy, so that erasing leaves the category's own list whole. Availability is read at
        // each walk.
        WeaponList available = rifles;
        std::erase_if(available,
                      [](const Ref<WeaponData>& rifle) { return !rifle->Available() || rifle->IsSpecial(); });
        return available;
    });
}

WeaponSequence WeaponRepository::GetAllAvailableDezivesOrderedByTier() const {
    return WeaponSequence([rifles = GetAllDezives()] {
        WeaponList available = rifles;
        std::erase_if(available, [](const Ref<WeaponData>& rifle) { return !rifle->Available(); });
        // Tiers count from 1, so this is the order of the key MinTier + (1 - MinTier / MaxTier), without its
        // division, which a weapon authored with no tiers would make one by zero.
        std::ranges::stable_sort(
            available, {}, [](const Ref<WeaponData>& rifle) { return std::pair(rifle->MinTier(), rifle->MaxTier()); });
        return available;
    });
}

void UserWeaponsRepository::Add(std::string_view uniqueId) {
    if (const Ref<WeaponData> weapon = _weaponRepository.GetById(uniqueId)) weapon->SetAmount(weapon->Amount() + 1);
}

// False both for an id that the catalogue lacks and for a weapon that is there but not owned.
bool UserWeaponsRepository::Contains(std::string_view uniqueId) const {
    const Ref<WeaponData> weapon = _weaponRepository.GetById(uniqueId);
    return weapon && weapon->Owned();
}

Ref<WeaponData> UserWeaponsRepository::GetById(std::string_view uniqueId) const {
    return Contains(uniqueId) ? _weaponRepository.GetById(uniqueId) : nullptr;
}

// The inner sequence is turned into a list inside the lambda, not before it, so a weapon bought in
// between is included.
WeaponSequence UserWeaponsRepository::Owned(WeaponSequence weapons) {
    return WeaponSequence([weapons = std::move(weapons)] { return core::OwnedItems(WeaponList(weapons)); });
}

Global<WeaponRepository> WeaponRepositoryFactory::_cachedRepository{
    [] { return WeaponRepository(App::User().AllWeapons()); }};
Global<UserWeaponsRepository> WeaponRepositoryFactory::_cachedUserWeaponsRepository{
    [] { return UserWeaponsRepository(GetAllWeapons()); }};

IWeaponRepository& WeaponRepositoryFactory::GetAllWeapons() {
    return *_cachedRepository;
}

IUserWeaponRepository& WeaponRepositoryFactory::GetUserWeapons() {
    return *_cachedUserWeaponsRepository;
}

}  // namespace karvex::weapons
