/*
 * Ranks the materials collected for a weapon's parts and derives from them the weapon's rarity,
 * its changed parameters and the store item that assembles it. Materials sit in a MaterialsSet as
 * one list per part; WeaponMaterials wraps such a set for one weapon id and answers from it,
 * keeping the count of filled parts in a cache that AddMaterialForPart marks dirty. Rarities
 * compare by their enum number, with None below Common. The assembly items live in a cache of
 * their own, keyed by weapon id, and are put into the current store when they are asked for.
 */
#include "game/weapons/materials/materials_model.h"

#include <algorithm>
#include <cmath>

#include "base/errors.h"
#include "base/format.h"
#include "engine/scene/global.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/store/store.h"
#include "game/weapons/model/params.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::weapons {

namespace {

int ChannelOf(float value) {
    // Rounds to the nearest step, with halves going up: 0.5 gives 127.5 and so 128, or 80 in hex.
    // A plain cast would cut it to 127.
    return static_cast<int>(std::lround(value * 255));
}

}  // namespace

Color RarityUtils::GetColor(Rarity rarity) {
    switch (rarity) {
        case Rarity::Common: return {0.5F, 0.5F, 0.5F, 1};
        case Rarity::Uncommon: return {0, 1, 0, 1};
        case Rarity::Rare: return {0.38F, 0.89F, 1, 1};
        case Rarity::Epic: return {0.81F, 0.56F, 1, 1};
        case Rarity::Legendary: return {1, 0.48F, 0, 1};
        // None has no colour of its own and ends here, as opaque black.
        default: return {0, 0, 0, 1};
    }
}

std::optional<Rarity> RarityUtils::FromString(std::string_view name) {
    for (const Rarity rarity : SortedRarities()) {
        // The match is exact, case included. The text "None" finds Rarity::None, while an unknown
        // name gives an empty optional, so a caller can tell the two apart.
        if (EnumName(rarity) == name) return rarity;
    }
    return std::nullopt;
}

std::string RarityUtils::ToColoredString(Rarity rarity, const localization::ILocalization& localization) {
    // Alpha is left out of the text. Rare, for example, has 0.38, 0.89 and 1, so its channels are
    // 97, 227 and 255 and its colour is written 61E3FF.
    const Color color = GetColor(rarity);
    return Format("<color=#{0}>{1}</color>",
                  fmt::format("{:02X}{:02X}{:02X}", ChannelOf(color.r), ChannelOf(color.g), ChannelOf(color.b)),
                  localization.Get(EnumName(rarity)));
}

const std::vector<Rarity>& RarityUtils::SortedRarities() {
    // None must stay first, because GetRandomExceptNone leaves it out by starting its draw at
    // index 1.
    static const std::vector<Rarity> sorted{Rarity::None, Rarity::Common, Rarity::Uncommon,
                                            Rarity::Rare, Rarity::Epic,   Rarity::Legendary};
    return sorted;
}

Rarity RarityUtils::GetRandom() {
    const std::vector<Rarity>& all = SortedRarities();
    return all[RandomGenerator().Range(0, static_cast<int>(all.size()))];
}

Rarity RarityUtils::GetRandomExceptNone() {
    const std::vector<Rarity>& all = SortedRarities();
    return all[RandomGenerator().Range(1, static_cast<int>(all.size()))];
}

core::IRandom& RarityUtils::RandomGenerator() {
    static Global<core::RandomGenerator> randomGenerator{[] { return core::RandomGenerator(0); }};
    return *randomGenerator;
}

PartRarityPair::PartRarityPair(std::optional<MaterialPart> part, std::optional<Rarity> rarity) {
    if (!part || !rarity) throw ArgumentError("Constructor arguments cannot be null");
    this->part = *part;
    this->rarity = *rarity;
}

std::optional<MaterialPart> MaterialPartUtils::FromString(std::string_view name) {
    for (const MaterialPart part : EnumValues<MaterialPart>()) {
        if (EnumName(part) == name) return part;
    }
    return std::nullopt;
}

std::vector<MaterialPart> MaterialsSet::Parts() const {
    std::vector<MaterialPart> parts;
    for (const auto& [part, materials] : _partToRarityMap) parts.push_back(part);
    return parts;
}

std::vector<Material> MaterialsSet::GetAllMaterialsForPart(MaterialPart part) const {
    return _partToRarityMap.ValueOr(part);
}

Material MaterialsSet::GetRarestMaterialForPart(MaterialPart part, const Material& defaultMaterial) const {
    // Invalid has rarity None, so any real rarity beats it and a None material never does. The
    // comparison is strict: of Common, Rare and Rare, the first Rare is kept.
    Material best = Material::Invalid();
    if (const std::vector<Material>* materials = _partToRarityMap.Find(part)) {
        for (const Material& material : *materials) {
            if (material.IsRarerThan(best)) best = material;
        }
    }
    // A part that is not in the set and a part that holds only None materials both end with the
    // default.
    return best == Material::Invalid() ? defaultMaterial : best;
}

Material MaterialsSet::GetWorstMaterialForWeaponPart(MaterialPart part, const std::string& weaponId) const {
    Material worst = Material::Invalid();
    // The flag is needed because the starting value has the lowest rarity there is: it is rarer
    // than nothing, so without the flag no material would ever replace it.
    bool found = false;
    if (const std::vector<Material>* materials = _partToRarityMap.Find(part)) {
        for (const Material& material : *materials) {
            if (material.weaponId != weaponId) continue;
            if (!found || worst.IsRarerThan(material)) worst = material;
            found = true;
        }
    }
    return worst;
}

std::vector<Material> MaterialsSet::GetWorstMaterialsForWeapon(const std::string& weaponId) const {
    std::vector<Material> worst;
    for (const auto& [part, materials] : _partToRarityMap) {
        const Material material = GetWorstMaterialForWeaponPart(part, weaponId);
        // Parts with nothing for this weapon are left out, so the result can be shorter than
        // Parts().
        if (material != Material::Invalid()) worst.push_back(material);
    }
    return worst;
}

Material MaterialsSet::GetWorstMaterialForWeapon(const std::string& weaponId) const {
    const std::vector<Material> materials = GetWorstMaterialsForWeapon(weaponId);
    if (materials.empty()) return Material::Invalid();
    Material worst = materials.front();
    for (const Material& material : materials) {
        // Strict, so on a tie the part that was added first wins.
        if (worst.IsRarerThan(material)) worst = material;
    }
    return worst;
}

void WeaponMaterials::AddMaterialForPart(MaterialPart part, Rarity rarity) {
    // The count can change even for a part already held, when its earlier materials were all None
    // and this one is real.
    _countOfPartsWithValidMaterials.SetDirty();
    _materials.Add(part, {.rarity = rarity, .weaponId = _weaponId});
}

Material WeaponMaterials::GetMaterialForPart(MaterialPart part) const {
    return _materials.GetRarestMaterialForPart(part, {.rarity = Rarity::None, .weaponId = _weaponId});
}

Material WeaponMaterials::GetLeastRareMaterialForWeapon() const {
    const std::vector<Material> materials = _materials.GetWorstMaterialsForWeapon(_weaponId);
    if (materials.empty()) return Material::Invalid();
    // Starting at the top and accepting equals means that the first material is always taken and
    // that on a tie the last one stays. MaterialsSet::GetWorstMaterialForWeapon keeps the first
    // instead.
    Material current{.rarity = Rarity::Legendary, .weaponId = _weaponId};
    for (const Material& material : materials) {
        if (static_cast<int>(current.rarity) >= static_cast<int>(material.rarity)) current = material;
    }
    return current;
}

Rarity WeaponMaterials::GetWeaponRarity() const {
    const Rarity least = GetLeastRareMaterialForWeapon().rarity;
    // Epic for the muzzle and Rare for the scope give Rare; parts without a material do not lower
    // it. With no materials at all the least is None, which is not rarer than Common, so Common is
    // returned.
    return RarityUtils::IsRarerThan(least, Rarity::Common) ? least : Rarity::Common;
}

void WeaponMaterials::TryUpdatePartsWithMaterials() const {
    if (!_countOfPartsWithValidMaterials.IsDirty()) return;
    int count = 0;
    for (const MaterialPart part : _materials.Parts()) {
        // Called without a default, this gives Invalid for a part whose materials are all None, so
        // such a part is listed by Parts() but not counted.
        if (_materials.GetRarestMaterialForPart(part) != Material::Invalid()) ++count;
    }
    _countOfPartsWithValidMaterials.Update(count);
}

int WeaponMaterials::AmountOfPartsWithValidMaterials() const {
    TryUpdatePartsWithMaterials();
    return _countOfPartsWithValidMaterials.Current();
}

bool WeaponMaterials::HasPartsForAllMaterials() const {
    return AmountOfPartsWithValidMaterials() == MaterialPartUtils::Count;
}

void ModifierParams::Describe(Fields& fields) {
    fields("damage", damage);
    fields("damageMultiplier", damageMultiplier);
    fields("clipSize", clipSize);
    fields("reloadTime", reloadTime);
    fields("fireRate", fireRate);
    fields("maxZoom", maxZoom);
}

// The values replace what the set holds; they are not added to it or multiplied in.
void UpgradesAndPartsModifier::Modify(Params& input) const {
    input.SetDamage(_modifiedInput.damage);
    input.SetDamageMultiplier(_modifiedInput.damageMultiplier);
    input.SetClipSize(_modifiedInput.clipSize);
    input.SetReloadTime(_modifiedInput.reloadTime);
    input.SetFireRate(_modifiedInput.fireRate);
    input.SetMaxZoom(static_cast<float>(_modifiedInput.maxZoom));
}

WeaponAssemblyBuyable::WeaponAssemblyBuyable(std::string uniqueId, Ref<WeaponData> weaponToAssemble,
                                             const metagame::Cost& cost)
    : SimpleBuyable(std::move(uniqueId)), _weaponToAssemble(std::move(weaponToAssemble)) {
    UpdateCost(cost);
}

void WeaponAssemblyBuyable::UpdateCost(const metagame::Cost& cost) {
    terms.softCurrencyCost = cost.gold;
    terms.hardCurrencyCost = cost.gems;
    terms.pvpCurrencyCost = cost.tokens;
}

// The item lives for the process and so may outlive its weapon, when the game is started again: it then names and gives
// nothing.
std::string WeaponAssemblyBuyable::Title() const {
    return (_weaponToAssemble ? _weaponToAssemble->Title() : std::string()) + " Assembly";
}

void WeaponAssemblyBuyable::BuyApply(int) {
    // The quantity asked for is ignored: each purchase passes on exactly one weapon.
    if (_weaponToAssemble) _weaponToAssemble->BuyApply(1);
}

Global<std::map<std::string, std::unique_ptr<WeaponAssemblyBuyable>>> WeaponAssemblyBuyableFactory::_cache;

WeaponAssemblyBuyable& WeaponAssemblyBuyableFactory::GetBuyableFor(WeaponData& weapon, const metagame::Cost& cost) {
    auto& cache = *_cache;
    auto found = cache.find(weapon.UniqueId());
    // The item is kept by the weapon's id; a weapon loaded anew (a restart of the game within the process) gets an
    // item of its own.
    if (found == cache.end() || found->second->WeaponToAssemble() != &weapon) {
        auto item = std::make_unique<WeaponAssemblyBuyable>("assembly" + weapon.UniqueId(), Ref(&weapon), cost);
        // Replacing the entry destroys the item made for the earlier weapon object, so a reference
        // from an earlier call must not be kept across a restart.
        found = cache.insert_or_assign(weapon.UniqueId(), std::move(item)).first;
    } else {
        // The price the server asks now, rather than the first one it gave: kept, a price the server has since
        // changed would be shown and charged here while the server books the new one.
        found->second->UpdateCost(cost);
    }
    // A restart of the game starts a new store.
    WeaponAssemblyBuyable& item = *found->second;
    // The check by id keeps repeated calls from registering the item twice.
    if (!App::Store().FindItemById(item.UniqueId())) App::Store().Register(item);
    return item;
}

}  // namespace karvex::weapons
