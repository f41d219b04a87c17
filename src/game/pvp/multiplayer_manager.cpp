#include "game/pvp/multiplayer_manager.h"

#include "game/app/app.h"
#include "game/metagame/profile/player_holder.h"

namespace karvex::pvp {

KARVEX_COMPONENT(MultiplayerManager);

MultiplayerPlayerData& MultiplayerManager::Player() const {
    return App::MetagamePlayerHolder().Player();
}

}  // namespace karvex::pvp
