#pragma once

#include "game/metagame/connection/connecting_player.h"

namespace karvex::metagame {

/// Whether the cloud save allows a migration: only when the last fetch found it ahead or up to date.
class MetagameCloudSaveStateChecker {
public:
    CloudSaveMigrationState GetCloudSaveMigrationState() const;
};

}  // namespace karvex::metagame
