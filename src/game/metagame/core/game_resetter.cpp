/*
 * Passes a reset request straight on to the application's own restart.
 */
#include "game/metagame/core/game_resetter.h"

#include "game/app/app.h"

namespace karvex::metagame {

void GameResetter::Reset() {
    App::Restart();
}

}  // namespace karvex::metagame
