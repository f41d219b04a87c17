/*
 * Keeps a dot and its number in step with the count of matching limited-time offers still to be
 * animated. While enabled it listens to the feedback component's update signal and recounts from
 * scratch each time, so no count is stored here. Disabling ends the subscription, and enabling
 * recounts at once to pick up changes made in between.
 */
#include "game/store/feedback/dot_notification.h"

#include <string>

#include "base/fields.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"

namespace karvex::store {

KARVEX_COMPONENT(DotNotification);

namespace {

LimitedTimeOfferFeedback* Feedback() {
    if (!App::IsValid()) {
        Log::Warning("LimitedTimeOfferFeedback not found.");
        return nullptr;
    }
    return &App::LimitedTimeOfferFeedback();
}

}  // namespace

void DotNotification::Describe(Fields& fields) {
    fields("canvasDotSprite", _canvasDotSprite);
    fields("canvasDotLabel", _canvasDotLabel);
    fields("dotSprite", _dotSprite);
    fields("dotLabel", _dotLabel);
    fields("storeType", _storeType);
    fields("offerType", _offerType);
}

void DotNotification::OnEnable() {
    LimitedTimeOfferFeedback* feedback = Feedback();
    if (!feedback) return;
    feedback->OnLimitedOfferFeedbackUpdated.Subscribe(this, &DotNotification::Refresh);
    Refresh();
}

void DotNotification::OnDisable() {
    // Tests the application directly rather than through Feedback(), so being disabled after the
    // application has gone logs no warning.
    if (App::IsValid()) App::LimitedTimeOfferFeedback().OnLimitedOfferFeedbackUpdated.UnsubscribeAll(this);
}

void DotNotification::Refresh() {
    LimitedTimeOfferFeedback* feedback = Feedback();
    if (!feedback) return;
    // Counting first drops the offers that have ended, so an expired one no longer adds to the
    // number.
    const int count = feedback->CountActiveOffers(_storeType, _offerType);
    // The widget pair wins over the canvas pair when both are set.
    const Ref<Image> dot = _dotSprite ? _dotSprite : _canvasDotSprite;
    const Ref<Label> label = _dotLabel ? _dotLabel : _canvasDotLabel;
    dot->GetSceneObject().SetActive(count >= 1);
    label->GetSceneObject().SetActive(count >= 1);
    // Grouped by the language's rule, as the game writes every quantity on screen.
    if (count >= 1) label->SetText(localization::Number(count));
}

}  // namespace karvex::store
