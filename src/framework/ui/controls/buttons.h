#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"

namespace karvex {
class EventTrigger;
class Image;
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
    Ref<Button> _button;
    bool _processing = false;
};

/// Buttons of which one is selected: that one cannot be tapped, and plays its tweeners.
class ButtonSelectionAnimator : public Component {
public:
    struct ButtonTweenerWrapper {
        void Describe(Fields& fields);
        /// Its own tweeners, then those under its button, inactive ones included.
        std::vector<Ref<Tweener>> AllTweeners() const;

        Ref<Button> button;
        std::vector<Ref<Tweener>> tweeners;
        /// The entry selected when the group is shown.
        bool BeginSelected = false;
    };

    Signal<Button&> OnSelectedButtonChanged;

    void Describe(Fields& fields) override;
    /// Puts every entry's tweeners at their beginning and stopped and makes its button usable, then makes the
    /// selected entry's button unusable and plays its tweeners. `instant` does not change these steps.
    void SetSelection(const ButtonTweenerWrapper& btnTwn, bool instant);
    void PlayTweeners(const ButtonTweenerWrapper& btnTwn, bool instant);
    /// Instant, it only puts the tweener at its end, stopped; otherwise it plays it forward from its beginning.
    void PlayTweener(Tweener& twn, bool instant);

private:
    void OnStart() override;
    void OnEnable() override;
    void SelectFirst();

    std::vector<ButtonTweenerWrapper> _buttonTweeners;
};

/// A button with one group of tweeners for appearing and another for being selected. A press on the event trigger
/// of its object can toggle the selection.
class AnimatedButton : public Component {
public:
    void Describe(Fields& fields) override;

    TweenOrchestrator& ShowTweeners() const { return *_showTweeners; }
    TweenOrchestrator& SelectTweeners() const { return *_selectTweeners; }
    bool IsSelected() const { return _isSelected; }
    /// Whether it starts selected.
    bool BeginSelected() const { return _beginSelected; }
    /// The event trigger on its object, looked up again while missing.
    const Ref<EventTrigger>& Button();
    void ChangeShowStatus(bool showButton);
    void ChangeSelected(bool selectStatus);
    void ToggleSelectStatus() { ChangeSelected(!_isSelected); }
    void ResetShowTweeners();
    void ResetSelectedTweeners();
    /// The groups' own callbacks: the show group's start and end, and the selection group's end.
    Signal<bool>& OnWillShow() const;
    Signal<bool>& OnWasShown() const;
    Signal<bool>& OnSelectedStatusChangedAction() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnStart() override;

private:
    bool _showOnEnable = false;
    Ref<TweenOrchestrator> _showTweeners;
    bool _beginSelected = false;
    bool _toggleSelectionWhenPressed = false;
    Ref<TweenOrchestrator> _selectTweeners;
    Ref<EventTrigger> _button;
    bool _isSelected = false;
};

/// Opens and closes an info box, whose closed look is the start of its tweener.
class AnimatedInfoButtonView : public Component {
public:
    void Describe(Fields& fields) override;
    void OnClickToggleInfoBox();
    /// The same toggle, for a screen that opens the box by itself; it plays the press sound too.
    void Show();
    /// The menus' button-press sound, which the application gives. None before it does.
    static void SetPressSound(std::function<void()> pressSound);
    bool IsInfoBoxOpen() const { return _isInfoBoxOpen; }

private:
    Routine ToggleInfoBox();
    /// Opens or closes the box; true when it has just closed it.
    bool ToggleNow();

    /// Plays the info box open and closed.
    Ref<Tweener> _infoFoxAnimation;
    /// Optional: a catch-all area that closes the box when tapped.
    Ref<SceneObject> _closeClickArea;
    bool _isInfoBoxOpen = false;
};

/// Hears of presses on another object.
class IColliderPressDispatcherTarget {
public:
    virtual ~IColliderPressDispatcherTarget() = default;
    virtual void OnPressed(bool isPressed) = 0;
};

/// Passes presses on its rectangle to a component elsewhere, which must hear presses.
class ColliderPressDispatcher : public WidgetComponent, public PressHandler {
public:
    void Describe(Fields& fields) override;
    /// For a target that the scene makes at run time; one that does not hear presses is refused as content's is.
    void SetDispatchTarget(const Ref<Component>& target);
    /// The target seen as one that hears presses, found on first use; none without one.
    Ref<IColliderPressDispatcherTarget> CachedTarget();
    void OnPointerDown(const PointerEvent&) override { Dispatch(true); }
    void OnPointerUp(const PointerEvent&) override { Dispatch(false); }

private:
    void OnCreate() override { RefuseWrongTarget(); }
    /// Clears a target that does not hear presses, with an error.
    void RefuseWrongTarget();
    void Dispatch(bool isPressed);

    Ref<Component> _dispatchTarget;
    Ref<IColliderPressDispatcherTarget> _cachedTarget;
};

/// Calls handlers each time the first finger has dragged a given number of pixels. No scene of ours places it: the
/// tutorial measures the view's turn instead.
class TouchDragNotifier : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    /// Screen pixels.
    float _amountToTrigger = 0;
    /// The handlers that the scene wires, raised with nothing: our stand-in for a parameterless event of the scene.
    Handlers _moveTrigger;
    float _totalMovement = 0;
};

/// The images that a `MultiImageButton` beside it tints.
class MultiImageTargetGraphics : public Component {
public:
    void Describe(Fields& fields) override;
    const std::vector<Ref<Image>>& GetTargetImages() const { return _targetImages; }

private:
    std::vector<Ref<Image>> _targetImages;
};

/// A button that fades several images to the colour of its state, in place of tinting all that it holds.
class MultiImageButton : public Button {
public:
    void Describe(Fields& fields) override;

    /// Fades each image to the state's colour, or sets it at once. Our controls know only the normal, pressed and
    /// disabled states (a touch screen has no hover, and no control here stays selected), so every state has a colour
    /// of its own and none falls back to white.
    void DoStateTransition(ControlState state, bool instant);
    Color GetTargetColor(ControlState state) const { return StateColor(state); }
    /// The state's colour lies on the images, so the control as a whole is only scaled.
    ControlLook Look() const override;

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;

private:
    /// From each image's tint to the state's colour.
    struct Fade {
        std::vector<Color> from;
        Color to;
        float elapsed = 0;
    };

    void ApplyFade();

    std::vector<Ref<Image>> _targetImages;
    Ref<MultiImageTargetGraphics> _targetGraphics;
    float _fadeDuration = 0.1F;
    std::optional<ControlState> _shownState;
    std::optional<Fade> _fade;
};

/// Tells whether a touch is on a widget below a canvas. Every widget, on a canvas or not, takes touches through the one
/// hit test of the widget system, topmost first, so there is no second input module that has to ask the other's
/// sorting order before it takes a touch. For the same reason no template carries one yet: the character turntable
/// of the gear screens, which would ask it, hears a press only where no widget lies over its touch area.
class CanvasRaycaster : public Component {
public:
    void Describe(Fields& fields) override;
    bool IsOverCanvas(Vector2 touchPosition = Pointer::Current().position) const;

private:
    Ref<Transform> _rootCanvas;
};

}  // namespace karvex::ui
