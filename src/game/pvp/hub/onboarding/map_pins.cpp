#include "game/pvp/hub/onboarding/map_pins.h"

#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "game/app/app.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/remoteconfig/backend_configs.h"

namespace karvex::pvp {

KARVEX_COMPONENT(MultiplayerMapPin);
KARVEX_COMPONENT(PvpMapPinOnboarding);

void MultiplayerMapPin::Describe(Fields& fields) {
    fields.Required("pin", _pin);
    fields.Method("OnClicked", &MultiplayerMapPin::OnClicked);
}

void MultiplayerMapPin::Refresh() {
    // The game server may hide the pin: it shows only while its section sends the PvP flag as true.
    const bool open = App::IsValid() && App::PvpManager().CanShow() &&
                      remoteconfig::ForcePinDisableRemoteConfig::Get().PvpPinOverride;
    if (_pin->ActiveSelf() != open) _pin->SetActive(open);
}

void PvpMapPinOnboarding::SetupClone(menus::MapPinOnboarding& clonePin) {
    MapPinOnboarding::SetupClone(clonePin);
    clonePin.GetSceneObject().GetOrAddComponent<CanvasGroup>().SetBlocksRaycasts(false);
}

}  // namespace karvex::pvp
