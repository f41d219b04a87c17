#include "game/menus/tutorials/map_tutorial_access.h"

#include <utility>

#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"

namespace karvex::menus {
namespace {

Global<MapTutorialState> currentState;
Global<Signal<>> stateChanged;

void ShowIfPresent(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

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
    fields("normalMissionsLocked", _normalMissionsLocked);
    fields("specialMissionsPin", _specialMissionsPin);
    fields("repetitionMissionsPin", _repetitionMissionsPin);
    fields("multiKillMissionsPin", _multiKillMissionsPin);
    fields("dailyMissionsPin", _dailyMissionsPin);
}

void City1MapTutorialAccess::OnCreate() {
    MapTutorialState::Changed().Subscribe(this, &City1MapTutorialAccess::Refresh);
}

void City1MapTutorialAccess::Refresh() {
    const MapTutorialState& state = MapTutorialState::Current();
    ShowIfPresent(_normalMissionsLocked, state.normalMissionsLocked);
    ShowIfPresent(_specialMissionsPin, state.specialMissionsPin);
    ShowIfPresent(_repetitionMissionsPin, state.repetitionMissionsPin);
    ShowIfPresent(_multiKillMissionsPin, state.multiKillMissionsPin);
    ShowIfPresent(_dailyMissionsPin, state.dailyMissionsPin);
    // TODO(offers): the starter pack's pin and its time gate.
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
