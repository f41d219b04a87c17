#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/tracked.h"
#include "framework/core/save/save_value.h"
#include "game/weapons/materials/materials_handler.h"

namespace karvex::profile {
class Inventory;
}

namespace karvex::weapons {

class IWeaponRepository;

using WeaponMaterialsCallback = std::function<void(const WeaponMaterials&)>;
using WeaponsMaterialsCallback = std::function<void(const std::vector<WeaponMaterials>&)>;
using MissedIdsCallback = std::function<void(const std::vector<std::string>&)>;
using ModifierCallback = std::function<void(std::shared_ptr<const IWeaponParamModifier>)>;
using CostCallback = std::function<void(const metagame::Cost&)>;
using Action = std::function<void()>;

class IWeaponMaterialsRepository {
public:
    virtual ~IWeaponMaterialsRepository() = default;

    virtual void AssembleWeapons(const std::string& weaponId, Action onSuccess, Action onFailed) = 0;
    virtual void RequestMaterialsForWeapon(const std::string& weaponId, WeaponMaterialsCallback onSuccess,
                                           Action onFailed) = 0;
    /// The failure is told the ids that were not served.
    virtual void RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                            WeaponsMaterialsCallback onSuccess, MissedIdsCallback onFailed) = 0;
    virtual void GetAssemblyCost(const std::string& weaponId, CostCallback onSuccess, Action onFailed) = 0;
};

class IWeaponModifiersRepository {
public:
    virtual ~IWeaponModifiersRepository() = default;

    virtual void GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess, Action onFailure) = 0;
};

/// Says when a weapon's cached entry no longer holds. Its one member is the event, held here rather than by each
/// invalidator: a signal cannot be declared abstract.
class ICacheInvalidator {
public:
    virtual ~ICacheInvalidator() = default;

    Signal<const std::string&> InvalidateCache;
};

/// A weapon's materials change with its amount: once bought or assembled.
class WeaponMaterialsCacheInvalidator final : public ICacheInvalidator, public Tracked {
public:
    explicit WeaponMaterialsCacheInvalidator(profile::Inventory& inventory);
};

/// Its parameters with them change with its upgrades too.
class WeaponModifiersCacheInvalidator final : public ICacheInvalidator, public Tracked {
public:
    explicit WeaponModifiersCacheInvalidator(profile::Inventory& inventory);
};

class WeaponMaterialsRemoteRepository final : public IWeaponMaterialsRepository {
public:
    explicit WeaponMaterialsRemoteRepository(metagame::IMetagameCommunication& communication)
        : _handler(communication) {}

    void AssembleWeapons(const std::string& weaponId, Action onSuccess, Action onFailed) override;
    void RequestMaterialsForWeapon(const std::string& weaponId, WeaponMaterialsCallback onSuccess,
                                   Action onFailed) override;
    void RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds, WeaponsMaterialsCallback onSuccess,
                                    MissedIdsCallback onFailed) override;
    void GetAssemblyCost(const std::string& weaponId, CostCallback onSuccess, Action onFailed) override;

private:
    MaterialsHandler _handler;
};

/// The answers of the process, by weapon.
class WeaponMaterialsCache final : public IWeaponMaterialsRepository, public Tracked {
public:
    explicit WeaponMaterialsCache(ICacheInvalidator& invalidator);

    void AssembleWeapons(const std::string&, Action, Action) override {}
    void RequestMaterialsForWeapon(const std::string& weaponId, WeaponMaterialsCallback onSuccess,
                                   Action onFailed) override;
    void RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds, WeaponsMaterialsCallback onSuccess,
                                    MissedIdsCallback onFailed) override;
    void GetAssemblyCost(const std::string&, CostCallback, Action) override {}

    void InvalidateCache(const std::string& weaponId) { _cache.erase(weaponId); }
    void UpdateCache(const std::string& weaponId, const WeaponMaterials& weaponMaterials);
    /// Changes nothing: an entry is replaced only by a server answer, through UpdateCache.
    void UpdateMaterialsForWeapon(const WeaponMaterials&) {}

private:
    std::map<std::string, WeaponMaterials> _cache;
};

/// Keeps what the server answers.
class RemoteWeaponMaterialsCacheDecorator final : public IWeaponMaterialsRepository {
public:
    RemoteWeaponMaterialsCacheDecorator(WeaponMaterialsCache& cache, IWeaponMaterialsRepository& decorated)
        : _cache(cache), _decorated(decorated) {}

    void AssembleWeapons(const std::string& weaponId, Action onSuccess, Action onFailed) override;
    void RequestMaterialsForWeapon(const std::string& weaponId, WeaponMaterialsCallback onSuccess,
                                   Action onFailed) override;
    void RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds, WeaponsMaterialsCallback onSuccess,
                                    MissedIdsCallback onFailed) override;
    void GetAssemblyCost(const std::string& weaponId, CostCallback onSuccess, Action onFailed) override;

private:
    /// The server may answer after the chain and its cache have gone, so an answer keeps the cache only while it lasts.
    WeaponMaterialsCache& _cache;
    IWeaponMaterialsRepository& _decorated;
};

/// Asks the cache first, and the server for what it lacks.
class WeaponMaterialsRepositoryProxy final : public IWeaponMaterialsRepository, public Tracked {
public:
    WeaponMaterialsRepositoryProxy(IWeaponMaterialsRepository& local, IWeaponMaterialsRepository& remote)
        : _local(local), _remote(remote) {}

    void AssembleWeapons(const std::string& weaponId, Action onSuccess, Action onFailed) override;
    void RequestMaterialsForWeapon(const std::string& weaponId, WeaponMaterialsCallback onSuccess,
                                   Action onFailed) override;
    void RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds, WeaponsMaterialsCallback onSuccess,
                                    MissedIdsCallback onFailed) override;
    void GetAssemblyCost(const std::string& weaponId, CostCallback onSuccess, Action onFailed) override;

private:
    IWeaponMaterialsRepository& _local;
    IWeaponMaterialsRepository& _remote;
};

class WeaponModifiersRemoteRepository final : public IWeaponModifiersRepository {
public:
    explicit WeaponModifiersRemoteRepository(metagame::IMetagameCommunication& communication)
        : _handler(communication) {}

    void GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess, Action onFailure) override;

private:
    MaterialsHandler _handler;
};

class WeaponModifiersCache final : public IWeaponModifiersRepository, public Tracked {
public:
    explicit WeaponModifiersCache(ICacheInvalidator& invalidator);

    void GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess, Action onFailure) override;
    void InvalidateCache(const std::string& weaponId) { _cache.erase(weaponId); }
    void UpdateCache(const std::string& weaponId, std::shared_ptr<const IWeaponParamModifier> modifier);

private:
    std::map<std::string, std::shared_ptr<const IWeaponParamModifier>> _cache;
};

class RemoteWeaponModifierCacheDecorator final : public IWeaponModifiersRepository {
public:
    RemoteWeaponModifierCacheDecorator(WeaponModifiersCache& cache, IWeaponModifiersRepository& decorated)
        : _cache(cache), _decorated(decorated) {}

    void GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess, Action onFailure) override;

private:
    /// As for the materials: an answer that comes after the cache has gone is passed on without being kept.
    WeaponModifiersCache& _cache;
    IWeaponModifiersRepository& _decorated;
};

class WeaponModifiersRepositoryProxy final : public IWeaponModifiersRepository {
public:
    WeaponModifiersRepositoryProxy(IWeaponModifiersRepository& local, IWeaponModifiersRepository& remote)
        : _local(local), _remote(remote) {}

    void GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess, Action onFailure) override;

private:
    IWeaponModifiersRepository& _local;
    IWeaponModifiersRepository& _remote;
};

/// Each call builds a new chain over the game server and the player's inventory, with a cache of its own.
struct WeaponMaterialsRepositoryFactory {
    static std::shared_ptr<IWeaponMaterialsRepository> Get();
    static std::shared_ptr<IWeaponMaterialsRepository> Get(metagame::IMetagameCommunication& communication,
                                                           profile::Inventory& inventory);
};

struct WeaponModifiersRepositoryFactory {
    static std::shared_ptr<IWeaponModifiersRepository> Get();
    static std::shared_ptr<IWeaponModifiersRepository> Get(metagame::IMetagameCommunication& communication,
                                                           profile::Inventory& inventory);
};

/// Makes sure the selected weapon has its numbers with materials kept before they are needed. Nothing in the game
/// runs it: the weapon materials screen has each weapon it shows keep those numbers itself.
class WeaponModifierDataFetcher : public Tracked {
public:
    Signal<> FetchSucceeded;
    Signal<> FetchFailed;

    void Fetch();
    bool IsDataFetched() const { return _isDataFetched; }
    void OnFetchSucceeded();
    /// Drops every handler of both events.
    void Dispose();

private:
    bool _isDataFetched = false;
};

/// Random materials for the catalogue's dezives, to try the screens without the server's. Nothing in the game makes
/// one: the screens always show the server's materials, and we have no developer menu that would offer these.
class MockMaterialsGeneratorService {
public:
    explicit MockMaterialsGeneratorService(const IWeaponRepository& weaponRepository)
        : _weaponRepository(weaponRepository) {}

    /// The owned dezives first, in a random order, the first of them complete; then the others in catalogue order,
    /// the first three complete.
    std::vector<MaterialsSet> GenerateRandomMaterials() const;
    /// Without `fullMaterials` each part has one on the toss of a coin.
    static MaterialsSet GenerateRandomMaterialsForWeapon(const std::string& weaponId, bool fullMaterials);
    /// True on a draw of 0 from {0, 1}.
    static bool FlipCoin(core::IRandom& random);

private:
    const IWeaponRepository& _weaponRepository;
};

/// Turns one kind of object into the value a save document holds, and back.
template <class T>
class ISerializer {
public:
    virtual ~ISerializer() = default;

    virtual core::SaveValue Serialize(const T& instance) const = 0;
    /// None when the value holds no such object.
    virtual std::optional<T> Deserialize(const core::SaveValue& value) const = 0;
};

/// The saved form of a weapon's materials: one material for each part. Nothing writes materials into the save today
/// (they come from the server each session), so only its tests call it.
class WeaponMaterialsSerializer final : public ISerializer<WeaponMaterials> {
public:
    KARVEX_ENUM(SaveTag, WeaponId, Parts, PartType, PartRarity);

    core::SaveValue Serialize(const WeaponMaterials& weaponMaterials) const override;
    /// None when it is not an object; throws when its parts are not a list.
    std::optional<WeaponMaterials> Deserialize(const core::SaveValue& value) const override;
};

}  // namespace karvex::weapons
