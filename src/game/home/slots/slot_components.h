#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/signal.h"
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

protected:
    void OnDismiss() override;

private:
    void OnDestroy() override;
    Routine PlayClickAnimation(bool isUnlocked);

    Ref<Button> _slotButton;
    Ref<Image> _slotImage;
    Color _buttonHoverEnabledColor{0.85F, 0.85F, 0.85F};
    /// Seconds.
    float _clickDelay = 0.2F;
    float _fadeDuration = 0.1F;
    Ref<RectTransform> _targetPunch;
    Vector2 _targetPunchScale{0.05F, 0.05F};
    float _punchScaleDuration = 0.25F;
    bool _doColorFeedback = true;
    std::function<bool()> _isUnlocked;
    std::vector<std::function<void()>> _plainListeners;
    bool _isSetUp = false;
};

/// The one lock on all card buttons while a tap plays out.
class ButtonLocker {
public:
    static void Lock(const ButtonComponentView& holder);
    static void Release();
    static bool IsClicking();
    static const ButtonComponentView* Locker();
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
    static constexpr const char* LocalizationRequirementCityKey = "HomeScreenFeatureRequirementCity";
    static constexpr const char* LocalizationRequirementPrimaryMissionKey =
        "HomeScreenFeatureRequirementPrimaryMission";
    static constexpr const char* LocalizationRequirementSpecOpsKey = "HomeScreenFeatureRequirementSpecOpsMission";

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
    /// The lock background's gradient.
    Ref<Image> CustomGradient() const;

private:
    LockData _lockData;
    Ref<Label> _requirementText;
    Tween _wiggle;
};

}  // namespace karvex::home
