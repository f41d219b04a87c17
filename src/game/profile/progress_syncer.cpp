#include "game/profile/progress_syncer.h"

#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/level/controller/level_controller.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/profile/profile.h"

namespace karvex::profile {

SinglePlayerProgressSyncer::SinglePlayerProgressSyncer(level::LevelController& levelController)
    : _levelController(&levelController) {
    levelController.OnWin.Subscribe(this, &SinglePlayerProgressSyncer::LevelControllerOnWin);
}

void SinglePlayerProgressSyncer::ReportProgress() const {
    // A list with no level completed or open has no top, and reports -1 as a level without a number does.
    const auto topOf = [](const campaign::LevelList& list) { return list.Top() ? list.Top()->Number() : -1; };
    campaign::RegionData& region = *App::User().Regions().Top();
    const int topSpecOps = topOf(region.SpecialLevels());
    const int topPrimary = topOf(region.NormalLevels());
    _logger.Log("Sending region {region}, spec ops {specOps}, primary {primary}", region.Number(), topSpecOps,
                topPrimary);
    metagame::PlayerHandler(App::MetagameCommunication()).SyncPlayerCampaign(region.Number(), topSpecOps, topPrimary);
}

void SinglePlayerProgressSyncer::Dispose() {
    if (_levelController) _levelController->OnWin.UnsubscribeAll(this);
}

}  // namespace karvex::profile
