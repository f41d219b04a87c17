/*
 * Holds the one shared map state that the tutorials decide, and signals when it is replaced. The
 * tip component reads that state at its creation and again at each signal, so it shows the
 * decision whichever of the two came first. The starter pack pin is instead checked against its
 * time gate at each update.
 */
#include "game/menus/tutorials/map_tutorial_access.h"

#include <utility>

#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/level/hud/hint_display.h"
#include "game/subscriptions/popup/time_gate_display.h"

namespace karvex::menus {
namespace {

Global<MapTutorialState> currentState;
Global<Signal<>> stateChanged;

}  // namespace

KARVEX_COMPONENT(City1MapTutorialAccess);
KARVEX_COMPONENT(MissionsScreenTip);

const MapTutorialState& MapTutorialState::Current() {
    return *currentState;
}

void MapTutorialState::SetCurrent(MapTutorialState state) {
    *currentState = std::move(state);
    // Signalled after the store, because listeners such as `Refresh` read `Current()` and are not
    // handed the state.
    Changed()();
}

Signal<>& MapTutorialState::Changed() {
    return *stateChanged;
}

void City1MapTutorialAccess::Describe(Fields& fields) {
    fields("normalMissionsHint", _normalMissionsHint);
    fields("specialMissionsHint", _specialMissionsHint);
    fields("repetitionMissionsHint", _repetitionMissionsHint);
    fields("dailyMissionsHint", _dailyMissionsHint);
    fields("normalMissionsLocked", _normalMissionsLocked);
    fields("starterPackPin", _starterPackPin);
    fields("starterPackTimeGate", _starterPackTimeGate);
}

// Only switches the pin off, never on, and does nothing where the page has no pin or no gate.
void City1MapTutorialAccess::OnUpdate() {
    // The tutorials show the pin while its time gate is open; the gate may close while the map is open.
    if (_starterPackPin && _starterPackPin->ActiveSelf() && _starterPackTimeGate && !_starterPackTimeGate->IsValid())
        _starterPackPin->SetActive(false);
}

void MissionsScreenTip::Describe(Fields& fields) {
    fields.Required("_tip", _tip);
    fields.Required("_label", _label);
}

void MissionsScreenTip::OnCreate() {
    MapTutorialState::Changed().Subscribe(this, &MissionsScreenTip::Refresh);
    Refresh();
}

void MissionsScreenTip::Refresh() {
    const std::string& key = MapTutorialState::Current().tip;
    _tip->SetActive(!key.empty());
    // With an empty key the label keeps its last text.
    if (!key.empty()) _label->SetKey(key);
}

}  // namespace karvex::menus
