/*
 * Drives the visible parts of a card: its button, picture, spinner, offline sign, padlock, red
 * dot, tabs and timer. Describe binds the scene references; the other methods rely on those marked
 * Required and test the optional ones before use. Most calls simply apply a state at once, but a
 * tap takes time: it goes from the button through OnSlotButtonClick to PlayClickAnimation, and
 * ends in onClick. During that time a lock shared by all card buttons makes further taps on them
 * do nothing.
 */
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
#include "framework/core/utils/color_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/home/config/slot_image_table_offset.h"
#include "game/liveevents/live_events_localization.h"
#include "game/menus/menu_music.h"

namespace karvex::home {

KARVEX_COMPONENT(ButtonComponentView);
KARVEX_COMPONENT(ImageComponentView);
KARVEX_COMPONENT(LoadingComponentView);
KARVEX_COMPONENT(OfflineComponentView);
KARVEX_COMPONENT(LockComponentView);
KARVEX_COMPONENT(PipNotificationComponentView);
KARVEX_COMPONENT(TabComponentView);
KARVEX_COMPONENT(TimerComponentView);

namespace {

struct ButtonLock {
    bool isClicking = false;
    Ref<Tracked> locker;
};

Global<ButtonLock> buttonLock;

}  // namespace

// Takes the lock without asking whether someone else holds it, so a caller checks IsClicking
// first. The const_cast is there only because the reference stores a non-const pointer; Locker
// hands the holder out as const again.
void ButtonLocker::Lock(const Tracked& holder) {
    buttonLock->isClicking = true;
    buttonLock->locker = const_cast<Tracked*>(&holder);
}

// Clears the lock whoever holds it. Code that may not be the holder compares Locker with itself
// first, as OnDismiss and OnDestroy do.
void ButtonLocker::Release() {
    *buttonLock = {};
}

bool ButtonLocker::IsClicking() {
    // A card that was destroyed while it held the lock gives it up.
    return buttonLock->isClicking && buttonLock->locker;
}

const Tracked* ButtonLocker::Locker() {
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
    // A card set up again at its next showing keeps one tap handler: two would start two flashes for one tap.
    if (!std::exchange(_isSetUp, true)) _slotButton->Clicked.Subscribe(this, &ButtonComponentView::OnSlotButtonClick);
    // Clears a tint that an unfinished flash may have left, because the next flash takes the
    // current colour as the one to return to.
    if (_slotImage) _slotImage->SetColor(Color::White);
}

// A listener added here bypasses both the shared lock and the unlocked check, and it runs at the
// tap rather than after the click delay. It is not part of onClick, so clearing onClick does not
// remove it.
void ButtonComponentView::AddClickListener(std::function<void()> onButtonClicked) {
    _slotButton->Clicked.Subscribe(this, std::move(onButtonClicked));
}

// A tap during a running flash is dropped, not queued. Without an isUnlocked callback the card
// counts as locked.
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
    // A locked card skips the lock, the sound, the flash and the wait, but its onClick still runs.
    // Subscribers are therefore called in both cases and cannot take the call as proof that the
    // card is unlocked.
    if (!isUnlocked) {
        onClick();
        co_return;
    }
    ButtonLocker::Lock(*this);
    // A tap that comes while the game is shutting down has no menus left to sound through.
    if (App::IsValid()) App::MenuMusic().PlayButtonPressClip();
    // While the card fades to its hover colour the button's own state tints stay out of the way; they come back
    // afterwards. The disabled tint is left alone: a button that is being clicked is not disabled, and setting it
    // would take away the grey that an unset one gives.
    const Color savedNormal = _slotButton->StateColor(ControlState::Normal);
    const Color savedPressed = _slotButton->StateColor(ControlState::Pressed);
    // The routine waits for frames and seconds below, and the button may be gone by then, so this
    // reference is tested again before the tints are put back.
    const Ref<Button> button = _slotButton;
    if (_doColorFeedback) {
        _slotButton->SetStateColor(ControlState::Normal, Color::White);
        _slotButton->SetStateColor(ControlState::Pressed, Color::White);
    }
    const Color startColor = _slotImage ? _slotImage->GetColor() : Color::White;
    if (_doColorFeedback && _slotImage) {
        // With the default 0.1 seconds, an elapsed time of 0.05 gives the fraction 0.5, and a
        // white card's channels stand at 0.925 on the way to 0.85. A duration of 0 skips the loop,
        // so nothing is divided by zero.
        for (float elapsed = 0; elapsed < _fadeDuration; elapsed += Time::DeltaTime()) {
            _slotImage->SetColor(Color::Lerp(startColor, _buttonHoverEnabledColor, elapsed / _fadeDuration));
            co_await NextFrame();
        }
        // The frames' fractions stop short of 1, so the last step lands on the hover colour itself.
        _slotImage->SetColor(_buttonHoverEnabledColor);
    }
    // The punch is started and not awaited: it plays alongside the click delay. By default it
    // lasts 0.25 seconds against a delay of 0.2, so its tail may still run when the action starts.
    if (_targetPunch) {
        tween::PunchScale(_targetPunch->GetTransform(), {_targetPunchScale.x, _targetPunchScale.y, 0},
                          _punchScaleDuration, 10, 1);
    }
    // This wait follows the fade instead of overlapping it, so by default the action comes about
    // 0.3 seconds after the tap.
    co_await Seconds(_clickDelay);
    if (_doColorFeedback && button) {
        button->SetStateColor(ControlState::Normal, savedNormal);
        button->SetStateColor(ControlState::Pressed, savedPressed);
    }
    if (_doColorFeedback && _slotImage) _slotImage->SetColor(startColor);
    // The lock is given up before the action runs, so whatever onClick opens or locks does not
    // start under this card's lock.
    ButtonLocker::Release();
    onClick();
}

void ButtonComponentView::OnDismiss() {
    ComponentView::OnDismiss();
    // Cleared before the object is destroyed, so a flash that is still playing has no action left
    // to call.
    onClick.Clear();
    // Only this card's own lock is released; another card in the middle of its flash keeps its
    // own.
    if (ButtonLocker::Locker() == static_cast<const Tracked*>(this)) ButtonLocker::Release();
    Destroy(GetSceneObject());
}

void ButtonComponentView::OnDestroy() {
    // A card destroyed with its scene, without a dismissal, does not leave every other card's taps locked.
    if (ButtonLocker::Locker() == static_cast<const Tracked*>(this)) ButtonLocker::Release();
}

void ImageComponentView::Describe(Fields& fields) {
    fields.Required("slotImage", _slotImage);
    fields("slotImageTableOffset", _slotImageTableOffset);
}

void ImageComponentView::SetSprite(const Sprite& picture) {
    _slotImage->SetSprite(picture);
    // The offset is looked up by the sprite's name, so it has to be worked out again after each
    // change of picture, and only once the new sprite is set.
    SetSlotImageVerticalOffset();
}

void ImageComponentView::SetSlotImageVerticalOffset() {
    // Without a sprite, a table or a Mask on the direct parent, the picture stays where it is.
    if (!_slotImage->GetSprite() || !_slotImageTableOffset) return;
    const Ref<Transform> parent = _slotImage->GetTransform().Parent();
    const Ref<Mask> mask = parent ? parent->GetComponent<Mask>() : nullptr;
    if (!mask) return;
    const float height = mask->GetSceneObject().GetComponent<RectTransform>()->Size().y;
    const float offset = _slotImageTableOffset->GetVerticalOffset(_slotImage->GetSprite().Name(), height);
    RectTransform& rect = *_slotImage->GetSceneObject().GetComponent<RectTransform>();
    // Only the vertical position comes from the table; the horizontal one is kept.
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
    fields.Required("requirementText", _requirementText);
}

// The click object is the opposite of the padlock: Lock(true) shows the lock and its background
// and hides clickVec. A caller that wants another mix calls EnableClickVec afterwards, since each
// Lock call sets it again.
void LockComponentView::Lock(bool state) {
    _lockData.lockRoot->SetActive(state);
    if (_lockData.lockBackground) _lockData.lockBackground->SetActive(state);
    EnableClickVec(!state);
}

void LockComponentView::EnableClickVec(bool state) {
    if (_lockData.clickVec) _lockData.clickVec->SetActive(state);
}

void LockComponentView::EnableRequirementText(bool state) {
    _requirementText->GetSceneObject().SetActive(state);
}

void LockComponentView::WiggleLock() {
    WiggleLock(_lockData.shakeDuration, _lockData.shakeVec);
}

// Calls during a running shake are ignored. A shake of 0.5 seconds started at 10 blocks calls up
// to and including 10.5, and a start time of 0 means that no shake has been started yet. The limit
// uses the duration passed to the new call, not that of the earlier shake.
void LockComponentView::WiggleLock(float shakeDuration, Vector3 shakeVec) {
    const float now = Time::Now();
    if (_lockData.ShakeDurationStartTime != 0 && now <= _lockData.ShakeDurationStartTime + shakeDuration) return;
    // The last wiggle's time is over: it is finished at once, so that the lock starts the new one from where it rests
    // rather than from wherever the last shake left it.
    _wiggle.Complete();
    // The engine's shake jumps at random within the strength on each axis and fades out; it takes no angle of
    // randomness and never snaps.
    _wiggle = tween::ShakePosition(_lockData.lockRoot->GetTransform(), shakeVec, shakeDuration, 10);
    // Stored only when a shake really starts, so ignored calls do not prolong the pause.
    _lockData.ShakeDurationStartTime = now;
}

// Changes the first Image found at or below the lock root, and does nothing when there is none.
void LockComponentView::SwitchLockSprite() {
    if (const Ref<Image> image = _lockData.lockRoot->GetComponentInChildren<Image>())
        image->SetSprite(_lockData.lockPadUnlock);
}

// One requirement is shown, the primary mission ahead of the spec ops mission, and the city alone
// when neither is at least 1. For example, (2, 0, 4) formats the spec ops text with 4 and city 3,
// while (2, 5, 4) formats the primary mission text with 5 and 3 and leaves the 4 out. The texts
// take the mission first and the city second.
void LockComponentView::SetRequirementText(int requiredCity, int requiredPrimaryMission, int requiredSpecOpsMission) {
    const int city = requiredCity + 1;
    using localization::Localization;
    if (requiredPrimaryMission >= 1) {
        SetRequirementText(
            Localization::Format(localizationRequirementPrimaryMissionKey, requiredPrimaryMission, city));
    } else if (requiredSpecOpsMission < 1) {
        SetRequirementText(Localization::Format(localizationRequirementCityKey, city));
    } else {
        SetRequirementText(Localization::Format(localizationRequirementSpecOpsKey, requiredSpecOpsMission, city));
    }
}

// Capitals are applied after formatting, so they cover the inserted values as well.
void LockComponentView::SetRequirementText(const std::string& text) {
    _requirementText->SetText(ToUpper(text));
}

// Null when the card has no lock background.
Ref<ui::CustomGradient> LockComponentView::CustomGradient() const {
    return _lockData.lockBackground ? _lockData.lockBackground->GetComponent<ui::CustomGradient>() : nullptr;
}

void PipNotificationComponentView::RedIconData::Describe(Fields& fields) {
    fields.Required("iconRoot", iconRoot);
    fields("iconText", iconText);
}

void PipNotificationComponentView::Describe(Fields& fields) {
    fields("redIconData", _redIconData);
}

// Without a callback from Setup the dot stays hidden even for Enable(true). The callback is asked
// only during this call, so a later change in its answer shows at the next Enable.
void PipNotificationComponentView::Enable(bool state) {
    const bool available = _isAvailable && _isAvailable();
    _redIconData.iconRoot->SetActive(state && available);
}

void PipNotificationComponentView::SetNotification(const std::string& text) {
    if (_redIconData.iconText) _redIconData.iconText->SetText(text);
}

void TabComponentView::TabButtonData::Describe(Fields& fields) {
    fields("button", button);
    fields("images", images);
}

void TabComponentView::Describe(Fields& fields) {
    fields("tabButtonsData", _tabButtonsData);
    fields("enabledTabColor", _enabledTabColor);
    fields("disabledTabColor", _disabledTabColor);
}

// Tabs sit at even indexes and separators at odd ones, so the loop steps by two and tab 1 is
// images[2]. An index that matches no tab leaves them all in the disabled colour.
void TabComponentView::SelectTab(int imageIndex) {
    const auto& images = _tabButtonsData.images;
    for (std::size_t index = 0; index < images.size(); index += 2) {
        if (!images[index]) continue;
        const Color tint = static_cast<int>(index) == 2 * imageIndex ? _enabledTabColor : _disabledTabColor;
        // The image keeps its own alpha, because Enable hides tabs through alpha and a selection
        // must not bring them back.
        images[index]->SetColor(Color(tint.r, tint.g, tint.b, images[index]->Alpha()));
    }
}

// Three tabs need the two separators between them, so the first 2 * 3 - 1 = 5 images are shown and
// the rest become transparent. Only alpha changes: the objects stay active.
void TabComponentView::Enable(int buttonsAmount) {
    const int visible = buttonsAmount < 2 ? buttonsAmount : 2 * buttonsAmount - 1;
    const auto& images = _tabButtonsData.images;
    for (std::size_t index = 0; index < images.size(); ++index) {
        if (images[index]) images[index]->SetAlpha(static_cast<int>(index) < visible ? 1.0F : 0.0F);
    }
}

void TimerComponentView::TimerData::Describe(Fields& fields) {
    fields.Required("timerRoot", timerRoot);
    fields.Required("timerText", timerText);
}

void TimerComponentView::Describe(Fields& fields) {
    fields("timerData", _timerData);
    fields("timeColor", _timeColor);
}

void TimerComponentView::Enable(bool state) {
    _timerData.timerRoot->SetActive(state);
}

// Builds the whole label text and sets it, but does not show the timer; that is left to Enable.
// isRunning picks between the time-left and the starts-in key, and overrideKeys looks the key up
// in the general localization instead of the live events one.
void TimerComponentView::SetTimerValue(TimeSpan timeSpan, bool isRunning, const std::string& timeLeftKey,
                                       const std::string& timeStartsKey, bool overrideKeys) {
    // Only the time itself is put in capitals; the colour tags are added around it unchanged.
    const std::string value = "<color=\"#" + core::KarvexUtils::GetColorHex(_timeColor) + "\">" +
                              ToUpper(ui::WidgetUtils::FormatTimeSpanByTwoBiggestUnitOrSecondsOnly(timeSpan)) +
                              "</color>";
    const std::string& key = isRunning ? timeLeftKey : timeStartsKey;
    std::string text =
        ToUpper(overrideKeys ? localization::Localization::Get(key) : liveevents::LiveEventsLocalization::Get("", key));
    // A text without a placeholder still shows the time, at its end: "ENDS IN" becomes "ENDS IN
    // {0}".
    if (text.find("{0}") == std::string::npos) text += " {0}";
    // Each placeholder is replaced, and the search goes on behind the inserted value, so that
    // value is never searched itself. In "ENDS IN {0}" the three characters from position 8 make
    // way for the coloured time.
    for (std::size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + value.size()))
        text.replace(at, 3, value);
    SetTimerText(text);
}

void TimerComponentView::SetTimerText(const std::string& text) {
    _timerData.timerText->SetText(text);
}

}  // namespace karvex::home
