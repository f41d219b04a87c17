#pragma once

#include "base/enum.h"
#include "base/tracked.h"

namespace karvex::metagame {

KARVEX_ENUM(CloudSaveMigrationState, CanMigrate, CantCloudSaveNotFetched, CantCloudSaveConflict,
            CantCloudSaveFastForward, Other);

/// Whether the cloud save allows a migration: only when the last fetch found it ahead or up to date.
class MetagameCloudSaveStateChecker : public Tracked {
public:
    CloudSaveMigrationState GetCloudSaveMigrationState() const;
};

}  // namespace karvex::metagame
