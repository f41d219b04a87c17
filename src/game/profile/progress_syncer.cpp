#include "game/profile/progress_syncer.h"

#include "game/app/app.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/metagame/handlers/player_handler.h"
#include "game/profile/profile.h"

namespace karvex::profile {

void SinglePlayerProgressSyncer::ReportProgress() {
    const auto topOf = [](const campaign::LevelList& list) { return list.Top() ? list.Top()->Number() : -1; };
    campaign::RegionData& region = *App::User().Regions().Top();
    metagame::PlayerHandler(App::MetagameCommunication())
        .SyncPlayerCampaign(region.Number(), topOf(region.SpecialLevels()), topOf(region.NormalLevels()));
}

}  // namespace karvex::profile
