// The gear that the store hides unless the player owns it.

#include <algorithm>
#include <filesystem>

#include "backend/routes.h"

namespace karvex::backend {
namespace {

/// The unique ids of the content's gear items that are special or hidden by default, in the order of their files.
JsonValue SpecialGearsOfContent(World& world) {
    std::vector<std::string> files;
    std::error_code missing;
    for (const auto& file :
         std::filesystem::directory_iterator(world.RootFolder() / "content/resources/gear", missing)) {
        if (file.path().extension() == ".json") files.push_back(file.path().filename().string());
    }
    std::ranges::sort(files);
    JsonValue hidden = JsonValue::Array();
    for (const std::string& file : files) {
        const JsonValue gear = world.Content("resources/gear/" + file);
        if (gear["type"].AsString() != "GearData") continue;
        if (gear["_isSpecial"].AsBool() || gear["_hiddenByDefault"].AsBool()) hidden.Append(gear["_uniqueId"]);
    }
    return hidden;
}

/// The section "specialGears" of the game server's configuration, else every special gear item of the content.
JsonValue GetConfig(const Call& call) {
    JsonValue hidden = call.world.backendConfig["specialGears"]["hiddenGears"];
    if (!hidden.IsArray()) hidden = SpecialGearsOfContent(call.world);
    return JsonValue::Object({{"specialGearsConfig", JsonValue::Object({{"hiddenGears", hidden}})}});
}

}  // namespace

KARVEX_ROUTE("metagame.specialGearsConfigHandler.getConfig", GetConfig);

}  // namespace karvex::backend
