#include "game/weapons/model/weapon_repository.h"

#include <algorithm>

#include "engine/scene/global.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

WeaponSequence IWeaponRepository::GetAllAvailableNonSpecialDezives() const {
    return WeaponSequence([this] {
        WeaponList rifles = GetAll(Category::DeziveRifle);
        std::erase_if(rifles, [](const Ref<WeaponData>& rifle) { return !rifle->Available() || rifle->IsSpecial(); });
        return rifles;
    });
}

WeaponSequence IWeaponRepository::GetAllAvailableDezivesOrderedByTier() const {
    return WeaponSequence([this] {
        WeaponList rifles = GetAll(Category::DeziveRifle);
        std::erase_if(rifles, [](const Ref<WeaponData>& rifle) { return !rifle->Available(); });
        // Tiers count from 1, so this is the order of the key MinTier + (1 - MinTier / MaxTier), without its
        // division, which a tier of nothing would make one by zero.
        std::ranges::stable_sort(
            rifles, {}, [](const Ref<WeaponData>& rifle) { return std::pair(rifle->MinTier(), rifle->MaxTier()); });
        return rifles;
    });
}

WeaponRepository::WeaponRepository(const WeaponList& weapons) {
    for (const Ref<WeaponData>& weapon : weapons) AddWeapon(weapon);
}

void WeaponRepository::AddWeapon(const Ref<WeaponData>& weapon) {
    if (AddToWeaponById(weapon)) AddToWeaponsByCategory(weapon);
}

void WeaponRepository::AddToWeaponsByCategory(const Ref<WeaponData>& weapon) {
    _weaponsByCategory[weapon->WeaponCategory()].push_back(weapon);
}

bool WeaponRepository::AddToWeaponById(const Ref<WeaponData>& weapon) {
    return _weaponById.emplace(weapon->UniqueId(), weapon).second;
}

Ref<WeaponData> WeaponRepository::GetById(std::string_view uniqueId) const {
    return _weaponById.ValueOr(uniqueId);
}

WeaponList WeaponRepository::GetAll(Category category) const {
    const auto found = _weaponsByCategory.find(category);
    return found == _weaponsByCategory.end() ? WeaponList() : found->second;
}

void UserWeaponsRepository::Add(std::string_view uniqueId) {
    if (const Ref<WeaponData> weapon = _weaponRepository.GetById(uniqueId)) weapon->SetAmount(weapon->Amount() + 1);
}

Ref<WeaponData> UserWeaponsRepository::GetById(std::string_view uniqueId) const {
    const Ref<WeaponData> weapon = _weaponRepository.GetById(uniqueId);
    return weapon && weapon->Owned() ? weapon : nullptr;
}

// Ownership is tested each time this is called, which the sequences of the queries do whenever they are walked.
WeaponList UserWeaponsRepository::GetAll(Category category) const {
    return core::OwnedItems(_weaponRepository.GetAll(category));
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
