/*
 * Declares a hub card that takes one EventCardData and gives back clicks as signals. The card
 * drives its smaller components by direct calls, and they know nothing of it; the timer alone
 * reports back, through the signal that sets the card's look. Since those reports can come long
 * after Setup has returned, the card keeps the few values they need.
 */
#pragma once

#include <string>

#include "base/date_time.h"
#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "game/liveevents/model/live_event.h"

namespace karvex {
class Button;
class Image;
class Label;
class Material;
class RectTransform;
}  // namespace karvex

namespace karvex::ui {
class CustomRotatedGradient;
}

namespace karvex::liveevents {

class EventTimer;

/// The card's small bar of milestone progress.
class EventProgressionBar : public Component {
public:
    // Inclusive: at 0.04 the handle is hidden, at 0.05 it shows.
    static constexpr float barHandleActivationThreshold = 0.05f;

    void Describe(Fields& fields) override;

    /// Clamped to 0..1.
    void SetProgress(float progress, const std::string& eventLocalizationKey);
    // The clamped value of the last SetProgress, 0 before the first.
    float GetProgress() const { return _barProgress; }
    void DisableAndClearProgressBar();
    void EnableProgressBar();

private:
    Ref<Image> _progressionBarFill;
    /// The event card's bar has no handle, so each use checks.
    Ref<SceneObject> _progressionBarHandle;
    Ref<Label> _progressLabel;
    Ref<Label> _progressDescriptionLabel;
    float _barProgress = 0;
};

// HasNoClan and NotContributing each have a text of their own; Contributing hides the line.
KARVEX_ENUM(LocalPlayerContributionStatus, HasNoClan, Contributing, NotContributing);

/// The line that tells a squad member why their points do not count.
class NotContributingView : public Component {
public:
    static constexpr std::string_view hasNoClanKey = "LiveEventJoinSquadToContribute";
    static constexpr std::string_view notContributingKey = "LiveEventContributionNotAccounted";

    void Describe(Fields& fields) override;

    void Setup(LocalPlayerContributionStatus status);
    // Besides its arguments it reads the current player's clan, so the answer can change when the
    // player joins or leaves one.
    static LocalPlayerContributionStatus GetLocalPlayerContributionStatusForEvent(bool isEventRunning,
                                                                                  bool isSquadEvent,
                                                                                  bool playerIsContributing);
    static std::string GetLocalizedText(std::string_view key);

private:
    Ref<Label> _feedbackText;
};

/// The squad marker of a card.
class SquadEventDisplay : public Component {
public:
    void Setup(bool isSquadEvent);
};

/// One event on the hub: its name, picture, countdown, milestone bar, badge and a button whose look follows its state.
class EventCardView : public Component {
public:
    struct EventCardData {
        std::string ID;
        std::string LocalizationKey;
        // May be empty: the card then keeps its current picture.
        Ref<Texture> EventImage;
        DateTime EventStartDate;
        DateTime EventEndDate;
        // Shows the bar for an event that is not running; a running one has it regardless.
        bool HasMilestoneProgress = false;
        float Progress = 0;
        // 0 hides the badge; above 0 an ended event's button offers the claim.
        int NotificationCount = 0;
        // Used for the contribution line. The card's look follows the state that the timer works
        // out from the two dates.
        LiveEventState EventState = LiveEventState::ComingSoon;
        std::string subtitle;
        bool isSquadEvent = false;
        // Matters for a running squad event whose player has a clan.
        bool playerCanContribute = true;
        bool hasPreviewDeepLink = false;
    };

    // Both signals carry the ID of the last Setup and lose their listeners when the card is
    // destroyed.
    Signal<const std::string&> CardButtonClicked;
    Signal<const std::string&> InfoButtonClicked;

    void Describe(Fields& fields) override;

    // Can be called again on the same card: the timer restarts and the listeners do not pile up.
    void Setup(const EventCardData& data);
    const std::string& Id() const { return _id; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    void SetCardProgress(bool hasProgress, float progress);
    void SetCardNotifications(int count);
    void ConfigureCardButton();
    // The timer's listener. It is subscribed and unsubscribed by this exact method, which lets
    // Setup remove the earlier subscription.
    void ApplyEventStatusModifiers(LiveEventState state);
    void ApplyLook(Color border, bool grey, bool ended, Color description, bool interactable, std::string_view key);

    Ref<Label> _eventNameLabel;
    Ref<Label> _eventDescriptionLabel;
    Ref<Image> _eventCardImage;
    Ref<Image> _eventCardBorder;
    Ref<SceneObject> _notificationsComponent;
    Ref<Label> _notificationsLabel;
    Ref<SquadEventDisplay> _squadEvent;
    Ref<EventTimer> _eventTimer;
    Ref<EventProgressionBar> _eventProgressionBar;
    Ref<Button> _eventButton;
    Ref<Label> _eventButtonLabel;
    Ref<ui::CustomRotatedGradient> _eventButtonGradient;
    Ref<Button> _moreInformationButton;
    Color _comingSoonBorderColor = Color::Gray;
    Color _inProgressColor = Color::White;
    Color _endedColor = Color::Gray;
    Color _enabledTextColor = Color::White;
    Color _disabledTextColor = Color::Gray;
    Ref<SceneObject> _endedOverlay;
    Ref<SceneObject> _shadowOverlay;
    // Both ends have the same colour, so the default button is flat.
    Gradient _eventButtonActiveGradient = Gradient::Between(Color::White, Color::White);
    Gradient _eventButtonInactiveGradient = Gradient::Between(Color::Gray, Color::Gray);
    Ref<NotContributingView> _notContributingView;
    Ref<Material> _grayscale;

    std::string _id;
    std::string _localizationKey;
    // Kept from Setup for the moment the event ends, when it chooses between "Claim" and "Enter".
    int _notificationCount = 0;
    bool _hasPreviewDeepLink = false;
};

}  // namespace karvex::liveevents
