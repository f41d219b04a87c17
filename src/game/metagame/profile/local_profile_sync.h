#pragma once

#include <string>

#include "base/ref.h"
#include "engine/routines/routine.h"
#include "game/metagame/core/handler.h"

namespace karvex::metagame {

class MetagamePlayerHolder;

/// Brings the local profile and the server's into line. Progress, level, equipment and weapons go up to the server
/// where the local side is ahead, and gold stays local; in everything else the server's word holds. After a failure
/// nothing has been rebuilt, though the server may have accepted some steps. The callback may be empty.
Routine SyncLocalProfileWithServer(Ref<IMetagameCommunication> communication, Ref<MetagamePlayerHolder> playerHolder,
                                   std::string userId, SuccessCallback callback);

}  // namespace karvex::metagame
