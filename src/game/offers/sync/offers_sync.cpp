#include "game/offers/sync/offers_sync.h"

#include "game/app/app.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/profile.h"

namespace karvex::offers::detail {

bool ExecuteOnConnect(std::function<void()> request) {
    // The game-server status is the application object's: without it there is none to send through.
    if (!App::IsValid()) return false;
    App::MetagameStatus().ExecuteOnConnect(std::move(request));
    return true;
}

Ref<core::ItemData> FindInventoryItem(const std::string& uniqueId) {
    // The products are found in the player's inventory: without the application there is none, and no card is made.
    if (!App::IsValid()) return nullptr;
    return App::User().Inventory().FindUniqueId(uniqueId);
}

}  // namespace karvex::offers::detail
