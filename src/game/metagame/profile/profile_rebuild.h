#pragma once

#include "game/metagame/records/player_profile.h"

namespace karvex::metagame {

/// Makes the application's local state match the server's profile, then raises the profile's `UpdatedFromServer`.
/// Ids that the game does not know are skipped. It writes no save.
void RebuildLocalProfileFromServer(const PlayerProfile& serverProfile);

}  // namespace karvex::metagame
