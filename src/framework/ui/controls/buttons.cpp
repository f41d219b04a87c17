#include "framework/ui/controls/buttons.h"

#include <algorithm>
#include <utility>

#include "engine/input/input.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/label.h"
#include "engine/widgets/widget_queries.h"
#include "framework/ui/motion/tween_groups.h"

namespace karvex::ui {

KARVEX_COMPONENT(ButtonProcess);
KARVEX_COMPONENT(ButtonSelectionAnimator);
KARVEX_COMPONENT(AnimatedButton);
KARVEX_COMPONENT(AnimatedInfoButtonView);
KARVEX_COMPONENT(ColliderPressDispatcher);
KARVEX_COMPONENT(TouchDragNotifier);
KARVEX_COMPONENT(CanvasRaycaster);

void ButtonProcess::Describe(Fields& fields) {
    fields.Required("_label", _label);
    fields.Required("_loading", _loading);
    fields("_idleLabelColor", _idleLabelColor);
    fields("_processingLabelColor", _processingLabelColor);
}

void ButtonProcess::OnCreate() {
    SetProcessing(_processing);
}

void ButtonProcess::SetProcessing(bool processing) {
    _processing = processing;
    _loading->SetActive(processing);
    GetComponent<Button>()->SetInteractable(!processing);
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
    fields("BeginSelected", beginSelected);
}

std::vector<Ref<Tweener>> ButtonSelectionAnimator::ButtonTweenerWrapper::AllTweeners() const {
    std::vector<Ref<Tweener>> all = button->GetComponentsInChildren<Tweener>(true);
    all.insert(all.begin(), tweeners.begin(), tweeners.end());
    return all;
}

void ButtonSelectionAnimator::Describe(Fields& fields) {
    fields("buttonTweeners", _buttonTweeners);
}

void ButtonSelectionAnimator::SetSelection(Button& button) {
    for (const ButtonTweenerWrapper& entry : _buttonTweeners) {
        const bool isSelected = entry.button == &button;
        entry.button->SetInteractable(!isSelected);
        for (const Ref<Tweener>& tweener : entry.AllTweeners()) {
            tweener->Replay();
            tweener->SetEnabled(isSelected && !entry.tweeners.empty());
        }
    }
    OnSelectedButtonChanged(button);
}

void ButtonSelectionAnimator::OnStart() {
    for (const ButtonTweenerWrapper& entry : _buttonTweeners) {
        entry.button->Clicked.Subscribe(this, [this, button = entry.button] { SetSelection(*button); });
    }
}

Routine ButtonSelectionAnimator::SelectFirst() {
    co_await Frames(2);
    const auto first = std::ranges::find_if(_buttonTweeners, &ButtonTweenerWrapper::beginSelected);
    if (first != _buttonTweeners.end()) SetSelection(*first->button);
}

void AnimatedButton::Describe(Fields& fields) {
    fields("showTweeners", _showTweeners);
    fields("selectTweeners", _selectTweeners);
    fields("showOnEnable", _showOnEnable);
    fields("beginSelected", _beginSelected);
    fields("toggleSelectionWhenPressed", _toggleSelectionWhenPressed);
}

void AnimatedButton::ChangeShowStatus(bool showButton) {
    _showTweeners->PlayFromBeginning(showButton);
}

void AnimatedButton::ChangeSelected(bool selectStatus) {
    _isSelected = selectStatus;
    _selectTweeners->PlayFromBeginning(selectStatus);
}

void AnimatedButton::OnPointerDown(const PointerEvent&) {
    if (_toggleSelectionWhenPressed) ToggleSelectStatus();
}

void AnimatedButton::OnEnable() {
    if (_showOnEnable) ChangeShowStatus(true);
}

void AnimatedButton::OnStart() {
    if (_beginSelected) ChangeSelected(true);
}

void AnimatedInfoButtonView::Describe(Fields& fields) {
    fields.Required("infoBoxAnimation", _infoBoxAnimation);
    fields("closeClickArea", _closeClickArea);
    fields.Method("OnClickToggleInfoBox", &AnimatedInfoButtonView::OnClickToggleInfoBox);
}

void AnimatedInfoButtonView::OnClickToggleInfoBox() {
    _isInfoBoxOpen = !_isInfoBoxOpen;
    _infoBoxAnimation->GetSceneObject().SetActive(true);
    _infoBoxAnimation->Play(_isInfoBoxOpen);
    if (_closeClickArea) _closeClickArea->SetActive(_isInfoBoxOpen);
}

void AnimatedInfoButtonView::Show() {
    if (!_isInfoBoxOpen) OnClickToggleInfoBox();
}

void ColliderPressDispatcher::Describe(Fields& fields) {
    fields("dispatchTarget", _dispatchTarget);
}

void ColliderPressDispatcher::Dispatch(bool isPressed) {
    if (_dispatchTarget) _dispatchTarget->OnPressed(isPressed);
}

void TouchDragNotifier::Describe(Fields& fields) {
    fields("amountToTrigger", _amountToTrigger);
    fields("moveTrigger", _moveTrigger);
}

void TouchDragNotifier::OnUpdate() {
    if (Input::Touches().empty()) return;
    const Touch& touch = Input::Touches().front();
    _totalMovement = touch.phase == TouchPhase::Moved ? _totalMovement + touch.delta.Length() : 0;
    if (touch.phase != TouchPhase::Moved || _totalMovement < _amountToTrigger) return;
    _totalMovement = 0;
    _moveTrigger.Invoke(*this);
}

void CanvasRaycaster::Describe(Fields& fields) {
    fields("rootCanvas", _rootCanvas);
}

bool CanvasRaycaster::IsOverCanvas(Vector2 touchPosition) const {
    const Ref<SceneObject> hit = HitTest(touchPosition);
    return _rootCanvas && hit && hit->GetTransform().IsChildOf(*_rootCanvas);
}

}  // namespace karvex::ui
