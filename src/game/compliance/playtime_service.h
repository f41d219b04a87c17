#pragma once

#include "framework/core/services/service_list.h"
#include "game/app/services/routine_runner.h"
#include "game/compliance/regional_rules.h"

namespace karvex::compliance {

/// The play time of the China-compliant edition, made as the application starts and only in that edition: the night
/// curfew, from 22:00 to 08:00 in China's time, during which the menus send the player to the playtime-over scene.
class PlaytimeService final : public core::IService, public IPlaytimeService {
public:
    /// It is made over the services' runner, but times nothing: the curfew is read from the trusted clock when asked.
    explicit PlaytimeService(app::IRoutineRunner& /*routineRunner*/) {}

    bool IsOnCurfewTime() const override;
};

}  // namespace karvex::compliance
