#include "framework/ui/controls/buttons.h"

#include <algorithm>
#include <utility>

#include "base/guard.h"
#include "base/log.h"
#include "base/type_name.h"
#include "engine/input/input.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/controls/event_trigger.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_queries.h"
#include "framework/core/utils/wait_utils.h"
#include "framework/ui/motion/tween_groups.h"

namespace karvex::ui {

KARVEX_COMPONENT(ButtonProcess);
KARVEX_COMPONENT(ButtonSelectionAnimator);
KARVEX_COMPONENT(AnimatedButton);
KARVEX_COMPONENT(AnimatedInfoButtonView);
KARVEX_COMPONENT(ColliderPressDispatcher);
KARVEX_COMPONENT(TouchDragNotifier);
KARVEX_COMPONENT(CanvasRaycaster);
KARVEX_COMPONENT(MultiImageTargetGraphics);
KARVEX_COMPONENT(MultiImageButton);

namespace {

Global<std::function<void()>> infoButtonPressSound;

}  // namespace

void ButtonProcess::Describe(Fields& fields) {
    fields.Required("_label", _label);
    fields.Required("_loading", _loading);
    fields("_idleLabelColor", _idleLabelColor);
    fields("_processingLabelColor", _processingLabelColor);
}

// Made idle, unless it was set busy before its object first came on: that state is kept rather than left half undone,
// with the button still off and the busy object hidden.
void ButtonProcess::OnCreate() {
    _button = GetComponent<Button>();
    if (_processing) return SetProcessing(true);
    _loading->SetActive(false);
    _label->SetColor(_idleLabelColor);
}

// The button is looked up here too when it is set busy before its object first came on.
void ButtonProcess::SetProcessing(bool processing) {
    if (!_button) _button = GetComponent<Button>();
    _processing = processing;
    _loading->SetActive(processing);
    _button->SetEnabled(!processing);
    _label->SetColor(processing ? _processingLabelColor : _idleLabelColor);
}

const std::string& ButtonProcess::Text() const {
    return _label->Text();
}

void ButtonProcess::SetText(std::string text) {
    _label->SetText(std::move(text));
}

void ButtonSelectionAnimator::ButtonTweenerWrapper::Describe(Fields& fields) {
    fields.Required("button", button);
    fields("tweeners", tweeners);
    fields("BeginSelected", BeginSelected);
}

std::vector<Ref<Tweener>> ButtonSelectionAnimator::ButtonTweenerWrapper::AllTweeners() const {
    std::vector<Ref<Tweener>> all = button->GetComponentsInChildren<Tweener>(true);
    all.insert(all.begin(), tweeners.begin(), tweeners.end());
    return all;
}

void ButtonSelectionAnimator::Describe(Fields& fields) {
    fields("buttonTweeners", _buttonTweeners);
}

// A control's state colour follows its state at once, so making a button usable or not also puts it in the normal or
// the disabled colour straight away.
void ButtonSelectionAnimator::SetSelection(const ButtonTweenerWrapper& btnTwn, bool /*instant*/) {
    for (const ButtonTweenerWrapper& entry : _buttonTweeners) {
        for (const Ref<Tweener>& tweener : entry.AllTweeners()) {
            tweener->PlayForward();
            tweener->ResetToBeginning();
            tweener->SetEnabled(false);
        }
        entry.button->SetInteractable(true);
    }
    btnTwn.button->SetInteractable(false);
    if (!btnTwn.tweeners.empty()) PlayTweeners(btnTwn, false);
    OnSelectedButtonChanged(*btnTwn.button);
}

void ButtonSelectionAnimator::PlayTweeners(const ButtonTweenerWrapper& btnTwn, bool instant) {
    for (const Ref<Tweener>& tweener : btnTwn.AllTweeners()) PlayTweener(*tweener, instant);
}

void ButtonSelectionAnimator::PlayTweener(Tweener& twn, bool instant) {
    if (instant) {
        twn.PlayReverse();
        twn.ResetToBeginning();
        twn.SetEnabled(false);
    } else {
        twn.ResetToBeginning();
        twn.PlayForward();
    }
}

void ButtonSelectionAnimator::OnStart() {
    for (std::size_t index = 0; index < _buttonTweeners.size(); ++index) {
        _buttonTweeners[index].button->Clicked.Subscribe(
            this, [this, index] { SetSelection(_buttonTweeners[index], false); });
    }
}

void ButtonSelectionAnimator::OnEnable() {
    StartRoutine(
        core::KarvexUtils::WaitForFramesAndExecutAction(2, Guard(this, &ButtonSelectionAnimator::SelectFirst)));
}

void ButtonSelectionAnimator::SelectFirst() {
    const auto first = std::ranges::find_if(_buttonTweeners, &ButtonTweenerWrapper::BeginSelected);
    if (first != _buttonTweeners.end()) SetSelection(*first, false);
}

void AnimatedButton::Describe(Fields& fields) {
    fields("showOnEnable", _showOnEnable);
    fields("showTweeners", _showTweeners);
    fields("beginSelected", _beginSelected);
    fields("toggleSelectionWhenPressed", _toggleSelectionWhenPressed);
    fields("selectTweeners", _selectTweeners);
}

// Play, reset and play: the first play sets each tweener's direction, the reset puts it at the beginning of that
// direction (the reset's disabling is undone by the second play), and the second runs the group and announces its
// start, once (see `PlayFromBeginning`).
void AnimatedButton::ChangeShowStatus(bool showButton) {
    _showTweeners->PlayFromBeginning(showButton);
}

void AnimatedButton::ChangeSelected(bool selectStatus) {
    _isSelected = selectStatus;
    _selectTweeners->PlayFromBeginning(selectStatus);
}

void AnimatedButton::ResetShowTweeners() {
    _showTweeners->ResetTweens();
}

void AnimatedButton::ResetSelectedTweeners() {
    _selectTweeners->ResetTweens();
}

Signal<bool>& AnimatedButton::OnWillShow() const {
    return _showTweeners->OnTweensStarted;
}

Signal<bool>& AnimatedButton::OnWasShown() const {
    return _showTweeners->OnTweensEnded;
}

Signal<bool>& AnimatedButton::OnSelectedStatusChangedAction() const {
    return _selectTweeners->OnTweensEnded;
}

const Ref<EventTrigger>& AnimatedButton::Button() {
    if (!_button) _button = GetComponent<EventTrigger>();
    return _button;
}

void AnimatedButton::OnCreate() {
    _button = GetComponent<EventTrigger>();
    if (_toggleSelectionWhenPressed && _button) {
        _button->Pressed.Subscribe(this, [this](const PointerEvent&) { ToggleSelectStatus(); });
    }
}

void AnimatedButton::OnEnable() {
    if (_showOnEnable) ChangeShowStatus(true);
}

void AnimatedButton::OnStart() {
    if (_beginSelected) ChangeSelected(true);
}

void AnimatedInfoButtonView::Describe(Fields& fields) {
    fields.Required("InfoFoxAnimation", _infoFoxAnimation);
    fields("closeClickArea", _closeClickArea);
    fields.Method("OnClickToggleInfoBox", &AnimatedInfoButtonView::OnClickToggleInfoBox);
}

// The press sound comes from the buttons that call this, which click by themselves: a second sound here would play
// the press twice.
void AnimatedInfoButtonView::OnClickToggleInfoBox() {
    // A routine needs an active object. An info button that is off shows nothing, so its toggle is made at once, and
    // the wait for the close to end, which only keeps the box's object on, is left out.
    if (!GetSceneObject().ActiveInHierarchy()) {
        ToggleNow();
        return;
    }
    StartRoutine(ToggleInfoBox());
}

// The box's closed look is the tweener's start, so its object stays on when closed.
Routine AnimatedInfoButtonView::ToggleInfoBox() {
    if (!ToggleNow()) co_return;
    // A tweener is enabled exactly while it plays; the screen may have dropped the box meanwhile.
    while (_infoFoxAnimation && _infoFoxAnimation->Enabled()) co_await NextFrame();
    if (_infoFoxAnimation) _infoFoxAnimation->GetSceneObject().SetActive(true);
}

// A tweener played from where it stands reverses a run under way.
bool AnimatedInfoButtonView::ToggleNow() {
    if (!_isInfoBoxOpen) {
        _infoFoxAnimation->GetSceneObject().SetActive(true);
        _infoFoxAnimation->Play(true);
        _isInfoBoxOpen = true;
        if (_closeClickArea) _closeClickArea->SetActive(true);
        return false;
    }
    if (_closeClickArea) _closeClickArea->SetActive(false);
    _infoFoxAnimation->Play(false);
    _isInfoBoxOpen = false;
    return true;
}

// Opened by its screen rather than by a tap, no tapped button gives the press sound, so the box asks for it itself.
void AnimatedInfoButtonView::Show() {
    if (*infoButtonPressSound) (*infoButtonPressSound)();
    OnClickToggleInfoBox();
}

void AnimatedInfoButtonView::SetPressSound(std::function<void()> pressSound) {
    *infoButtonPressSound = std::move(pressSound);
}

void ColliderPressDispatcher::Describe(Fields& fields) {
    fields("dispatchTarget", _dispatchTarget);
}

void ColliderPressDispatcher::SetDispatchTarget(const Ref<Component>& target) {
    _dispatchTarget = target;
    _cachedTarget.Reset();
    RefuseWrongTarget();
}

Ref<IColliderPressDispatcherTarget> ColliderPressDispatcher::CachedTarget() {
    if (_cachedTarget) return _cachedTarget;
    if (!_dispatchTarget) return {};
    if (auto* target = _dispatchTarget.As<IColliderPressDispatcherTarget>()) _cachedTarget = target;
    return _cachedTarget;
}

// Content names its target before the object is made, so this is where a wrong one is refused; a target set later
// through `SetDispatchTarget` is checked as it is set.
void ColliderPressDispatcher::RefuseWrongTarget() {
    if (!_dispatchTarget || _dispatchTarget.As<IColliderPressDispatcherTarget>()) return;
    _dispatchTarget.Reset();
    Log::Error("Dispatch Target must implement " + TypeName<IColliderPressDispatcherTarget>() + " interface.");
}

void ColliderPressDispatcher::Dispatch(bool isPressed) {
    if (const Ref<IColliderPressDispatcherTarget> target = CachedTarget()) target->OnPressed(isPressed);
}

void TouchDragNotifier::Describe(Fields& fields) {
    fields("amountToTrigger", _amountToTrigger);
    fields("moveTrigger", _moveTrigger);
}

void TouchDragNotifier::OnUpdate() {
    if (Input::Touches().empty()) return;
    const Touch& touch = Input::Touches().front();
    // A touch's change is that of the frame: touches carry no time step of their own to weigh it by.
    _totalMovement = touch.phase == TouchPhase::Moved ? _totalMovement + touch.delta.Length() : 0;
    if (_totalMovement < _amountToTrigger) return;
    _moveTrigger.Invoke(*this);
    _totalMovement = 0;
}

void CanvasRaycaster::Describe(Fields& fields) {
    fields("rootCanvas", _rootCanvas);
}

bool CanvasRaycaster::IsOverCanvas(Vector2 touchPosition) const {
    // Both kinds of widget share one hit test, whose topmost hit is what the touch reaches.
    const Ref<SceneObject> hit = HitTest(touchPosition);
    return _rootCanvas && hit && hit->GetTransform().IsChildOf(*_rootCanvas);
}

void MultiImageTargetGraphics::Describe(Fields& fields) {
    fields("targetImages", _targetImages);
}

void MultiImageButton::Describe(Fields& fields) {
    Button::Describe(fields);
    fields("fadeDuration", _fadeDuration);
}

ControlLook MultiImageButton::Look() const {
    ControlLook look = Button::Look();
    look.tint = Color::White;
    look.saturation = 1;
    return look;
}

void MultiImageButton::OnStart() {
    _targetGraphics = GetComponent<MultiImageTargetGraphics>();
    if (_targetGraphics) _targetImages = _targetGraphics->GetTargetImages();
    DoStateTransition(State(), true);
}

void MultiImageButton::OnEnable() {
    Button::OnEnable();
    // Before it has started it has no images yet; its start shows the state.
    if (_targetGraphics) DoStateTransition(State(), true);
}

void MultiImageButton::OnDisable() {
    Button::OnDisable();
    DoStateTransition(State(), true);
}

void MultiImageButton::OnUpdate() {
    if (State() != _shownState) DoStateTransition(State(), false);
    if (!_fade) return;
    _fade->elapsed += Time::UnscaledDeltaTime();
    ApplyFade();
}

void MultiImageButton::DoStateTransition(ControlState state, bool instant) {
    _shownState = state;
    if (!_targetGraphics || _targetImages.empty()) return;
    // A fade starts from where each image is, so that one broken off by another turns back smoothly.
    _fade = Fade{{}, GetTargetColor(state), 0};
    for (const Ref<Image>& image : _targetImages) _fade->from.push_back(image ? image->Tint() : _fade->to);
    if (instant || _fadeDuration <= 0) _fade->elapsed = _fadeDuration;
    ApplyFade();
}

void MultiImageButton::ApplyFade() {
    const float t = _fadeDuration > 0 ? std::clamp(_fade->elapsed / _fadeDuration, 0.0F, 1.0F) : 1;
    for (std::size_t index = 0; index < _targetImages.size(); ++index) {
        if (const Ref<Image>& image = _targetImages[index])
            image->SetTint(Color::Lerp(_fade->from[index], _fade->to, t));
    }
    if (t >= 1) _fade.reset();
}

}  // namespace karvex::ui
