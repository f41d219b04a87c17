#pragma once

#include <vector>

#include "base/enum.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/scene_object.h"

#include "engine/widgets/image.h"
#include "engine/widgets/label.h"

namespace karvex {
class Button;
}

namespace karvex::ui {

KARVEX_ENUM(UIStates, One, Two);

/// A switch between two states.
class ITwoStateUI {
public:
    virtual ~ITwoStateUI() = default;
    virtual UIStates CurrentState() const = 0;
    virtual void SetState1() = 0;
    virtual void SetState2() = 0;
};

/// A widget recoloured per state, with the state it was last given.
template <class W>
struct TwoStateColor {
    void Describe(Fields& fields) {
        fields.Required("widget", widget);
        fields("colorOnState1", colorOnState1);
        fields("colorOnState2", colorOnState2);
    }
    void Apply(UIStates state) {
        CurrentState = state;
        widget->SetColor(state == UIStates::One ? colorOnState1 : colorOnState2);
    }

    Ref<W> widget;
    Color colorOnState1;
    Color colorOnState2;
    UIStates CurrentState = UIStates::One;
};
using TwoStateImage = TwoStateColor<Image>;
using TwoStateLabel = TwoStateColor<Label>;

/// Switches between two sets of objects and two sets of colours.
class TwoStateUI : public Component, public ITwoStateUI {
public:
    Signal<UIStates> OnStateWillChange;

    void Describe(Fields& fields) override;
    UIStates CurrentState() const override { return _currentState; }
    void SetState1() override { SetState(UIStates::One); }
    void SetState2() override { SetState(UIStates::Two); }
    void RaiseOnStateWillChange(UIStates nextState) { OnStateWillChange(nextState); }

protected:
    void OnStart() override;

private:
    void SetState(UIStates state);

    std::vector<Ref<SceneObject>> _activesOnState1;
    std::vector<Ref<SceneObject>> _activesOnState2;
    std::vector<TwoStateImage> _twoStateImages;
    std::vector<TwoStateLabel> _twoStateLabels;
    UIStates _currentState = UIStates::One;
};

/// The same, with a button that works only in the first state: it hears its own `OnStateWillChange` and sets the
/// button for the coming state. It hears it from creation on, also while disabled: listening only while enabled would
/// leave a button switched in the second state enabled once this is enabled again.
class TwoStateWidgetButton : public TwoStateUI {
protected:
    void OnCreate() override;
    void OnStart() override;

private:
    void OnStateComing(UIStates state);

    Ref<Button> _button;
};

/// Shows one group of objects while on, another while off, and neither while disabled.
class UIElementGroupStateManager : public Component {
public:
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

public:
    Signal<bool> OnStateChanged;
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
