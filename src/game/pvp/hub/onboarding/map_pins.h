#pragma once

#include "base/signal.h"
#include "engine/scene/component.h"
#include "game/menus/onboarding/map_pin_onboarding.h"

namespace karvex::pvp {

/// The PvP pin on a city's page: it shows once the arena is open and the game server lets it, and a tap on it raises
/// `PinClick`.
class MultiplayerMapPin : public Component {
public:
    Signal<> PinClick;

    void Describe(Fields& fields) override;
    /// Shows the pin exactly while the arena is open and the server's forced-pin section lets it show.
    void Refresh();

private:
    void OnEnable() override { Refresh(); }
    void OnClicked() { PinClick(); }

    /// The pin's look and button; the component stays on to keep it up to date.
    Ref<SceneObject> _pin;
};

/// What the map's PvP onboarding points to on a page that carries the PvP pin.
class PvpMapPinOnboarding : public menus::MapPinOnboarding {
public:
    /// The copy lets touches through to the highlighter's own button under it.
    void SetupClone(menus::MapPinOnboarding& clonePin) override;
};

}  // namespace karvex::pvp
