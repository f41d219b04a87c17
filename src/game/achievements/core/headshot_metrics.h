#pragma once

#include <functional>

#include "base/tracked.h"
#include "game/achievements/core/progress_providers.h"

namespace karvex::metagame {
class IMetagameCommunication;
class IMetagameStatus;
}  // namespace karvex::metagame

namespace karvex::achievements {

/// The headshot counts of the player: the game server's "pvp_fatal_headshots" metric, asked once connected, and the
/// headshots of the local statistics.
class HeadshotMetrics final : public Tracked, public IHeadshotMetrics {
public:
    HeadshotMetrics(metagame::IMetagameCommunication& communication, metagame::IMetagameStatus& status);

    void Get(std::function<void(int)> onPvpFatalHeadshots, std::function<void(int)> onTotalHeadShots) override;

private:
    metagame::IMetagameCommunication& _communication;
    metagame::IMetagameStatus& _status;
};

}  // namespace karvex::achievements
