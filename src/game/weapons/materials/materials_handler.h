/*
 * Declares the requests about weapon materials that go to the game server, and the records in
 * which materials travel. The serializable records hold enum values as names and convert to and
 * from the model's types, leaving out names that the model does not know. The handler builds a
 * route from its own name and an action, sends the request, and answers later through a callback
 * with a success flag and a typed response.
 */
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/ordered_map.h"
#include "game/metagame/core/handler.h"
#include "game/metagame/records/cost.h"
#include "game/weapons/materials/materials_model.h"

namespace karvex::weapons {

/// A material as the server sends it.
struct MaterialSerializable {
    std::string weaponId;
    // Kept as text, so that a name the game does not know can still be read and then be left out
    // by ToMaterial.
    std::string rarity;
    std::string part;

    void Describe(Fields& fields);
    /// None when the rarity is no rarity's name.
    std::optional<Material> ToMaterial() const;
    static MaterialSerializable FromMaterial(const Material& material, MaterialPart part);
};

/// A weapon's materials as the server sends them: by part name.
struct WeaponMaterialsSerializable {
    std::string weaponId;
    // Keyed by part name. Lists from the server may hold several materials, while
    // FromWeaponMaterials writes lists of one.
    OrderedMap<std::string, std::vector<MaterialSerializable>> partsMaterials;

    void Describe(Fields& fields);
    /// Parts and rarities that it does not know are left out.
    WeaponMaterials ToWeaponMaterials() const;
    static WeaponMaterialsSerializable FromWeaponMaterials(const WeaponMaterials& weaponMaterials);
};

/// The game server's materials: the weapons' materials, their parameters with them, and what an assembly costs.
class MaterialsHandler {
public:
    // These strings are the names in the server's routes. Some differ from their constants:
    // requestMaterialsForWeapon stands for "fetchWeaponMaterials".
    static constexpr std::string_view handlerName = "materialsHandler";
    static constexpr std::string_view assemble = "assemble";
    static constexpr std::string_view requestMaterialsForWeapon = "fetchWeaponMaterials";
    static constexpr std::string_view requestMaterialsForWeapons = "fetchWeaponsMaterials";
    static constexpr std::string_view fetchWeaponParameters = "fetchWeaponParameters";
    static constexpr std::string_view getAssembleCost = "fetchAssembleCost";

    struct AssembleResponse : metagame::BasePayloadResponse {};
    struct RequestMaterialsForWeaponResponse : metagame::BasePayloadResponse {
        /// None when the answer had none.
        std::optional<WeaponMaterials> materials;
    };
    struct RequestMaterialsForWeaponsResponse : metagame::BasePayloadResponse {
        // None when the answer had no list; an empty list is a valid answer.
        std::optional<std::vector<WeaponMaterials>> materials;
    };
    struct GetWeaponModifiersResponse : metagame::BasePayloadResponse {
        std::optional<ModifierParams> modifiedWeaponParameters;
        // May be empty even on success, which depends on modifiedWeaponParameters alone.
        OrderedMap<std::string, ModifierParams> modifiersByLayer;
        void Describe(Fields& fields);
    };
    struct GetAssembleCostResponse : metagame::BasePayloadResponse {
        std::optional<metagame::Cost> weaponCost;
        void Describe(Fields& fields);
    };

    // The response is passed by reference and may be a local of the answering code, so a callback
    // must copy what it wants to keep.
    template <class Response>
    using Callback = std::function<void(bool success, const Response&)>;

    explicit MaterialsHandler(metagame::IMetagameCommunication& communication);

    void Assemble(const std::string& weaponId, Callback<AssembleResponse> callback = {}) const;
    // Without a callback the request is still sent, and its answer is dropped.
    void RequestMaterialsForWeapon(const std::string& weaponId,
                                   Callback<RequestMaterialsForWeaponResponse> callback = {}) const;
    void RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                    Callback<RequestMaterialsForWeaponsResponse> callback = {}) const;
    void GetWeaponModifiers(const std::string& weaponId, Callback<GetWeaponModifiersResponse> callback = {}) const;
    void GetAssembleCost(const std::string& weaponId, Callback<GetAssembleCostResponse> callback = {}) const;

private:
    Ref<metagame::IMetagameCommunication> _socketHandler;
    net::RouteBuilder _routesBuilder{metagame::ServerNames::Metagame, handlerName};
};

}  // namespace karvex::weapons
