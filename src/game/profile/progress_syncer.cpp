/*
 * Reads the user's campaign progress at the moment of the call and passes its top region, spec ops
 * and primary to the player handler. A syncer built on a level controller does so on the
 * controller's OnWin, until Dispose ends the subscription; one built without it sends only through
 * ReportProgress.
 */
#include "game/profile/progress_syncer.h"

#include "game/app/app.h"
#include "game/level/controller/level_controller.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/metagame/profile/local_profile_builder.h"
#include "game/profile/profile.h"

namespace karvex::profile {

SinglePlayerProgressSyncer::SinglePlayerProgressSyncer(level::LevelController& levelController)
    : _levelController(&levelController) {
    levelController.OnWin.Subscribe(this, &SinglePlayerProgressSyncer::LevelControllerOnWin);
}

void SinglePlayerProgressSyncer::ReportProgress() const {
    const metagame::PlayerHandler::PlayerCampaignRequest progress = metagame::CampaignProgressOf(App::User());
    _logger.Log("Sending region {region}, spec ops {specOps}, primary {primary}", progress.topRegion,
                progress.topSpecOps, progress.topPrimary);
    metagame::PlayerHandler(App::MetagameCommunication())
        .SyncPlayerCampaign(progress.topRegion, progress.topSpecOps, progress.topPrimary);
}

void SinglePlayerProgressSyncer::Dispose() {
    // Empty for a syncer made without a mission, which has subscribed to nothing.
    if (_levelController) _levelController->OnWin.UnsubscribeAll(this);
}

}  // namespace karvex::profile
