#pragma once

#include <string>

#include "base/signal.h"
#include "engine/scene/component.h"

namespace karvex {
class Label;
}

namespace karvex::level {
class HintDisplay;
}

namespace karvex::subscriptions {
class TimeGateDisplay;
}

namespace karvex::menus {

/// What the tutorials let the missions screen show. It is a record rather than a setting of the pins and the tip at
/// once: the map hands them over when it builds the first city's page, which may come after the decision, and each
/// one then takes what was decided; the screen's tip is drawn by the map from its key.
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

/// On the first city's map: the hints and pins that the tutorials point at or show, which the map hands them when it
/// builds the page.
class City1MapTutorialAccess : public Component {
public:
    void Describe(Fields& fields) override;

    const Ref<level::HintDisplay>& NormalMissionsHint() const { return _normalMissionsHint; }
    const Ref<level::HintDisplay>& SpecialMissionsHint() const { return _specialMissionsHint; }
    const Ref<level::HintDisplay>& RepetitionMissionsHint() const { return _repetitionMissionsHint; }
    const Ref<level::HintDisplay>& DailyMissionsHint() const { return _dailyMissionsHint; }
    const Ref<SceneObject>& NormalMissionsLocked() const { return _normalMissionsLocked; }
    /// The pin has a button.
    const Ref<SceneObject>& StarterPackPin() const { return _starterPackPin; }
    const Ref<subscriptions::TimeGateDisplay>& StarterPackTimeGate() const { return _starterPackTimeGate; }

private:
    void OnUpdate() override;

    Ref<level::HintDisplay> _normalMissionsHint;
    Ref<level::HintDisplay> _specialMissionsHint;
    Ref<level::HintDisplay> _repetitionMissionsHint;
    Ref<level::HintDisplay> _dailyMissionsHint;
    Ref<SceneObject> _normalMissionsLocked;
    Ref<SceneObject> _starterPackPin;
    Ref<subscriptions::TimeGateDisplay> _starterPackTimeGate;
};

/// The tutorials' line of advice on the missions screen, on the map's window: the tip is active, with its label set,
/// while the tutorials' decision has given it a key.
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
