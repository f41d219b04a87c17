#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"

namespace karvex {
class Label;
class Tweener;
}  // namespace karvex

namespace karvex::ui {

class TweenOrchestrator;

/// A button that can show that it is busy.
class ButtonProcess : public Component {
public:
    void Describe(Fields& fields) override;

    void SetProcessing(bool processing);
    const std::string& Text() const;
    void SetText(std::string text);

private:
    void OnCreate() override;

    Ref<Label> _label;
    Ref<SceneObject> _loading;
    Color _idleLabelColor = Color::White;
    Color _processingLabelColor = Color::White;
    bool _processing = false;
};

/// Buttons of which one is selected: that one cannot be tapped, and plays its tweeners.
class ButtonSelectionAnimator : public Component {
public:
    Signal<Button&> OnSelectedButtonChanged;

    void Describe(Fields& fields) override;
    void SetSelection(Button& button);

private:
    struct ButtonTweenerWrapper {
        void Describe(Fields& fields);
        std::vector<Ref<Tweener>> AllTweeners() const;

        Ref<Button> button;
        std::vector<Ref<Tweener>> tweeners;
        bool beginSelected = false;
    };

    void OnStart() override;
    void OnEnable() override { StartRoutine(SelectFirst()); }
    Routine SelectFirst();

    std::vector<ButtonTweenerWrapper> _buttonTweeners;
};

/// A button with one group of tweeners for appearing and another for being selected.
class AnimatedButton : public Component, public PressHandler {
public:
    void Describe(Fields& fields) override;

    TweenOrchestrator& ShowTweeners() const { return *_showTweeners; }
    TweenOrchestrator& SelectTweeners() const { return *_selectTweeners; }
    bool IsSelected() const { return _isSelected; }
    /// Whether it starts selected.
    bool BeginSelected() const { return _beginSelected; }
    void ChangeShowStatus(bool showButton);
    void ChangeSelected(bool selectStatus);
    void ToggleSelectStatus() { ChangeSelected(!_isSelected); }

    void OnPointerDown(const PointerEvent& event) override;

protected:
    void OnEnable() override;
    void OnStart() override;

private:
    Ref<TweenOrchestrator> _showTweeners;
    Ref<TweenOrchestrator> _selectTweeners;
    bool _showOnEnable = false;
    bool _beginSelected = false;
    bool _toggleSelectionWhenPressed = false;
    bool _isSelected = false;
};

/// Opens and closes an info box, whose closed look is the start of its tweener.
class AnimatedInfoButtonView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnClickToggleInfoBox();
    /// Opens the box unless it is open.
    void Show();
    bool IsInfoBoxOpen() const { return _isInfoBoxOpen; }

private:
    Ref<Tweener> _infoBoxAnimation;
    Ref<SceneObject> _closeClickArea;
    bool _isInfoBoxOpen = false;
};

/// Hears of presses on another object.
class IColliderPressDispatcherTarget {
public:
    virtual ~IColliderPressDispatcherTarget() = default;
    virtual void OnPressed(bool isPressed) = 0;
};

/// Passes presses on its rectangle to a component elsewhere.
class ColliderPressDispatcher : public WidgetComponent, public PressHandler {
public:
    void Describe(Fields& fields) override;
    /// For a target that the scene makes at run time; none stops the passing on.
    void SetDispatchTarget(const Ref<IColliderPressDispatcherTarget>& target) { _dispatchTarget = target; }
    const Ref<IColliderPressDispatcherTarget>& CachedTarget() const { return _dispatchTarget; }
    void OnPointerDown(const PointerEvent&) override { Dispatch(true); }
    void OnPointerUp(const PointerEvent&) override { Dispatch(false); }

private:
    void Dispatch(bool isPressed);

    Ref<IColliderPressDispatcherTarget> _dispatchTarget;
};

/// Calls handlers each time the first finger has dragged a given number of pixels.
class TouchDragNotifier : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    float _amountToTrigger = 0;
    Handlers _moveTrigger;
    float _totalMovement = 0;
};

/// Tells whether a touch is on a widget below a canvas.
class CanvasRaycaster : public Component {
public:
    void Describe(Fields& fields) override;
    bool IsOverCanvas(Vector2 touchPosition = Pointer::Current().position) const;

private:
    Ref<Transform> _rootCanvas;
};

}  // namespace karvex::ui
