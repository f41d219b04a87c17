#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "base/ordered_map.h"
#include "base/ref.h"
#include "engine/scene/global.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex::weapons {

using WeaponList = std::vector<Ref<WeaponData>>;

/// Weapons found when the sequence is walked rather than when it is asked for: one taken before a purchase shows the
/// weapon bought when it is walked after. It reads as a list at the moment it is turned into one. It holds on to the
/// repository that made it.
class WeaponSequence {
public:
    explicit WeaponSequence(std::function<WeaponList()> produce) : _produce(std::move(produce)) {}

    /// Walks the weapons as they are now; `end()` belongs to the last `begin()`, as a range-for takes them.
    WeaponList::const_iterator begin() const {
        _walked = _produce();
        return _walked.cbegin();
    }
    WeaponList::const_iterator end() const { return _walked.cend(); }
    operator WeaponList() const { return _produce(); }
    bool operator==(const WeaponList& other) const { return _produce() == other; }

private:
    std::function<WeaponList()> _produce;
    mutable WeaponList _walked;
};

/// Weapons by id and by category, in the catalogue's order. A repository answers only those two questions, `GetById`
/// and `GetAll`; the named queries of every repository are built on them once, here, so that the owned-weapons view
/// filters each of them the same way.
class IWeaponRepository {
public:
    virtual ~IWeaponRepository() = default;

    bool Contains(std::string_view uniqueId) const { return static_cast<bool>(GetById(uniqueId)); }
    virtual Ref<WeaponData> GetById(std::string_view uniqueId) const = 0;
    WeaponSequence GetAllDezives() const { return Lazily(Category::DeziveRifle); }
    WeaponSequence GetAllAvailableNonSpecialDezives() const;
    /// By lowest tier, and within it the narrower range first.
    WeaponSequence GetAllAvailableDezivesOrderedByTier() const;
    // Nothing of ours lists shotguns, assault rifles or pistols alone yet: the materials screen shows dezive rifles.
    WeaponSequence GetAllShotguns() const { return Lazily(Category::Shotgun); }
    WeaponSequence GetAllRifles() const { return Lazily(Category::AssaultRifle); }
    WeaponSequence GetAllPistols() const { return Lazily(Category::Pistol); }
    /// The weapons of one category, in catalogue order, as the repository holds them now.
    virtual WeaponList GetAll(Category category) const = 0;

private:
    WeaponSequence Lazily(Category category) const {
        return WeaponSequence([this, category] { return GetAll(category); });
    }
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

/// The repositories over the profile's weapons, made on first use. Each lasts as long as the engine rather than the
/// process: a game started again in the same process loads its weapons anew, and the old ones are gone.
class WeaponRepositoryFactory {
public:
    static IWeaponRepository& GetAllWeapons();
    /// The owned weapons, through which the player is given one. No screen of ours shows the owned weapons alone yet,
    /// so nothing in the game asks for it.
    static IUserWeaponRepository& GetUserWeapons();

private:
    static Global<WeaponRepository> _cachedRepository;
    static Global<UserWeaponsRepository> _cachedUserWeaponsRepository;
};

}  // namespace karvex::weapons
