#pragma once

#include "engine/scene/component.h"
#include "game/level/controller/level_controller.h"

namespace karvex::mods {

/// Starts the equipped mods' actions when a tournament mission's sniping begins, and stops them when it is over.
/// Elsewhere it removes itself.
class ModControl final : public Component {
private:
    void OnStart() override;
    void OnDisable() override;
    void HandleStateChanged(level::LevelController::LevelState oldState);
    void HandleLevelEnded();
    void StopEquipped();

    bool _hasSubscribed = false;
    bool _haveModsStarted = false;
};

}  // namespace karvex::mods
