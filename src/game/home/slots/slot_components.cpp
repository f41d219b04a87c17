#include "game/home/slots/slot_components.h"

#include <cmath>

#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/global.h"
#include "engine/scene/time.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/home/config/slot_image_table_offset.h"
#include "game/menus/menu_music.h"

namespace karvex::home {

KARVEX_COMPONENT(ButtonComponentView);
KARVEX_COMPONENT(ImageComponentView);
KARVEX_COMPONENT(LoadingComponentView);
KARVEX_COMPONENT(OfflineComponentView);
KARVEX_COMPONENT(LockComponentView);

namespace {

struct ButtonLock {
    bool isClicking = false;
    Ref<ButtonComponentView> locker;
};

Global<ButtonLock> buttonLock;

}  // namespace

void ButtonLocker::Lock(const ButtonComponentView& holder) {
    buttonLock->isClicking = true;
    buttonLock->locker = const_cast<ButtonComponentView*>(&holder);
}

void ButtonLocker::Release() {
    *buttonLock = {};
}

bool ButtonLocker::IsClicking() {
    // A card that was destroyed while it held the lock gives it up.
    return buttonLock->isClicking && buttonLock->locker;
}

const ButtonComponentView* ButtonLocker::Locker() {
    return buttonLock->locker.Get();
}

void ButtonComponentView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("slotButton", _slotButton);
    fields("slotImage", _slotImage);
    fields("buttonHoverEnabledColor", _buttonHoverEnabledColor);
    fields("clickDelay", _clickDelay);
    fields("fadeDuration", _fadeDuration);
    fields("targetPunch", _targetPunch);
    fields("targetPunchScale", _targetPunchScale);
    fields("punchScaleDuration", _punchScaleDuration);
    fields("DoColorFeedback", _doColorFeedback);
}

void ButtonComponentView::Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked) {
    onClick.Subscribe(this, std::move(onButtonClicked));
    _isUnlocked = std::move(isUnlocked);
    if (!std::exchange(_isSetUp, true)) _slotButton->Clicked.Subscribe(this, &ButtonComponentView::OnSlotButtonClick);
    if (_slotImage) _slotImage->SetColor(Color::White);
}

void ButtonComponentView::AddClickListener(std::function<void()> onButtonClicked) {
    _slotButton->Clicked.Subscribe(this, std::move(onButtonClicked));
}

void ButtonComponentView::OnSlotButtonClick() {
    if (ButtonLocker::IsClicking()) return;
    StartRoutine(PlayClickAnimation(_isUnlocked && _isUnlocked()));
}

void ButtonComponentView::SetInteractable(bool state) {
    _slotButton->SetInteractable(state);
}

bool ButtonComponentView::Interactable() const {
    return _slotButton->Interactable();
}

Routine ButtonComponentView::PlayClickAnimation(bool isUnlocked) {
    if (!isUnlocked) {
        onClick();
        co_return;
    }
    ButtonLocker::Lock(*this);
    if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
    const Color startColor = _slotImage ? _slotImage->GetColor() : Color::White;
    if (_doColorFeedback && _slotImage) {
        for (float elapsed = 0; elapsed < _fadeDuration; elapsed += Time::DeltaTime()) {
            _slotImage->SetColor(Color::Lerp(startColor, _buttonHoverEnabledColor, elapsed / _fadeDuration));
            co_await NextFrame();
        }
        _slotImage->SetColor(_buttonHoverEnabledColor);
    }
    if (_targetPunch) {
        tween::PunchScale(_targetPunch->GetTransform(), {_targetPunchScale.x, _targetPunchScale.y, 0},
                          _punchScaleDuration, 10, 1);
    }
    co_await Seconds(_clickDelay);
    if (_doColorFeedback && _slotImage) _slotImage->SetColor(startColor);
    ButtonLocker::Release();
    onClick();
}

void ButtonComponentView::OnDismiss() {
    ComponentView::OnDismiss();
    onClick.Clear();
    if (ButtonLocker::Locker() == this) ButtonLocker::Release();
    Destroy(GetSceneObject());
}

void ButtonComponentView::OnDestroy() {
    if (ButtonLocker::Locker() == this) ButtonLocker::Release();
}

void ImageComponentView::Describe(Fields& fields) {
    fields.Required("slotImage", _slotImage);
    fields("slotImageTableOffset", _slotImageTableOffset);
}

void ImageComponentView::SetSprite(const Sprite& picture) {
    _slotImage->SetSprite(picture);
    SetSlotImageVerticalOffset();
}

void ImageComponentView::SetSlotImageVerticalOffset() {
    if (!_slotImage->GetSprite() || !_slotImageTableOffset) return;
    const Ref<Transform> parent = _slotImage->GetTransform().Parent();
    const Ref<Mask> mask = parent ? parent->GetComponent<Mask>() : nullptr;
    if (!mask) return;
    const float height = mask->GetSceneObject().GetComponent<RectTransform>()->Size().y;
    const float offset = _slotImageTableOffset->GetVerticalOffset(_slotImage->GetSprite().Name(), height);
    RectTransform& rect = *_slotImage->GetSceneObject().GetComponent<RectTransform>();
    rect.SetAnchoredPosition({rect.AnchoredPosition().x, offset});
}

void ImageComponentView::SetSlotImageAlpha(float alpha) {
    _slotImage->SetAlpha(alpha);
}

void ImageComponentView::Enable(bool state) {
    _slotImage->GetSceneObject().SetActive(state);
}

void LoadingComponentView::Describe(Fields& fields) {
    fields.Required("loadingWidget", _loadingWidget);
}

void LoadingComponentView::Enable(bool state) {
    _loadingWidget->SetActive(state);
}

void OfflineComponentView::Describe(Fields& fields) {
    fields.Required("offlineIconRoot", _offlineIconRoot);
}

void OfflineComponentView::Enable(bool state) {
    _offlineIconRoot->SetActive(state);
}

void LockComponentView::LockData::Describe(Fields& fields) {
    fields.Required("lockRoot", lockRoot);
    fields("lockBackground", lockBackground);
    fields("clickVec", clickVec);
    fields("lockPadUnlock", lockPadUnlock);
    fields("shakeVec", shakeVec);
    fields("shakeDuration", shakeDuration);
}

void LockComponentView::Describe(Fields& fields) {
    fields("lockData", _lockData);
    fields("requirementText", _requirementText);
}

void LockComponentView::Lock(bool state) {
    _lockData.lockRoot->SetActive(state);
    if (_lockData.lockBackground) _lockData.lockBackground->SetActive(state);
    EnableClickVec(!state);
}

void LockComponentView::EnableClickVec(bool state) {
    if (_lockData.clickVec) _lockData.clickVec->SetActive(state);
}

void LockComponentView::EnableRequirementText(bool state) {
    if (_requirementText) _requirementText->GetSceneObject().SetActive(state);
}

void LockComponentView::WiggleLock() {
    WiggleLock(_lockData.shakeDuration, _lockData.shakeVec);
}

void LockComponentView::WiggleLock(float shakeDuration, Vector3 shakeVec) {
    const float now = Time::Now();
    if (_lockData.ShakeDurationStartTime != 0 && now <= _lockData.ShakeDurationStartTime + shakeDuration) return;
    _wiggle.Complete();
    _wiggle = tween::ShakePosition(_lockData.lockRoot->GetTransform(), shakeVec, shakeDuration, 10);
    _lockData.ShakeDurationStartTime = now;
}

void LockComponentView::SwitchLockSprite() {
    if (const Ref<Image> image = _lockData.lockRoot->GetComponentInChildren<Image>())
        image->SetSprite(_lockData.lockPadUnlock);
}

void LockComponentView::SetRequirementText(int requiredCity, int requiredPrimaryMission, int requiredSpecOpsMission) {
    const int city = requiredCity + 1;
    using localization::Localization;
    if (requiredPrimaryMission >= 1) {
        SetRequirementText(
            Localization::Format(LocalizationRequirementPrimaryMissionKey, requiredPrimaryMission, city));
    } else if (requiredSpecOpsMission < 1) {
        SetRequirementText(Localization::Format(LocalizationRequirementCityKey, city));
    } else {
        SetRequirementText(Localization::Format(LocalizationRequirementSpecOpsKey, requiredSpecOpsMission, city));
    }
}

void LockComponentView::SetRequirementText(const std::string& text) {
    if (_requirementText) _requirementText->SetText(ToUpper(text));
}

Ref<Image> LockComponentView::CustomGradient() const {
    return _lockData.lockBackground ? _lockData.lockBackground->GetComponent<Image>() : nullptr;
}

}  // namespace karvex::home
