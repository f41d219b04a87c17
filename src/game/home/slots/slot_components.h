#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "base/time_span.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class Sprite;
}  // namespace karvex

namespace karvex::ui {
class CustomGradient;
}

namespace karvex::home {

class SlotImageTableOffset;

/// The tap on a card: a colour flash and a punch, a short wait, and only then the card's action. While one card
/// flashes, the others ignore taps.
class ButtonComponentView : public ui::ComponentView {
public:
    Signal<> onClick;

    void Describe(Fields& fields) override;

    void Setup(std::function<bool()> isUnlocked, std::function<void()> onButtonClicked);
    /// Calls it straight from the button, without the flash.
    void AddClickListener(std::function<void()> onButtonClicked);
    void OnSlotButtonClick();
    void SetInteractable(bool state);
    bool Interactable() const;
    void SetDoColorFeedback(bool doColorFeedback) { _doColorFeedback = doColorFeedback; }
    bool DoColorFeedback() const { return _doColorFeedback; }

protected:
    void OnDismiss() override;

private:
    void OnDestroy() override;
    Routine PlayClickAnimation(bool isUnlocked);

    Ref<Button> _slotButton;
    /// The button's image, which the flash tints.
    Ref<Image> _slotImage;
    Color _buttonHoverEnabledColor{0.85F, 0.85F, 0.85F};
    /// Seconds.
    float _clickDelay = 0.2F;
    /// The toolkit's buttons have three state tints and no fade time of their own, so the flash's fade time is the
    /// card's.
    float _fadeDuration = 0.1F;
    Ref<RectTransform> _targetPunch;
    Vector2 _targetPunchScale{0.05F, 0.05F};
    float _punchScaleDuration = 0.25F;
    bool _doColorFeedback = true;
    std::function<bool()> _isUnlocked;
    bool _isSetUp = false;
};

/// The one lock on all card buttons while a tap plays out.
class ButtonLocker {
public:
    /// Held by a card's button or any other pressable part of the home screen.
    static void Lock(const Tracked& holder);
    static void Release();
    static bool IsClicking();
    static const Tracked* Locker();
};

/// A card's picture, placed by its size when a table says so.
class ImageComponentView : public Component {
public:
    void Describe(Fields& fields) override;

    void SetSprite(const Sprite& picture);
    void SetSlotImageVerticalOffset();
    void SetSlotImageAlpha(float alpha);
    void Enable(bool state);

private:
    Ref<Image> _slotImage;
    Ref<SlotImageTableOffset> _slotImageTableOffset;
};

/// A spinner while the card's content loads.
class LoadingComponentView : public Component {
public:
    void Describe(Fields& fields) override;
    void Enable(bool state);

private:
    Ref<SceneObject> _loadingWidget;
};

/// The sign that the card waits for a connection.
class OfflineComponentView : public Component {
public:
    void Describe(Fields& fields) override;
    void Enable(bool state);

private:
    Ref<SceneObject> _offlineIconRoot;
};

/// The padlock over a card that the player has not reached yet, with what unlocks it.
class LockComponentView : public Component {
public:
    static constexpr const char* localizationRequirementCityKey = "HomeScreenFeatureRequirementCity";
    static constexpr const char* localizationRequirementPrimaryMissionKey =
        "HomeScreenFeatureRequirementPrimaryMission";
    static constexpr const char* localizationRequirementSpecOpsKey = "HomeScreenFeatureRequirementSpecOpsMission";

    struct LockData {
        Ref<SceneObject> lockRoot;
        Ref<SceneObject> lockBackground;
        Ref<SceneObject> clickVec;
        /// The open padlock.
        std::string lockPadUnlock = "lock-open";
        Vector3 shakeVec{12, 0, 0};
        float shakeDuration = 0.5F;
        float ShakeDurationStartTime = 0;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Lock(bool state);
    void EnableClickVec(bool state);
    void EnableRequirementText(bool state);
    void WiggleLock();
    void WiggleLock(float shakeDuration, Vector3 shakeVec);
    void SwitchLockSprite();
    /// The city is counted from 0 and shown from 1.
    void SetRequirementText(int requiredCity, int requiredPrimaryMission, int requiredSpecOpsMission);
    void SetRequirementText(const std::string& text);
    /// The lock background's gradient effect.
    Ref<ui::CustomGradient> CustomGradient() const;

private:
    LockData _lockData;
    Ref<Label> _requirementText;
    Tween _wiggle;
};

/// The red dot with a count on a card.
class PipNotificationComponentView : public Component {
public:
    struct RedIconData {
        Ref<SceneObject> iconRoot;
        Ref<Label> iconText;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Setup(std::function<bool()> isAvailable) { _isAvailable = std::move(isAvailable); }
    /// Shown only when asked to be and the card says it may be.
    void Enable(bool state);
    void SetNotification(const std::string& text);

private:
    RedIconData _redIconData;
    std::function<bool()> _isAvailable;
};

/// A card's row of tabs, with separators between them.
class TabComponentView : public Component {
public:
    struct TabButtonData {
        Ref<Button> button;
        /// Tab, separator, tab, ...
        std::vector<Ref<Image>> images;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void SelectTab(int imageIndex);
    /// Shows that many tabs and the separators between them.
    void Enable(int buttonsAmount);

private:
    TabButtonData _tabButtonsData;
    Color _enabledTabColor = Color::White;
    Color _disabledTabColor{0.5F, 0.5F, 0.5F};
};

/// A card's countdown.
class TimerComponentView : public Component {
public:
    struct TimerData {
        Ref<SceneObject> timerRoot;
        Ref<Label> timerText;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    void Enable(bool state);
    /// The keys' texts get the time for "{0}", in the timer's colour, and in capitals.
    void SetTimerValue(TimeSpan timeSpan, bool isRunning, const std::string& timeLeftKey,
                       const std::string& timeStartsKey, bool overrideKeys);
    void SetTimerText(const std::string& text);
    /// Shown while its root is.
    const Ref<Label>& TimerText() const { return _timerData.timerText; }

private:
    TimerData _timerData;
    Color _timeColor = Color::White;
};

}  // namespace karvex::home
