/*
 * Turns calls about a weapon's materials into requests to the game server and hands the typed
 * answers to the caller's callback. A call wraps its weapon ids in a small request record, whose
 * Describe gives the JSON keys, and sends it on the route of its action. The two materials
 * requests first read their answer into a partial response and convert its records with
 * ToWeaponMaterials; the others hand on the answer as it was read. Except for Assemble, success is
 * passed on only when the answer holds its main value, so a callback may read that value whenever
 * success is true.
 */
#include "game/weapons/materials/materials_handler.h"

#include "base/fields.h"
#include "base/log.h"

namespace karvex::weapons {

namespace {

// The string in Describe is the key in the request's JSON: the C++ field can be renamed freely,
// but a change to the string changes the message.
struct AssembleRequest {
    std::string weaponId;
    void Describe(Fields& fields) { fields("weaponId", weaponId); }
};

struct RequestMaterialsForWeaponRequest {
    std::string weaponId;
    void Describe(Fields& fields) { fields("weaponId", weaponId); }
};

struct GetWeaponModifiersRequest {
    std::string weaponId;
    void Describe(Fields& fields) { fields("weaponId", weaponId); }
};

struct GetAssembleCostRequest {
    std::string weaponId;
    void Describe(Fields& fields) { fields("weaponId", weaponId); }
};

// Carries all the ids in one list, so that asking for three weapons takes one request, not three.
struct RequestMaterialsForWeaponsRequest {
    std::vector<std::string> weaponIds;
    void Describe(Fields& fields) { fields("weaponIds", weaponIds); }
};

// The materials answers as they come, before their records become the model's.
struct RequestMaterialsForWeaponPartialResponse : metagame::BasePayloadResponse {
    // Optional, so that an answer without materials can be told from one that has them; the
    // request's callback turns the first into a failure.
    std::optional<WeaponMaterialsSerializable> materials;
    void Describe(Fields& fields) {
        BasePayloadResponse::Describe(fields);
        fields("materials", materials);
    }
};

struct RequestMaterialsForWeaponsPartialResponse : metagame::BasePayloadResponse {
    // None means that the answer had no list. An empty list is a value, and a success that brings
    // one stays a success.
    std::optional<std::vector<WeaponMaterialsSerializable>> materials;
    void Describe(Fields& fields) {
        // Needed for the fields that the base response describes, since this Describe stands in
        // place of the base's own.
        BasePayloadResponse::Describe(fields);
        fields("materials", materials);
    }
};

}  // namespace

void MaterialSerializable::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("rarity", rarity);
    fields("part", part);
}

// The part is not read here: ToWeaponMaterials takes it from the key that the list stands under.
// An unknown rarity gives none instead of a default, so that the caller can leave the entry out.
std::optional<Material> MaterialSerializable::ToMaterial() const {
    const std::optional<Rarity> known = RarityUtils::FromString(rarity);
    if (!known) return std::nullopt;
    return Material{.rarity = *known, .weaponId = weaponId};
}

MaterialSerializable MaterialSerializable::FromMaterial(const Material& material, MaterialPart part) {
    return {.weaponId = material.weaponId,
            .rarity = std::string(EnumName(material.rarity)),
            .part = std::string(EnumName(part))};
}

void WeaponMaterialsSerializable::Describe(Fields& fields) {
    fields("weaponId", weaponId);
    fields("partsMaterials", partsMaterials);
}

// An unknown rarity costs only its own entry: a part with three entries, one of them unknown,
// keeps the other two in their order. A known part whose entries are all unknown still goes into
// the map, with an empty list.
WeaponMaterials WeaponMaterialsSerializable::ToWeaponMaterials() const {
    MaterialsSet::PartMap parts;
    for (const auto& [name, list] : partsMaterials) {
        const std::optional<MaterialPart> part = MaterialPartUtils::FromString(name);
        if (!part) {
            Log::Warning("The materials of {} name a part that is none of a weapon's: {}", weaponId, name);
            // Leaves out the whole list under the unknown name and goes on with the next part, so
            // one new part does not cost the weapon its other materials.
            continue;
        }
        std::vector<Material> materials;
        for (const MaterialSerializable& entry : list) {
            if (const std::optional<Material> material = entry.ToMaterial()) {
                materials.push_back(*material);
            } else {
                Log::Warning("The materials of {} name a rarity that is none: {}", weaponId, entry.rarity);
            }
        }
        // Should two names read as the same part, the later list replaces the earlier one; the two
        // are not merged.
        parts.insert_or_assign(*part, std::move(materials));
    }
    return WeaponMaterials(weaponId, MaterialsSet(std::move(parts)));
}

// Writes one material for a part, the one that GetMaterialForPart gives, in a list of one. A part
// that was read with three materials therefore goes out with one, and the round trip does not keep
// whole lists.
WeaponMaterialsSerializable WeaponMaterialsSerializable::FromWeaponMaterials(const WeaponMaterials& weaponMaterials) {
    WeaponMaterialsSerializable wire{.weaponId = weaponMaterials.WeaponId(), .partsMaterials = {}};
    for (const MaterialPart part : weaponMaterials.Parts()) {
        wire.partsMaterials[EnumName(part)] = {
            MaterialSerializable::FromMaterial(weaponMaterials.GetMaterialForPart(part), part)};
    }
    return wire;
}

void MaterialsHandler::GetWeaponModifiersResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("modifiedWeaponParameters", modifiedWeaponParameters);
    fields("modifiersByLayer", modifiersByLayer);
}

void MaterialsHandler::GetAssembleCostResponse::Describe(Fields& fields) {
    BasePayloadResponse::Describe(fields);
    fields("weaponCost", weaponCost);
}

MaterialsHandler::MaterialsHandler(metagame::IMetagameCommunication& communication) : _socketHandler(&communication) {}

// The response adds no field of its own, so there is no value to check for and the callback goes
// to TypedAnswer without a wrapper.
void MaterialsHandler::Assemble(const std::string& weaponId, Callback<AssembleResponse> callback) const {
    _socketHandler->SendRequest(_routesBuilder.RouteForAction(assemble),
                                net::JsonObjectInterfaceAdapter::FromClass(AssembleRequest{weaponId}),
                                metagame::TypedAnswer<AssembleResponse>(std::move(callback)));
}

// Goes out through SendRequestParallel, where the handler's other requests use SendRequest.
void MaterialsHandler::RequestMaterialsForWeapon(const std::string& weaponId,
                                                 Callback<RequestMaterialsForWeaponResponse> callback) const {
    _socketHandler->SendRequestParallel(
        _routesBuilder.RouteForAction(requestMaterialsForWeapon),
        net::JsonObjectInterfaceAdapter::FromClass(RequestMaterialsForWeaponRequest{weaponId}),
        metagame::TypedAnswer<RequestMaterialsForWeaponPartialResponse>(
            [callback = std::move(callback)](bool success, const RequestMaterialsForWeaponPartialResponse& answer) {
                // Only the materials are taken from the partial answer; the base response's fields
                // keep their defaults in what the callback receives.
                RequestMaterialsForWeaponResponse typed;
                if (answer.materials) typed.materials = answer.materials->ToWeaponMaterials();
                // A success that lacks its materials counts as a failure: the repositories read the materials of every
                // success, and would read a missing one.
                if (callback) callback(success && typed.materials.has_value(), typed);
            }));
}

void MaterialsHandler::RequestMaterialsForWeapons(const std::vector<std::string>& weaponIds,
                                                  Callback<RequestMaterialsForWeaponsResponse> callback) const {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(requestMaterialsForWeapons),
        net::JsonObjectInterfaceAdapter::FromClass(RequestMaterialsForWeaponsRequest{weaponIds}),
        metagame::TypedAnswer<RequestMaterialsForWeaponsPartialResponse>(
            [callback = std::move(callback)](bool success, const RequestMaterialsForWeaponsPartialResponse& answer) {
                RequestMaterialsForWeaponsResponse typed;
                if (answer.materials) {
                    // Made before the loop, so that an empty list from the server still counts as
                    // a value. Without this, an answer for no weapons would leave the optional
                    // empty and be reported as a failure.
                    typed.materials.emplace();
                    for (const WeaponMaterialsSerializable& entry : *answer.materials)
                        typed.materials->push_back(entry.ToWeaponMaterials());
                }
                // As for one weapon: a success that lacks its list would have the repositories read a missing one.
                if (callback) callback(success && typed.materials.has_value(), typed);
            }));
}

// Only the modified parameters decide whether a success stands; modifiersByLayer is not checked,
// so a callback must be ready for it to be empty. The answer needs no conversion and is passed on
// as it came.
void MaterialsHandler::GetWeaponModifiers(const std::string& weaponId,
                                          Callback<GetWeaponModifiersResponse> callback) const {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(fetchWeaponParameters),
        net::JsonObjectInterfaceAdapter::FromClass(GetWeaponModifiersRequest{weaponId}),
        metagame::TypedAnswer<GetWeaponModifiersResponse>(
            [callback = std::move(callback)](bool success, const GetWeaponModifiersResponse& answer) {
                // A success that lacks the numbers counts as a failure: the callers read them on every success, and
                // would read missing ones.
                if (callback) callback(success && answer.modifiedWeaponParameters.has_value(), answer);
            }));
}

void MaterialsHandler::GetAssembleCost(const std::string& weaponId, Callback<GetAssembleCostResponse> callback) const {
    _socketHandler->SendRequest(
        _routesBuilder.RouteForAction(getAssembleCost),
        net::JsonObjectInterfaceAdapter::FromClass(GetAssembleCostRequest{weaponId}),
        metagame::TypedAnswer<GetAssembleCostResponse>(
            [callback = std::move(callback)](bool success, const GetAssembleCostResponse& answer) {
                // A success that lacks the cost counts as a failure: the assembly's price is read from every success,
                // and a missing one would be read.
                if (callback) callback(success && answer.weaponCost.has_value(), answer);
            }));
}

}  // namespace karvex::weapons
