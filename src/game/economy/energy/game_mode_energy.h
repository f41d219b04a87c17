#pragma once

#include <string>

#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"
#include "game/app/app_state.h"

namespace karvex {
class Image;
}

namespace karvex::profile {
class IEnergyHolder;
}

namespace karvex::economy {

/// The owner of each game mode's energy.
// It keeps no map of holders built on first use, and so has nothing to rebuild: the holders are those of the running
// game, which a restart replaces, so each call looks the mode's holder up among them.
class EnergyHolderGetter {
public:
    /// Nothing for `Undefined`, or for a mode whose owner does not exist in this run.
    /// Nothing in the game asks for a holder by mode yet: the screens that show or spend energy each know which
    /// owner they use, so this lookup is reached from its tests alone.
    static profile::IEnergyHolder* GetHolderForGameMode(GameMode mode);
};

/// Gives a retry button the icon of the energy that the level costs.
class EnergyIconAdapter : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Ref<Image> _retryButtonEnergySprite;
    std::string _defaultEnergySpriteName = "EnergyIcon";
    std::string _zivazAruEnergySpriteName = "zaruEnergy";
    std::string _pvpEnergySpriteName = "pvpEnergy";
};

/// Runs the actions that content set for the current game mode, once, when it wakes.
/// No template of ours carries one: those that change with the mode go by the level's data (as the retry button's
/// energy icon does) or by the mode's energy holder, so it waits for content that switches by the mode itself.
class GameModeAdaptor : public Component {
public:
    void Describe(Fields& fields) override;

protected:
    void OnCreate() override;

private:
    Handlers _default;
    Handlers _pvp;
    Handlers _zivazAru;
};

}  // namespace karvex::economy
