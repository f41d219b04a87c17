/*
 * Fetches weapon materials and parameter modifiers from the server and keeps the answers by weapon
 * id. For each of the two, a proxy asks the cache first and, on a miss, a decorator around the
 * remote repository, which writes the answer into that same cache before passing it on. Inventory
 * changes travel through an invalidator to the cache, so that a changed weapon is asked for anew.
 * The caches answer before their call returns, and the proxies depend on that, while server
 * answers may come after the caller has gone. Also here are the fetcher for the selected weapon's
 * parameters, the generator of sample materials and the save format.
 */
#include "game/weapons/materials/materials_repositories.h"

#include <algorithm>
#include <limits>

#include "base/errors.h"
#include "base/guard.h"
#include "game/app/app.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/model/weapon_repository.h"

namespace karvex::weapons {

namespace {

// Swaps an empty callback for one that accepts any arguments and does nothing, so that the reply
// handlers below can call theirs without a check.
template <class Callback>
Callback OrNothing(Callback callback) {
    if (callback) return callback;
    return [](auto&&...) {};
}

/// A whole chain, which owns its parts and is used through its proxy.
class MaterialsChain final : public IWeaponMaterialsRepository {
public:
    MaterialsChain(metagame::IMetagameCommunication& communication, profile::Inventory& inventory)
        : _invalidator(inventory),
          _cache(_invalidator),
          _remote(communication),
          _decorator(_cache, _remote),
          _proxy(_cache, _decorator) {}

    void AssembleWeapons(const std::string& weaponId, Action onSuccess, Action onFailed) override {
        _proxy.AssembleWeapons(weaponId, std::move(onSuccess), std::move(onFailed));
    }
    void RequestMaterialsForWeapon(const std::string& weaponId, WeaponMaterialsCallback onSuccess,
                                   Action onFailed) override {
        _proxy.RequestMaterialsForWeapon(weaponId, std::move(onSuccess), std::move(onFailed));
    }
    void RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds, WeaponsMaterialsCallback onSuccess,
                                    MissedIdsCallback onFailed) override {
        _proxy.RequestMaterialsForWeapons(weaponIds, std::move(onSuccess), std::move(onFailed));
    }
    void GetAssemblyCost(const std::string& weaponId, CostCallback onSuccess, Action onFailed) override {
        _proxy.GetAssemblyCost(weaponId, std::move(onSuccess), std::move(onFailed));
    }

private:
    // The order of these members matters, since they are built from top to bottom and destroyed in
    // reverse. The cache subscribes to the invalidator, the decorator is given the cache and the
    // remote, and the proxy comes last because it is given the cache and the decorator.
    WeaponMaterialsCacheInvalidator _invalidator;
    WeaponMaterialsCache _cache;
    WeaponMaterialsRemoteRepository _remote;
    RemoteWeaponMaterialsCacheDecorator _decorator;
    // Its remote side is the decorator and not the bare remote repository; otherwise nothing
    // fetched would ever reach the cache.
    WeaponMaterialsRepositoryProxy _proxy;
};

class ModifiersChain final : public IWeaponModifiersRepository {
public:
    ModifiersChain(metagame::IMetagameCommunication& communication, profile::Inventory& inventory)
        : _invalidator(inventory),
          _cache(_invalidator),
          _remote(communication),
          _decorator(_cache, _remote),
          _proxy(_cache, _decorator) {}

    void GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess, Action onFailure) override {
        _proxy.GetModifiers(weaponMaterials, std::move(onSuccess), std::move(onFailure));
    }

private:
    // Built in the same order as the materials chain, and for the same reason: each member is
    // handed the ones above it.
    WeaponModifiersCacheInvalidator _invalidator;
    WeaponModifiersCache _cache;
    WeaponModifiersRemoteRepository _remote;
    RemoteWeaponModifierCacheDecorator _decorator;
    WeaponModifiersRepositoryProxy _proxy;
};

}  // namespace

WeaponMaterialsCacheInvalidator::WeaponMaterialsCacheInvalidator(profile::Inventory& inventory) {
    // Raised for whichever item changed, weapon or not, with its id taken as the weapon id. The
    // two amounts are not looked at, so a rise and a fall are treated alike.
    inventory.ItemAmountChanged.Subscribe(this,
                                          [this](core::ItemData& item, int, int) { InvalidateCache(item.UniqueId()); });
}

WeaponModifiersCacheInvalidator::WeaponModifiersCacheInvalidator(profile::Inventory& inventory) {
    inventory.ItemAmountChanged.Subscribe(this,
                                          [this](core::ItemData& item, int, int) { InvalidateCache(item.UniqueId()); });
    // Modifiers are dropped on an upgrade as well as on a change of amount; the materials
    // invalidator listens to amounts only.
    inventory.ItemUpgradeChanged.Subscribe(
        this, [this](core::ItemData& item, const std::string&, int, int) { InvalidateCache(item.UniqueId()); });
}

void WeaponMaterialsRemoteRepository::AssembleWeapons(const std::string& weaponId, Action onSuccess, Action onFailed) {
    // Only the success flag counts here; the body of the answer is not used.
    _handler.Assemble(
        weaponId, [onSuccess = OrNothing(std::move(onSuccess)), onFailed = OrNothing(std::move(onFailed))](
                      bool success, const MaterialsHandler::AssembleResponse&) { success ? onSuccess() : onFailed(); });
}

void WeaponMaterialsRemoteRepository::RequestMaterialsForWeapon(const std::string& weaponId,
                                                                WeaponMaterialsCallback onSuccess, Action onFailed) {
    _handler.RequestMaterialsForWeapon(
        weaponId, [onSuccess = OrNothing(std::move(onSuccess)), onFailed = OrNothing(std::move(onFailed))](
                      bool success, const MaterialsHandler::RequestMaterialsForWeaponResponse& answer) {
            // The materials are read only on success; the failure branch does not touch the
            // optional part of the answer.
            success ? onSuccess(*answer.materials) : onFailed();
        });
}

void WeaponMaterialsRemoteRepository::RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                                                 WeaponsMaterialsCallback onSuccess,
                                                                 MissedIdsCallback onFailed) {
    _handler.RequestMaterialsForWeapons(
        weaponIds, [weaponIds, onSuccess = OrNothing(std::move(onSuccess)), onFailed = OrNothing(std::move(onFailed))](
                       bool success, const MaterialsHandler::RequestMaterialsForWeaponsResponse& answer) {
            // A failure is reported for the whole request, with every id that was asked. The ids
            // are captured by value because the answer can arrive after the caller's list is gone.
            success ? onSuccess(*answer.materials) : onFailed(weaponIds);
        });
}

void WeaponMaterialsRemoteRepository::GetAssemblyCost(const std::string& weaponId, CostCallback onSuccess,
                                                      Action onFailed) {
    _handler.GetAssembleCost(weaponId,
                             [onSuccess = OrNothing(std::move(onSuccess)), onFailed = OrNothing(std::move(onFailed))](
                                 bool success, const MaterialsHandler::GetAssembleCostResponse& answer) {
                                 success ? onSuccess(*answer.weaponCost) : onFailed();
                             });
}

WeaponMaterialsCache::WeaponMaterialsCache(ICacheInvalidator& invalidator) {
    invalidator.InvalidateCache.Subscribe(this, [this](const std::string& weaponId) { InvalidateCache(weaponId); });
}

// Calls exactly one of the two callbacks, and does so before returning.
// WeaponMaterialsRepositoryProxy hands in lambdas that refer to its local variables, so answering
// later from here would leave them pointing at a finished call.
void WeaponMaterialsCache::RequestMaterialsForWeapon(const std::string& weaponId, WeaponMaterialsCallback onSuccess,
                                                     Action onFailed) {
    if (const auto found = _cache.find(weaponId); found != _cache.end()) {
        if (onSuccess) onSuccess(found->second);
    } else if (onFailed) {
        onFailed();
    }
}

// All or nothing: the list is delivered only if each id is cached, in the order asked. With A and
// C cached and B not, asking for A, B, C calls onFailed with B alone. An empty request succeeds
// with an empty list.
void WeaponMaterialsCache::RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                                      WeaponsMaterialsCallback onSuccess, MissedIdsCallback onFailed) {
    std::vector<WeaponMaterials> found;
    std::vector<std::string> missed;
    for (const std::string& id : weaponIds) {
        const auto entry = _cache.find(id);
        if (entry == _cache.end()) {
            missed.push_back(id);
        } else if (missed.empty()) {
            found.push_back(entry->second);
        }
    }
    if (missed.empty()) {
        if (onSuccess) onSuccess(found);
    } else if (onFailed) {
        onFailed(missed);
    }
}

void WeaponMaterialsCache::UpdateCache(const std::string& weaponId, const WeaponMaterials& weaponMaterials) {
    // The old entry has to go first, because emplace leaves an existing key as it is and the new
    // materials would be lost.
    _cache.erase(weaponId);
    _cache.emplace(weaponId, weaponMaterials);
}

// Nothing is written to the cache here: assembling returns no materials, and an outdated entry
// goes when the inventory reports a change.
void RemoteWeaponMaterialsCacheDecorator::AssembleWeapons(const std::string& weaponId, Action onSuccess,
                                                          Action onFailed) {
    _decorated.AssembleWeapons(weaponId, std::move(onSuccess), std::move(onFailed));
}

void RemoteWeaponMaterialsCacheDecorator::RequestMaterialsForWeapon(const std::string& weaponId,
                                                                    WeaponMaterialsCallback onSuccess,
                                                                    Action onFailed) {
    _decorated.RequestMaterialsForWeapon(
        weaponId,
        [cache = Ref(&_cache), weaponId,
         onSuccess = OrNothing(std::move(onSuccess))](const WeaponMaterials& materials) {
            // The answer may come after the cache is gone, hence the check; the caller still gets
            // the materials then. The cache is filled first, so a callback that asks again already
            // finds them.
            if (cache) cache->UpdateCache(weaponId, materials);
            onSuccess(materials);
        },
        std::move(onFailed));
}

void RemoteWeaponMaterialsCacheDecorator::RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                                                     WeaponsMaterialsCallback onSuccess,
                                                                     MissedIdsCallback onFailed) {
    _decorated.RequestMaterialsForWeapons(
        weaponIds,
        [cache = Ref(&_cache), onSuccess = OrNothing(std::move(onSuccess))](const std::vector<WeaponMaterials>& list) {
            if (cache) {
                // Each entry is stored under the id it carries, not by its place in the request,
                // so the server's order does not matter. This must come before onSuccess: the
                // proxy's callback reads the full list back out of the cache.
                for (const WeaponMaterials& materials : list) cache->UpdateCache(materials.WeaponId(), materials);
            }
            onSuccess(list);
        },
        std::move(onFailed));
}

void RemoteWeaponMaterialsCacheDecorator::GetAssemblyCost(const std::string& weaponId, CostCallback onSuccess,
                                                          Action onFailed) {
    // The cost is passed through without being stored, so each question about a price goes to the
    // server.
    _decorated.GetAssemblyCost(weaponId, std::move(onSuccess), std::move(onFailed));
}

void WeaponMaterialsRepositoryProxy::AssembleWeapons(const std::string& weaponId, Action onSuccess, Action onFailed) {
    _remote.AssembleWeapons(weaponId, std::move(onSuccess), std::move(onFailed));
}

// Serves from the cache when it can. The flag and onSuccess may be captured by reference only
// because the cache calls back before it returns.
void WeaponMaterialsRepositoryProxy::RequestMaterialsForWeapon(const std::string& weaponId,
                                                               WeaponMaterialsCallback onSuccess, Action onFailed) {
    bool found = false;
    _local.RequestMaterialsForWeapon(weaponId,
                                     [&found, &onSuccess](const WeaponMaterials& materials) {
                                         found = true;
                                         if (onSuccess) onSuccess(materials);
                                     },
                                     {});
    // onSuccess is moved only on a miss, when the lambda above has not used it and will not be
    // called again.
    if (!found) _remote.RequestMaterialsForWeapon(weaponId, std::move(onSuccess), std::move(onFailed));
}

// Asks the server just for the ids that the cache lacks, then reads the whole request from the
// cache, so that the caller gets one list in its own order. For A, B, C with A cached, the server
// is asked for B and C, and the second reading delivers all three.
void WeaponMaterialsRepositoryProxy::RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                                                WeaponsMaterialsCallback onSuccess,
                                                                MissedIdsCallback onFailed) {
    std::vector<std::string> missed;
    bool served = false;
    _local.RequestMaterialsForWeapons(
        weaponIds,
        [&served, &onSuccess](const std::vector<WeaponMaterials>& list) {
            served = true;
            if (onSuccess) onSuccess(list);
        },
        [&missed](const std::vector<std::string>& ids) { missed = ids; });
    // An empty request ends here too, since the cache serves it with an empty list.
    if (served) return;
    // The server answers even after the chain is gone (a new profile builds new ones): the cache is asked again only
    // while this proxy, and so the cache it stands in front of, still lives.
    _remote.RequestMaterialsForWeapons(
        missed,
        Guard(this,
              [this, weaponIds, onSuccess, onFailed](const std::vector<WeaponMaterials>&) {
                  // A weapon that the server left out of its answer is still missing from the
                  // cache, so this second reading ends in onFailed with its id. The callbacks and
                  // ids are copies, as this runs when the outer call may be long over.
                  _local.RequestMaterialsForWeapons(weaponIds, onSuccess, onFailed);
              }),
        [missed, onFailed](const std::vector<std::string>&) {
            // Names only the ids that were asked of the server; those already cached are not
            // reported as missed. It uses nothing but its own copies, so it needs no guard.
            if (onFailed) onFailed(missed);
        });
}

void WeaponMaterialsRepositoryProxy::GetAssemblyCost(const std::string& weaponId, CostCallback onSuccess,
                                                     Action onFailed) {
    // Always remote, since a cached price could differ from the one the server charges.
    _remote.GetAssemblyCost(weaponId, std::move(onSuccess), std::move(onFailed));
}

// Only the weapon's id is sent, not the materials in hand: the server works from its own record of
// them.
void WeaponModifiersRemoteRepository::GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess,
                                                   Action onFailure) {
    _handler.GetWeaponModifiers(
        weaponMaterials.WeaponId(),
        [onSuccess = OrNothing(std::move(onSuccess)), onFailure = OrNothing(std::move(onFailure))](
            bool success, const MaterialsHandler::GetWeaponModifiersResponse& answer) {
            if (!success) return onFailure();
            // Held by a shared pointer so that the cache and the caller can keep the same
            // modifier.
            onSuccess(std::make_shared<UpgradesAndPartsModifier>(*answer.modifiedWeaponParameters));
        });
}

WeaponModifiersCache::WeaponModifiersCache(ICacheInvalidator& invalidator) {
    invalidator.InvalidateCache.Subscribe(this, [this](const std::string& weaponId) { InvalidateCache(weaponId); });
}

// Looks up by weapon id alone and does not compare the materials, so an entry stays in use until
// the invalidator drops it or a new answer replaces it.
void WeaponModifiersCache::GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess,
                                        Action onFailure) {
    if (const auto found = _cache.find(weaponMaterials.WeaponId()); found != _cache.end()) {
        if (onSuccess) onSuccess(found->second);
    } else if (onFailure) {
        onFailure();
    }
}

void WeaponModifiersCache::UpdateCache(const std::string& weaponId,
                                       std::shared_ptr<const IWeaponParamModifier> modifier) {
    // Replaces only the stored pointer; whoever still holds the earlier modifier keeps it
    // unchanged.
    _cache.insert_or_assign(weaponId, std::move(modifier));
}

void RemoteWeaponModifierCacheDecorator::GetModifiers(const WeaponMaterials& weaponMaterials,
                                                      ModifierCallback onSuccess, Action onFailure) {
    _decorated.GetModifiers(
        weaponMaterials,
        [cache = Ref(&_cache), weaponId = weaponMaterials.WeaponId(),
         onSuccess = OrNothing(std::move(onSuccess))](std::shared_ptr<const IWeaponParamModifier> modifier) {
            // The pointer is copied into the cache first and moved to the caller after; the other
            // way round the cache would store an empty one.
            if (cache) cache->UpdateCache(weaponId, modifier);
            onSuccess(std::move(modifier));
        },
        std::move(onFailure));
}

// Works like the proxy for one weapon's materials: the cache answers within the call, and the
// server is asked only if it did not.
void WeaponModifiersRepositoryProxy::GetModifiers(const WeaponMaterials& weaponMaterials, ModifierCallback onSuccess,
                                                  Action onFailure) {
    bool found = false;
    _local.GetModifiers(weaponMaterials,
                        [&found, &onSuccess](std::shared_ptr<const IWeaponParamModifier> modifier) {
                            found = true;
                            if (onSuccess) onSuccess(std::move(modifier));
                        },
                        {});
    if (!found) _remote.GetModifiers(weaponMaterials, std::move(onSuccess), std::move(onFailure));
}

std::shared_ptr<IWeaponMaterialsRepository> WeaponMaterialsRepositoryFactory::Get() {
    return Get(App::MetagameCommunication(), App::User().Inventory());
}

std::shared_ptr<IWeaponMaterialsRepository> WeaponMaterialsRepositoryFactory::Get(
    metagame::IMetagameCommunication& communication, profile::Inventory& inventory) {
    // Each call builds a new chain with an empty cache of its own, so a caller has to keep the
    // pointer to profit from earlier answers.
    return std::make_shared<MaterialsChain>(communication, inventory);
}

std::shared_ptr<IWeaponModifiersRepository> WeaponModifiersRepositoryFactory::Get() {
    return Get(App::MetagameCommunication(), App::User().Inventory());
}

std::shared_ptr<IWeaponModifiersRepository> WeaponModifiersRepositoryFactory::Get(
    metagame::IMetagameCommunication& communication, profile::Inventory& inventory) {
    return std::make_shared<ModifiersChain>(communication, inventory);
}

// Has the selected weapon cache its upgraded parameters and reports how that ended. With no weapon
// selected there is nothing to wait for, and success is signalled before this returns, so
// listeners must be subscribed beforehand.
void WeaponModifierDataFetcher::Fetch() {
    const Ref<WeaponData> selected = App::User().SelectedWeapon();
    if (!selected) return OnFetchSucceeded();
    // The failure goes to those who were listening when the fetch began.
    const Signal<> failed = FetchFailed;
    // The success callback uses this fetcher and is therefore guarded. The failure callback works
    // on its own copy of the signal and leaves _isDataFetched as it was.
    selected->CacheUpgradedParams(Guard(this, [this](const Params&) { OnFetchSucceeded(); }), [failed] { failed(); });
}

void WeaponModifierDataFetcher::OnFetchSucceeded() {
    // Set before the signal, so that a listener already finds the data marked as fetched.
    _isDataFetched = true;
    FetchSucceeded();
}

void WeaponModifierDataFetcher::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
}

// Makes one set for each weapon of the list, owned ones first. One owned weapon, picked at random,
// and the first three not owned get all five parts; the rest get theirs by coin toss. With 4 owned
// and 5 not owned that is 9 sets, of which 4 are surely full.
std::vector<MaterialsSet> MockMaterialsGeneratorService::GenerateRandomMaterials() const {
    const WeaponList dezives = _weaponRepository.GetAllDezives();
    core::RandomGenerator random(0);
    std::vector<std::pair<int, Ref<WeaponData>>> owned;
    for (const Ref<WeaponData>& weapon : dezives) {
        // Each weapon gets a random key, and sorting by the keys shuffles the list.
        if (weapon->Owned()) owned.emplace_back(random.Range(0, std::numeric_limits<int>::max()), weapon);
    }
    // Sorts by the key alone, so the weapon references are never compared; equal keys keep the
    // list's order.
    std::ranges::stable_sort(owned, {}, &std::pair<int, Ref<WeaponData>>::first);
    std::vector<MaterialsSet> sets;
    for (std::size_t i = 0; i < owned.size(); ++i)
        sets.push_back(GenerateRandomMaterialsForWeapon(owned[i].second->UniqueId(), i == 0));
    int notOwned = 0;
    for (const Ref<WeaponData>& weapon : dezives) {
        if (weapon->Owned()) continue;
        // The count is raised after use, so it is 0, 1 and 2 for the three weapons that get full
        // sets.
        sets.push_back(GenerateRandomMaterialsForWeapon(weapon->UniqueId(), notOwned < 3));
        ++notOwned;
    }
    return sets;
}

MaterialsSet MockMaterialsGeneratorService::GenerateRandomMaterialsForWeapon(const std::string& weaponId,
                                                                             bool fullMaterials) {
    core::RandomGenerator coin(0);
    MaterialsSet set;
    // The parts are added in this order, which is also the order in which Parts() lists them.
    for (const MaterialPart part : {MaterialPart::Ammo, MaterialPart::Magazine, MaterialPart::Muzzle,
                                    MaterialPart::Scope, MaterialPart::BodyGrip}) {
        // For a full set the coin is not tossed at all. Without that, each part is tossed for
        // separately, so a set may come out empty. The rarity comes from the generator shared
        // through RarityUtils, not from the coin.
        if (fullMaterials || FlipCoin(coin))
            set.Add(part, {.rarity = RarityUtils::GetRandomExceptNone(), .weaponId = weaponId});
    }
    return set;
}

bool MockMaterialsGeneratorService::FlipCoin(core::IRandom& random) {
    // The upper bound is left out, so the draw is 0 or 1 and each side is as likely.
    return random.Range(0, 2) == 0;
}

// Writes one entry per part with its rarest material only. A muzzle holding Common and Epic is
// saved as part 0 with rarity 3; the Common one is not kept, nor is the weapon that the Epic one
// came from.
core::SaveValue WeaponMaterialsSerializer::Serialize(const WeaponMaterials& weaponMaterials) const {
    core::SaveArray parts;
    for (const MaterialPart part : weaponMaterials.Parts()) {
        core::SaveObject entry;
        entry.Set(SaveTag::PartRarity, static_cast<int>(weaponMaterials.GetMaterialForPart(part).rarity));
        entry.Set(SaveTag::PartType, static_cast<int>(part));
        parts.Add(std::move(entry));
    }
    core::SaveObject saved;
    saved.Set(SaveTag::WeaponId, weaponMaterials.WeaponId());
    saved.Set(SaveTag::Parts, std::move(parts));
    return saved;
}

// Reads what Serialize writes. A value that is no object gives nothing, missing parts give
// materials without any, and parts that are not a list throw FormatError. Each restored material
// belongs to the saved weapon.
std::optional<WeaponMaterials> WeaponMaterialsSerializer::Deserialize(const core::SaveValue& value) const {
    if (!value.IsObject()) return std::nullopt;
    const core::SaveObject& saved = value.AsObject();
    WeaponMaterials materials(saved[SaveTag::WeaponId].AsString());
    const core::SaveValue& parts = saved[SaveTag::Parts];
    if (parts.IsNone()) return materials;
    if (!parts.IsArray()) throw FormatError("The saved parts of a weapon's materials are not a list");
    for (const core::SaveValue& entry : parts.AsArray()) {
        // One malformed entry is skipped and the others are still read.
        if (!entry.IsObject()) continue;
        const int part = entry.AsObject()[SaveTag::PartType].AsInt();
        // A missing rarity is read as -1, which is None and passes the range check: the part is
        // then listed but does not count as having a valid material.
        const int rarity = entry.AsObject().Get(SaveTag::PartRarity, -1).AsInt();
        // A saved id that is no part's or no rarity's is left out rather than cast to a value that does not exist.
        if (part < 0 || part >= MaterialPartUtils::Count || rarity < -1 || rarity > 4) continue;
        // The casts rely on the enum numbers, 0 to 4 for parts and -1 to 4 for rarities.
        // Renumbering either enum would change the meaning of existing saves, and a new rarity
        // above Legendary needs a higher limit in the check.
        materials.AddMaterialForPart(static_cast<MaterialPart>(part), static_cast<Rarity>(rarity));
    }
    return materials;
}

}  // namespace karvex::weapons
