/*
 * Fetches two headshot counts through one PlayerMetrics call and hands each to its own callback,
 * without adding them up.
 */
#include "game/achievements/core/headshot_metrics.h"

#include <memory>

#include "game/app/app.h"
#include "game/profilehub/statistics/metric_requests.h"
#include "game/profilehub/statistics/player_metrics.h"

namespace karvex::achievements {

HeadshotMetrics::HeadshotMetrics(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status)
    : _communication(communication), _status(status) {}

void HeadshotMetrics::Get(std::function<void(int)> onPvpFatalHeadshots, std::function<void(int)> onTotalHeadShots) {
    // Built anew for each call from the local statistics and the two references kept by the
    // constructor.
    profilehub::PlayerMetrics metrics(App::PlayerStats(), &_communication, &_status);
    metrics.Get({std::make_shared<profilehub::PvpFatalHeadshotsRequest>(
                     [onPvpFatalHeadshots = std::move(onPvpFatalHeadshots)](int count) {
                         // Calling an empty std::function throws, so the check lets a caller leave
                         // out a count it does not want.
                         if (onPvpFatalHeadshots) onPvpFatalHeadshots(count);
                     }),
                 std::make_shared<profilehub::TotalHeadShotsRequest>(
                     [onTotalHeadShots = std::move(onTotalHeadShots)](int count) {
                         if (onTotalHeadShots) onTotalHeadShots(count);
                     })});
}

}  // namespace karvex::achievements
