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

/// Weapons by id and by category, in the catalogue's order. Every query is a sequence found when it is walked.
class IWeaponRepository {
public:
    virtual ~IWeaponRepository() = default;

    virtual bool Contains(std::string_view uniqueId) const = 0;
    virtual Ref<WeaponData> GetById(std::string_view uniqueId) const = 0;
    virtual WeaponSequence GetAllDezives() const = 0;
    virtual WeaponSequence GetAllAvailableNonSpecialDezives() const = 0;
    /// By lowest tier, and within it the narrower range first.
    virtual WeaponSequence GetAllAvailableDezivesOrderedByTier() const = 0;
    virtual WeaponSequence GetAllShotguns() const = 0;
    virtual WeaponSequence GetAllRifles() const = 0;
    virtual WeaponSequence GetAllPistols() const = 0;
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

    bool Contains(std::string_view uniqueId) const override;
    Ref<WeaponData> GetById(std::string_view uniqueId) const override;
    WeaponSequence GetAllDezives() const override { return OfCategory(Category::DeziveRifle); }
    WeaponSequence GetAllAvailableNonSpecialDezives() const override;
    WeaponSequence GetAllAvailableDezivesOrderedByTier() const override;
    WeaponSequence GetAllShotguns() const override { return OfCategory(Category::Shotgun); }
    WeaponSequence GetAllRifles() const override { return OfCategory(Category::AssaultRifle); }
    WeaponSequence GetAllPistols() const override { return OfCategory(Category::Pistol); }

private:
    void AddToWeaponsByCategory(const Ref<WeaponData>& weapon);
    /// False when the id is already there.
    bool AddToWeaponById(const Ref<WeaponData>& weapon);
    /// The category's list as it is when the sequence is walked.
    WeaponSequence OfCategory(Category category) const;

    OrderedMap<std::string, Ref<WeaponData>> _weaponById;
    std::map<Category, WeaponList> _weaponsByCategory;
};

/// The weapons of another repository that the player owns.
class UserWeaponsRepository final : public IUserWeaponRepository, public IWeaponRepository {
public:
    explicit UserWeaponsRepository(const IWeaponRepository& weaponRepository) : _weaponRepository(weaponRepository) {}

    void Add(std::string_view uniqueId) override;

    bool Contains(std::string_view uniqueId) const override;
    Ref<WeaponData> GetById(std::string_view uniqueId) const override;
    WeaponSequence GetAllDezives() const override { return Owned(_weaponRepository.GetAllDezives()); }
    WeaponSequence GetAllAvailableNonSpecialDezives() const override {
        return Owned(_weaponRepository.GetAllAvailableNonSpecialDezives());
    }
    WeaponSequence GetAllAvailableDezivesOrderedByTier() const override {
        return Owned(_weaponRepository.GetAllAvailableDezivesOrderedByTier());
    }
    WeaponSequence GetAllShotguns() const override { return Owned(_weaponRepository.GetAllShotguns()); }
    WeaponSequence GetAllRifles() const override { return Owned(_weaponRepository.GetAllRifles()); }
    WeaponSequence GetAllPistols() const override { return Owned(_weaponRepository.GetAllPistols()); }

private:
    /// The owned ones of the sequence, tested when it is walked.
    static WeaponSequence Owned(WeaponSequence weapons);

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
