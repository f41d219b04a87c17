#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/ordered_map.h"
#include "engine/math/color.h"
#include "engine/scene/global.h"
#include "framework/core/random/random_generator.h"
#include "framework/core/utils/containers.h"
#include "game/metagame/records/cost.h"
#include "game/store/items/simple_buyable.h"

namespace karvex::localization {
class ILocalization;
}

namespace karvex::weapons {

class Params;
class WeaponData;

/// How rare a material is; a higher number is rarer, and None is no material.
KARVEX_ENUM(Rarity, None = -1, Common = 0, Uncommon = 1, Rare = 2, Epic = 3, Legendary = 4);
/// The five parts of a weapon that materials are collected for.
KARVEX_ENUM(MaterialPart, Muzzle = 0, Ammo = 1, BodyGrip = 2, Scope = 3, Magazine = 4);

/// The operations of the rarities' value set. A rarity is a plain enumeration: its name (`EnumName`) is its text, its
/// localization key and its form on the wire, and its number is its id.
struct RarityUtils {
    static Color GetColor(Rarity rarity);
    /// None for a name that is no rarity's.
    static std::optional<Rarity> FromString(std::string_view name);
    static bool IsRarerThan(Rarity rarity, Rarity other) { return static_cast<int>(rarity) > static_cast<int>(other); }
    static Rarity Best(Rarity a, Rarity b) { return static_cast<int>(a) > static_cast<int>(b) ? a : b; }
    /// The first on a tie. Nothing of ours asks for the worse of two rarities yet: the rules below compare materials.
    static Rarity Worst(Rarity a, Rarity b) { return static_cast<int>(b) < static_cast<int>(a) ? b : a; }
    /// The rarity's name, in the given language source, in its own colour.
    static std::string ToColoredString(Rarity rarity, const localization::ILocalization& localization);
    /// The set's two shared values, its rarities in order and its generator, are made on first use and so are reached
    /// through functions.
    static const std::vector<Rarity>& SortedRarities();
    /// Any of the six, None included, each as likely. The sample materials draw only real rarities and nothing else
    /// draws one, so nothing in the game calls it yet.
    static Rarity GetRandom();
    /// Common to Legendary, each as likely.
    static Rarity GetRandomExceptNone();
    /// The one source of both draws.
    static core::IRandom& RandomGenerator();
};

struct MaterialPartUtils {
    static std::optional<MaterialPart> FromString(std::string_view name);
    static constexpr int Count = 5;
};

/// One material: how rare, and of which weapon. Its fields are written in lower case, as a plain record's are: a field
/// named `Rarity` would hide the type of that name inside the record.
struct Material {
    Rarity rarity = Rarity::None;
    std::string weaponId;

    static Material Invalid() { return {}; }
    bool Valid() const { return !(*this == Invalid()); }
    bool IsRarerThan(const Material& other) const { return RarityUtils::IsRarerThan(rarity, other.rarity); }
    bool operator==(const Material&) const = default;
};

/// A part and the rarity of its material. Both are required. No flow of the game makes one yet.
struct PartRarityPair {
    /// Throws ArgumentError "Constructor arguments cannot be null" when either is missing.
    PartRarityPair(std::optional<MaterialPart> part, std::optional<Rarity> rarity);

    MaterialPart part;
    Rarity rarity;

    bool operator==(const PartRarityPair&) const = default;
};

/// The materials held for each part, of any weapon; parts keep the order in which they came.
class MaterialsSet {
public:
    using PartMap = OrderedMap<MaterialPart, std::vector<Material>>;

    MaterialsSet() = default;
    explicit MaterialsSet(PartMap parts) : _partToRarityMap(std::move(parts)) {}

    void Add(MaterialPart part, const Material& material) { _partToRarityMap[part].push_back(material); }
    std::vector<MaterialPart> Parts() const;
    std::vector<Material> GetAllMaterialsForPart(MaterialPart part) const;
    Material GetRarestMaterialForPart(MaterialPart part, const Material& defaultMaterial = Material::Invalid()) const;
    Material GetWorstMaterialForWeaponPart(MaterialPart part, const std::string& weaponId) const;
    std::vector<Material> GetWorstMaterialsForWeapon(const std::string& weaponId) const;
    Material GetWorstMaterialForWeapon(const std::string& weaponId) const;

private:
    PartMap _partToRarityMap;
};

/// A weapon's materials: which parts have one, and the weapon's overall rarity.
class WeaponMaterials {
public:
    explicit WeaponMaterials(std::string weaponId, MaterialsSet materials = {})
        : _weaponId(std::move(weaponId)), _materials(std::move(materials)) {}

    const std::string& WeaponId() const { return _weaponId; }
    std::vector<MaterialPart> Parts() const { return _materials.Parts(); }
    const MaterialsSet& Materials() const { return _materials; }
    void AddMaterialForPart(MaterialPart part, Rarity rarity);
    /// The rarest of the part, of any weapon; a None material of this weapon when there is none.
    Material GetMaterialForPart(MaterialPart part) const;
    Material GetLeastRareMaterialForWeapon() const;
    /// Never None: Common at the least.
    Rarity GetWeaponRarity() const;
    bool HasPartsForAllMaterials() const;
    int AmountOfPartsWithValidMaterials() const;

private:
    void TryUpdatePartsWithMaterials() const;

    std::string _weaponId;
    MaterialsSet _materials;
    /// Dirty when made and after every change.
    mutable core::RuntimeCache<int> _countOfPartsWithValidMaterials;
};

/// The server's values of a weapon's parameters with its materials.
struct ModifierParams {
    float damage = 0;
    float damageMultiplier = 0;
    int clipSize = 0;
    float reloadTime = 0;
    float fireRate = 0;
    int maxZoom = 0;

    void Describe(Fields& fields);
};

/// Changes a weapon's parameters in place.
class IWeaponParamModifier {
public:
    virtual ~IWeaponParamModifier() = default;
    virtual void Modify(Params& input) const = 0;
};

class NullModifier final : public IWeaponParamModifier {
public:
    void Modify(Params&) const override {}
};

/// Writes the server's six values over the set.
class UpgradesAndPartsModifier final : public IWeaponParamModifier {
public:
    explicit UpgradesAndPartsModifier(ModifierParams modifiedInput) : _modifiedInput(modifiedInput) {}

    void Modify(Params& input) const override;

private:
    ModifierParams _modifiedInput;
};

/// The store item that assembles a weapon from its materials: buying it gives the weapon. Its three prices are the
/// base item's terms, which the base's cost operations answer, so it keeps none of its own.
class WeaponAssemblyBuyable final : public store::SimpleBuyable {
public:
    WeaponAssemblyBuyable(std::string uniqueId, Ref<WeaponData> weaponToAssemble, const metagame::Cost& cost);

    const Ref<WeaponData>& WeaponToAssemble() const { return _weaponToAssemble; }
    std::string Title() const override;
    /// Prices as the server last gave them.
    void UpdateCost(const metagame::Cost& cost);
    void BuyApply(int quantity) override;
    bool CanBuyApply(int) const override { return true; }

private:
    Ref<WeaponData> _weaponToAssemble;
};

/// One assembly item a weapon, registered with the store the first time that it is asked for.
class WeaponAssemblyBuyableFactory {
public:
    /// Gives the item the cost as well, so that it is charged what the server asks now.
    static WeaponAssemblyBuyable& GetBuyableFor(WeaponData& weapon, const metagame::Cost& cost);

private:
    /// By the weapon's id, which outlives a weapon loaded anew.
    static Global<std::map<std::string, std::unique_ptr<WeaponAssemblyBuyable>>> _cache;
};

}  // namespace karvex::weapons
