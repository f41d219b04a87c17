/*
 * Fills one event's card on the hub and restyles it as the event starts and ends.
 * EventCardView::Setup copies in the event's data and starts the card's timer, which reports the
 * event's state at once; ApplyEventStatusModifiers turns that state into colours, overlays and a
 * button, and runs again when the countdown crosses the start or the end. The badge and the
 * contribution line are written during Setup, so a new count or a new clan shows after the next
 * Setup. Clicks leave through two signals that carry the event's id.
 */
#include "game/liveevents/hub/event_card_view.h"

#include <algorithm>

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/render/material.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/localization/widget_localization.h"
#include "framework/ui/motion/gradients.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/liveevents/hub/event_timer.h"
#include "game/liveevents/live_events_localization.h"
#include "game/metagame/profile/player_holder.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(EventProgressionBar);
KARVEX_COMPONENT(NotContributingView);
KARVEX_COMPONENT(SquadEventDisplay);
KARVEX_COMPONENT(EventCardView);

void EventProgressionBar::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("progressionBarFill", _progressionBarFill);
    fields("progressionBarHandle", _progressionBarHandle);
    fields.Required("progressLabel", _progressLabel);
    fields.Required("progressDescriptionLabel", _progressDescriptionLabel);
}

void EventProgressionBar::SetProgress(float progress, const std::string& eventLocalizationKey) {
    const float p = std::clamp(progress, 0.0f, 1.0f);
    // The share of the bar's width that the fill takes is drawn by the fill image itself rather than measured: the
    // card's width is set by the hub's row at the frame's layout step, after the card is made, so a width measured
    // when the bar is made would be its template's, not the one on screen.
    _progressionBarFill->SetFillAmount(p);
    if (_progressionBarHandle) _progressionBarHandle->SetActive(p >= barHandleActivationThreshold);
    // The percent sign where the player's language writes it ("50 %" in French), as every percentage on screen.
    _progressLabel->SetText(ui::ToPercent(static_cast<int>(p * 100)));
    _barProgress = p;
    _progressDescriptionLabel->SetText(ToUpper(LiveEventsLocalization::Get(eventLocalizationKey, "MilestoneProgress")));
}

// Hides the percentage and the handle; the fill, the description and the value behind GetProgress
// stay as the last SetProgress left them.
void EventProgressionBar::DisableAndClearProgressBar() {
    _progressLabel->GetSceneObject().SetActive(false);
    if (_progressionBarHandle) _progressionBarHandle->SetActive(false);
}

void EventProgressionBar::EnableProgressBar() {
    _progressLabel->GetSceneObject().SetActive(true);
    if (_progressionBarHandle) _progressionBarHandle->SetActive(true);
}

void NotContributingView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("feedbackText", _feedbackText);
}

// The component switches its own object on and off, and touches it when the state differs. A
// contributing player returns early with the old text left in place, since nothing shows it and
// the next visible status writes its own.
void NotContributingView::Setup(LocalPlayerContributionStatus status) {
    SceneObject& object = GetSceneObject();
    if (status == LocalPlayerContributionStatus::Contributing) {
        if (object.ActiveSelf()) object.SetActive(false);
        return;
    }
    if (!object.ActiveSelf()) object.SetActive(true);
    _feedbackText->SetText(
        GetLocalizedText(status == LocalPlayerContributionStatus::HasNoClan ? hasNoClanKey : notContributingKey));
}

// The order of the checks decides the answer. An event that is not for squads counts as
// contributing whatever the player's clan; a squad event asks for a clan first, running or not; a
// clan member is told that points do not count while the event runs. So a member whose points
// would not count sees no line before the start (Contributing) and sees it once the event is
// running (NotContributing).
LocalPlayerContributionStatus NotContributingView::GetLocalPlayerContributionStatusForEvent(bool isEventRunning,
                                                                                            bool isSquadEvent,
                                                                                            bool playerIsContributing) {
    if (!isSquadEvent) return LocalPlayerContributionStatus::Contributing;
    // Without the game there is no player, and so no clan.
    if (!App::IsValid() || App::MetagamePlayerHolder().Player().clanId.empty()) {
        return LocalPlayerContributionStatus::HasNoClan;
    }
    if (isEventRunning && !playerIsContributing) return LocalPlayerContributionStatus::NotContributing;
    return LocalPlayerContributionStatus::Contributing;
}

std::string NotContributingView::GetLocalizedText(std::string_view key) {
    return ToUpper(localization::Localization::Get(key));
}

void SquadEventDisplay::Setup(bool isSquadEvent) {
    SceneObject& object = GetSceneObject();
    if (object.ActiveSelf() != isSquadEvent) object.SetActive(isSquadEvent);
}

void EventCardView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("eventNameLabel", _eventNameLabel);
    fields.Required("eventDescriptionLabel", _eventDescriptionLabel);
    fields.Required("eventCardImage", _eventCardImage);
    fields.Required("eventCardBorder", _eventCardBorder);
    fields.Required("notificationsComponent", _notificationsComponent);
    fields.Required("notificationsLabel", _notificationsLabel);
    fields.Required("squadEvent", _squadEvent);
    fields.Required("eventTimer", _eventTimer);
    fields.Required("eventProgressionBar", _eventProgressionBar);
    fields.Required("eventButton", _eventButton);
    fields.Required("eventButtonLabel", _eventButtonLabel);
    fields.Required("eventButtonGradient", _eventButtonGradient);
    fields.Required("moreInformationButton", _moreInformationButton);
    fields("comingSoonBorderColor", _comingSoonBorderColor);
    fields("inProgressColor", _inProgressColor);
    fields("endedColor", _endedColor);
    fields("enabledTextColor", _enabledTextColor);
    fields("disabledTextColor", _disabledTextColor);
    fields.Required("endedOverlay", _endedOverlay);
    fields.Required("shadowOverlay", _shadowOverlay);
    fields("eventButtonActiveGradient", _eventButtonActiveGradient);
    fields("eventButtonInactiveGradient", _eventButtonInactiveGradient);
    fields.Required("notContributingView", _notContributingView);
    fields("grayscale", _grayscale);
}

void EventCardView::OnCreate() {
    // Subscribed once at creation, and the id is read at the click, so a card set up later for
    // another event reports the new one.
    _moreInformationButton->Clicked.Subscribe(this, [this] { InfoButtonClicked(_id); });
}

void EventCardView::OnDestroy() {
    InfoButtonClicked.Clear();
    CardButtonClicked.Clear();
}

// The id, key, count and preview flag must be stored before the timer starts: starting it raises
// the state inside the call, and the look is built from these fields. Filled later, the first look
// would use the previous event's texts.
void EventCardView::Setup(const EventCardData& data) {
    _id = data.ID;
    _localizationKey = data.LocalizationKey;
    _notificationCount = data.NotificationCount;
    _eventNameLabel->SetText(ToUpper(
        localization::RichTextLocalization::ConvertFormat(LiveEventsLocalization::Get(_localizationKey, "Title"))));
    // A subtitle that comes with the data is shown as given; an empty one falls back to the
    // event's localized description.
    _eventDescriptionLabel->SetText(data.subtitle.empty()
                                        ? localization::RichTextLocalization::ConvertFormat(
                                              LiveEventsLocalization::Get(_localizationKey, "Description"))
                                        : data.subtitle);
    // Without a picture the card keeps the texture it has, from its template or from an earlier
    // setup.
    if (data.EventImage) _eventCardImage->SetTexture(data.EventImage);
    _hasPreviewDeepLink = data.hasPreviewDeepLink;
    _squadEvent->Setup(data.isSquadEvent);
    // A card set up again listens to its timer once.
    _eventTimer->OnStateChanged.Unsubscribe(this, &EventCardView::ApplyEventStatusModifiers);
    _eventTimer->OnStateChanged.Subscribe(this, &EventCardView::ApplyEventStatusModifiers);
    // The countdown is drawn in the border colour of a running event, whatever the state.
    _eventTimer->SetupAndStartTimer(_localizationKey, data.EventStartDate, data.EventEndDate, _inProgressColor);
    _notContributingView->Setup(NotContributingView::GetLocalPlayerContributionStatusForEvent(
        data.EventState == LiveEventState::InProgress, data.isSquadEvent, data.playerCanContribute));
    // Comes after the timer's start, because a running look sets the bar to 0. With Progress 0.25
    // the bar goes to 0 inside the call above and to 25 percent here. A running event shows its
    // bar even without milestone progress; in the other states the data's flag decides.
    SetCardProgress(data.HasMilestoneProgress || _eventTimer->EventState() == LiveEventState::InProgress,
                    data.Progress);
    ConfigureCardButton();
    SetCardNotifications(data.NotificationCount);
}

void EventCardView::SetCardProgress(bool hasProgress, float progress) {
    _eventProgressionBar->GetSceneObject().SetActive(hasProgress);
    if (hasProgress) _eventProgressionBar->SetProgress(progress, _localizationKey);
}

// The label keeps its old number when the count is 0, as its parent marker is meant to be off
// then.
void EventCardView::SetCardNotifications(int count) {
    _notificationsComponent->SetActive(count != 0);
    // In the language's digits and grouping, as the game writes every quantity on screen.
    if (count != 0) _notificationsLabel->SetText(localization::Number(count));
}

void EventCardView::ConfigureCardButton() {
    // Drops all the button's listeners, so a card set up twice still raises one signal per click.
    // A listener added to this button from elsewhere would be lost here too.
    _eventButton->Clicked.Clear();
    _eventButton->Clicked.Subscribe(this, [this] { CardButtonClicked(_id); });
}

// Runs inside Setup and later from the timer's routine, when no EventCardData is at hand, so it
// works from the card's own fields.
void EventCardView::ApplyEventStatusModifiers(LiveEventState state) {
    const auto inProgressLook = [this] {
        ApplyLook(_inProgressColor, false, false, _enabledTextColor, true, "Enter");
        _eventProgressionBar->GetSceneObject().SetActive(true);
        // An event that starts while its card is on screen begins from an empty bar and stays so
        // until the next Setup brings a progress.
        _eventProgressionBar->SetProgress(0, _localizationKey);
    };
    switch (state) {
        case LiveEventState::Ended:
            // An ended event keeps a working button so that prizes can be collected: with 2
            // notifications it reads "Claim", with none "Enter". The bar is left as it was.
            ApplyLook(_endedColor, true, true, _disabledTextColor, true, _notificationCount > 0 ? "Claim" : "Enter");
            break;
        case LiveEventState::InProgress: inProgressLook(); break;
        case LiveEventState::ComingSoon:
            // An event with a preview can be entered before it starts, so its card looks as a running one's.
            if (_hasPreviewDeepLink) {
                inProgressLook();
            } else {
                // Without a preview there is nothing to enter yet, so the button keeps its "Enter"
                // text but takes no clicks.
                ApplyLook(_comingSoonBorderColor, true, false, _disabledTextColor, false, "Enter");
            }
            break;
    }
}

// Sets every part that depends on the state on each call, so nothing of the former look survives a
// change. A new state-dependent part belongs here, with a value for both cases.
void EventCardView::ApplyLook(Color border, bool grey, bool ended, Color description, bool interactable,
                              std::string_view key) {
    _eventCardBorder->SetBorderColor(border);
    // The empty material replaces the greyscale one, which brings the colours back when a coming
    // event starts.
    _eventCardImage->SetMaterial(grey ? _grayscale : Ref<Material>());
    _endedOverlay->SetActive(ended);
    // The two overlays exclude each other: one is on in each state.
    _shadowOverlay->SetActive(!ended);
    _eventDescriptionLabel->SetColor(description);
    _eventButton->SetInteractable(interactable);
    _eventButtonLabel->SetColor(interactable ? _enabledTextColor : _disabledTextColor);
    _eventButtonGradient->SetGradient(interactable ? _eventButtonActiveGradient : _eventButtonInactiveGradient);
    _eventButtonLabel->SetText(ToUpper(LiveEventsLocalization::Get(_localizationKey, key)));
}

}  // namespace karvex::liveevents
