#pragma once

#include <string>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::subscriptions {
class TimeGateDisplay;
}

namespace karvex::menus {

/// What the tutorials let the missions screen show.
struct MapTutorialState {
    static const MapTutorialState& Current();
    static void SetCurrent(MapTutorialState state);
    static Signal<>& Changed();

    bool normalMissionsLocked = false;
    bool specialMissionsPin = true;
    bool repetitionMissionsPin = true;
    bool multiKillMissionsPin = true;
    bool dailyMissionsPin = true;
    /// The starter pack may be bought and was offered: its pin shows while its time gate is open.
    bool starterPackPin = false;
    /// The key of the screen's tip; empty for none.
    std::string tip;
};

/// On the first city's map: shows the pins that the tutorials have introduced so far.
class City1MapTutorialAccess : public Component {
public:
    void Describe(Fields& fields) override;
    /// The starter pack's pin: the pack store, on its packages.
    void OnStarterPackPinClicked();

private:
    void OnCreate() override;
    void OnEnable() override { Refresh(); }
    void OnUpdate() override;
    void Refresh();
    bool StarterPackPinShown() const;

    Ref<SceneObject> _normalMissionsLocked;
    Ref<SceneObject> _specialMissionsPin;
    Ref<SceneObject> _repetitionMissionsPin;
    Ref<SceneObject> _multiKillMissionsPin;
    Ref<SceneObject> _dailyMissionsPin;
    Ref<SceneObject> _starterPackPin;
    Ref<subscriptions::TimeGateDisplay> _starterPackTimeGate;
};

/// The tutorials' line of advice on the missions screen.
class MissionsScreenTip : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void Refresh();

    Ref<SceneObject> _tip;
    Ref<Label> _label;
};

}  // namespace karvex::menus
