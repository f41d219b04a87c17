#include "game/menus/tutorials/map_tutorial_access.h"

#include <utility>

#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/analytics/pack_store_analytics.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/subscriptions/popup/time_gate_display.h"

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
    fields("starterPackPin", _starterPackPin);
    fields("starterPackTimeGate", _starterPackTimeGate);
    fields.Method("OnStarterPackPinClicked", &City1MapTutorialAccess::OnStarterPackPinClicked);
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
    ShowIfPresent(_starterPackPin, StarterPackPinShown());
}

bool City1MapTutorialAccess::StarterPackPinShown() const {
    // The pin follows its time gate; a city view without one leaves the pin off.
    if (!MapTutorialState::Current().starterPackPin) return false;
    return _starterPackTimeGate && _starterPackTimeGate->IsValid();
}

void City1MapTutorialAccess::OnUpdate() {
    // The gate closes while the map is open.
    if (_starterPackPin && _starterPackPin->ActiveSelf() && !StarterPackPinShown()) _starterPackPin->SetActive(false);
}

void City1MapTutorialAccess::OnStarterPackPinClicked() {
    const Ref<ui::ScreenViewPresenter> presenter = GetComponentInParent<ui::ScreenViewPresenter>(true);
    if (!presenter) return;
    analytics::Analytics::PackStoreAnalytics().Opened(analytics::StoreOpenOption::MapStarterPackPin);
    store::PresentPackStore(*presenter, store::Category::Packages);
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
