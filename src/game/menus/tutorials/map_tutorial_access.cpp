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
    Changed()();
}

Signal<>& MapTutorialState::Changed() {
    return *stateChanged;
}

void City1MapTutorialAccess::Describe(Fields& fields) {
    fields("normalMissionsHint", normalMissionsHint);
    fields("specialMissionsHint", specialMissionsHint);
    fields("repetitionMissionsHint", repetitionMissionsHint);
    fields("dailyMissionsHint", dailyMissionsHint);
    fields("normalMissionsLocked", normalMissionsLocked);
    fields("starterPackPin", starterPackPin);
    fields("starterPackTimeGate", starterPackTimeGate);
}

void City1MapTutorialAccess::OnUpdate() {
    // The tutorials show the pin while its time gate is open; the gate may close while the map is open.
    if (starterPackPin && starterPackPin->ActiveSelf() && starterPackTimeGate && !starterPackTimeGate->IsValid())
        starterPackPin->SetActive(false);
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
    if (!key.empty()) _label->SetKey(key);
}

}  // namespace karvex::menus
