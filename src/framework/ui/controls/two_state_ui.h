#pragma once

#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"

namespace karvex {
class Widget;
}

namespace karvex::ui {

KARVEX_ENUM(UIStates, One, Two);

/// Switches between two sets of objects and two sets of colours. Callers hold the class itself (or its button form),
/// the only one with these operations, so no separate interface stands in front of it.
class TwoStateUI : public Component {
public:
    Signal<UIStates> OnStateWillChange;

    void Describe(Fields& fields) override;

    UIStates CurrentState() const { return _currentState; }
    void SetState1() { SetState(UIStates::One); }
    void SetState2() { SetState(UIStates::Two); }
    void RaiseOnStateWillChange(UIStates nextState) { OnStateWillChange(nextState); }

protected:
    void OnStart() override;
    virtual void SetState(UIStates state);

private:
    /// Images and labels are both widgets with one colour, so one list holds both, and each takes the state that the
    /// whole switch is in.
    struct TwoStateWidget {
        void Describe(Fields& fields);

        Ref<Widget> widget;
        Color colorOnState1;
        Color colorOnState2;
    };

    std::vector<Ref<SceneObject>> _activesOnState1;
    std::vector<Ref<SceneObject>> _activesOnState2;
    std::vector<TwoStateWidget> _twoStateWidgets;
    UIStates _currentState = UIStates::One;
};

/// The same, with a button that works only in the first state. The button follows every change of state, also one made
/// while this is disabled, so that it is never found enabled in the second state.
class TwoStateWidgetButton : public TwoStateUI {
protected:
    void SetState(UIStates state) override;
};

/// Shows one group of objects while on, another while off, and neither while disabled.
class UIElementGroupStateManager : public Component {
public:
    Signal<bool> OnStateChanged;

    void Describe(Fields& fields) override;
    void SetState(bool state);
    /// Applies the present state again.
    void SetUp();

private:
    void OnEnable() override { SetUp(); }
    void OnDisable() override;

    bool _state = false;
    std::vector<Ref<SceneObject>> _enabledWhenOn;
    std::vector<Ref<SceneObject>> _enabledWhenOff;
};

/// Switches between the normal look of an element and a centred one.
class CenteredSelector : public Component {
public:
    void Describe(Fields& fields) override;

    void SetCenter(bool centered);
    SceneObject& ActiveObject() const { return _isCentered ? *_centeredObject : *_mainObject; }
    void SetActive(bool active) { GetSceneObject().SetActive(active); }

private:
    Ref<SceneObject> _mainObject;
    Ref<SceneObject> _centeredObject;
    bool _isCentered = false;
};

}  // namespace karvex::ui
