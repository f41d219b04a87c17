/*
 * Translates the type of the last cloud save fetch result into a migration state, either
 * permission or the reason for refusal, and keeps no state of its own.
 */
#include "game/metagame/profile/cloud_save_state_checker.h"

#include "game/app/app.h"
#include "game/profile/cloud/cloud_save.h"

namespace karvex::metagame {

CloudSaveMigrationState MetagameCloudSaveStateChecker::GetCloudSaveMigrationState() const {
    using Type = profile::CloudSaveFetchResult::CloudSaveFetchResultType;
    switch (App::CloudSave().FetchResult().type) {
        case Type::Ahead:
        case Type::UpToDate: return CloudSaveMigrationState::CanMigrate;
        case Type::CanFastForward: return CloudSaveMigrationState::CantCloudSaveFastForward;
        case Type::Conflict: return CloudSaveMigrationState::CantCloudSaveConflict;
        case Type::Offline: return CloudSaveMigrationState::CantCloudSaveNotFetched;
    }
    // Reached by any type without a case above, so a newly added type blocks migration until it is
    // given one.
    return CloudSaveMigrationState::Other;
}

}  // namespace karvex::metagame
