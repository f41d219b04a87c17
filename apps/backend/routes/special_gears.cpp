// The gear that the store hides unless the player owns it.

#include "backend/routes.h"

namespace karvex::backend {
namespace {

/// The section "specialGears" of the game server's configuration, else every special gear item of the content.
JsonValue GetConfig(const Call& call) {
    JsonValue hidden = call.world.backendConfig["specialGears"]["hiddenGears"];
    if (!hidden.IsArray()) hidden = call.world.Content("backend/special_gears.json")["hiddenGears"];
    if (!hidden.IsArray()) hidden = JsonValue::Array();
    return JsonValue::Object({{"specialGearsConfig", JsonValue::Object({{"hiddenGears", hidden}})}});
}

}  // namespace

KARVEX_ROUTE("metagame.specialGearsConfigHandler.getConfig", GetConfig);

}  // namespace karvex::backend
