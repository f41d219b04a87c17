#include "game/pvp/multiplayer_manager.h"

namespace karvex::pvp {

KARVEX_COMPONENT(MultiplayerManager);

}
