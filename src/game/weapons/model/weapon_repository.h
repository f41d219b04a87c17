#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "base/ref.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::weapons {

using WeaponList = std::vector<Ref<WeaponData>>;

/// Weapons by id and by category, in the catalogue's order.
class IWeaponRepository {
public:
    virtual ~IWeaponRepository() = default;

    virtual Ref<WeaponData> GetById(std::string_view uniqueId) const = 0;
    virtual WeaponList GetAll(Category category) const = 0;

    bool Contains(std::string_view uniqueId) const { return static_cast<bool>(GetById(uniqueId)); }
    WeaponList GetAllDezives() const { return GetAll(Category::DeziveRifle); }
    WeaponList GetAllShotguns() const { return GetAll(Category::Shotgun); }
    WeaponList GetAllRifles() const { return GetAll(Category::AssaultRifle); }
    WeaponList GetAllPistols() const { return GetAll(Category::Pistol); }
    WeaponList GetAllAvailableNonSpecialDezives() const;
    /// By lowest tier, and within it the narrower range first.
    WeaponList GetAllAvailableDezivesOrderedByTier() const;
};

/// A repository that can give the player a weapon.
class IUserWeaponRepository {
public:
    virtual ~IUserWeaponRepository() = default;

    /// Adds one to the amount of the catalogue's weapon of that id; an id that it lacks changes nothing.
    virtual void Add(std::string_view uniqueId) = 0;
};

/// The whole catalogue.
class WeaponRepository final : public IWeaponRepository {
public:
    explicit WeaponRepository(const WeaponList& weapons);

    /// A second weapon of the same id is ignored.
    void AddWeapon(const Ref<WeaponData>& weapon);
    Ref<WeaponData> GetById(std::string_view uniqueId) const override;
    WeaponList GetAll(Category category) const override;

private:
    void AddToWeaponsByCategory(const Ref<WeaponData>& weapon);
    /// False when the id is already there.
    bool AddToWeaponById(const Ref<WeaponData>& weapon);

    OrderedMap<std::string, Ref<WeaponData>> _weaponById;
    std::map<Category, WeaponList> _weaponsByCategory;
};

/// The weapons of another repository that the player owns.
class UserWeaponsRepository final : public IUserWeaponRepository, public IWeaponRepository {
public:
    explicit UserWeaponsRepository(const IWeaponRepository& weaponRepository) : _weaponRepository(weaponRepository) {}

    void Add(std::string_view uniqueId) override;
    Ref<WeaponData> GetById(std::string_view uniqueId) const override;
    WeaponList GetAll(Category category) const override;

private:
    const IWeaponRepository& _weaponRepository;
};

/// The repositories over the profile's weapons, made on first use.
struct WeaponRepositoryFactory {
    static IWeaponRepository& GetAllWeapons();
    static UserWeaponsRepository& GetUserWeapons();
};

}  // namespace karvex::weapons
