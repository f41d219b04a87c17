#pragma once

#include <map>
#include <optional>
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
class EnergyHolderGetter {
public:
    /// Nothing for `Undefined`, or for any other value. Builds the map on first use.
    static profile::IEnergyHolder* GetHolderForGameMode(GameMode mode);
    /// (Re)builds the map from the running game's holders.
    static void InitializeHoldersPerMode();

private:
    static std::optional<std::map<GameMode, profile::IEnergyHolder*>>& holderPerMode();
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
