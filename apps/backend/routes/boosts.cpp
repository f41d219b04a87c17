// Patterns and decals: applying one uses a unit and starts its time, which the player's profile then carries.

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "backend/routes.h"
#include "base/fields.h"
#include "base/time_span.h"

namespace karvex::backend {
namespace {

// Finds the asked item by its id among the pattern and decal files, then rebuilds the player's
// list of temporary boosts around it. The folder where the file lies decides the type, not the
// route called, so both routes share one path. The list keeps at most one running boost of the
// type being applied.
struct BoostContent {
    std::string type;
    TimeSpan duration;
};

/// The pattern or decal of the game's content with that id; empty for none.
std::optional<BoostContent> FindBoost(World& world, const std::string& id) {
    for (const auto& [folder, type] :
         {std::pair{"resources/PatternDatas", "Pattern"}, std::pair{"resources/DecalDatas", "Decal"}}) {
        // With an error code given, a folder that cannot be opened yields no files instead of
        // throwing, and the search goes on.
        std::error_code missing;
        for (const auto& file : std::filesystem::directory_iterator(world.RootFolder() / "content" / folder, missing)) {
            if (file.path().extension() != ".json") continue;
            const JsonValue data = world.Content(std::string(folder) + "/" + file.path().filename().string());
            if (data["_uniqueId"].AsString() != id) continue;
            // A duration that cannot be parsed counts as zero.
            return BoostContent{type, TimeSpan::TryParse(data["_duration"].AsString()).value_or(TimeSpan::Zero())};
        }
    }
    return std::nullopt;
}

JsonValue EquipTemporaryBoost(const Call& call) {
    const std::string id = call.body["itemId"].AsString();
    const std::optional<BoostContent> boost = FindBoost(call.world, id);
    if (!boost) throw Refusal("KVX-404", "no such boost");
    Player& player = call.CurrentPlayer();
    JsonValue kept = JsonValue::Array();
    for (const JsonValue& entry : player.temporaryBoosts.Items()) {
        const bool sameKind = entry["type"].AsString() == boost->type;
        // Returns before a unit is taken or the list is changed, so repeating the request costs
        // nothing while the boost runs.
        if (sameKind && entry["boostId"].AsString() == id && entry["expireDateUnix"].AsInt64() > call.world.UnixNow())
            return {};  // applied already
        // Entries of the same type are dropped, so a new pattern replaces the old one and leaves
        // decals alone.
        if (!sameKind) kept.Append(entry);
    }
    int& units = player.consumables[id];
    units = std::max(0, units - 1);
    kept.Append(JsonValue::Object(
        {{"boostId", id},
         {"type", boost->type},
         {"expireDateUnix", call.world.UnixNow() + static_cast<std::int64_t>(boost->duration.TotalSeconds())}}));
    player.temporaryBoosts = kept;
    return {};
}

JsonValue EquipDecal(const Call& call) {
    return EquipTemporaryBoost(call);
}

}  // namespace

KARVEX_ROUTE("metagame.itemHandler.equipTemporaryBoost", EquipTemporaryBoost);
KARVEX_ROUTE("metagame.itemHandler.equipDecal", EquipDecal);

}  // namespace karvex::backend
