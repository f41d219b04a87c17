/*
 * Drives the widgets that a mode's end-of-match popup holds, reaching them through Self(), the
 * popup cast to its concrete type. Creation subscribes to the three buttons and destruction lets
 * go of them, while the presses are passed on to the mode's own notifications. The setters write
 * into the labels, and the loading switch trades the buttons for the loading objects until it is
 * called again with false. The mode must supply the fields read here by name, and point
 * secondButton and secondButtonText at its own second button and label.
 */
#pragma once

// The bodies of the seasonal end-of-match popups' shared steps, for the file that instantiates them for its mode.

#include "engine/input/input.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/liveevents/seasonal/match_finish_popup.h"

namespace karvex::liveevents::seasonal {

template <class Popup>
void SeasonalMatchFinishPopup<Popup>::OnCreate() {
    PopupView::OnCreate();
    SetCanDismiss(false);
    // The buttons are used without a check, so a template must have all three by the time the
    // popup is created.
    Self()._gearButton->Clicked.Subscribe(this, [this] { Self().NotifyGearButtonPressed(); });
    (Self().*Popup::secondButton)->Clicked.Subscribe(this, [this] { Self().NotifySecondButtonPressed(); });
    Self()._continueButton->Clicked.Subscribe(this, [this] { Self().NotifyContinueButtonPressed(); });
}

template <class Popup>
void SeasonalMatchFinishPopup<Popup>::OnDestroy() {
    // The list holds pointers to the references, so none is copied, and each is tested because a
    // button may already be gone by now.
    for (const Ref<Button>* button : {&Self()._gearButton, &(Self().*Popup::secondButton), &Self()._continueButton}) {
        if (*button) (*button)->Clicked.UnsubscribeAll(this);
    }
}

// The popup base has no step of its own per frame (the popup list takes the back key for the popups that may be
// dismissed, which this one may not): the key is read here, even while the result is loading, and only while shown.
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::OnUpdate() {
    // The key calls the popup's continue step directly instead of going through the button, so
    // disabling the button in ShowLoading does not block it.
    if (GetSceneObject().ActiveInHierarchy() && Input::KeyUp(Key::Escape)) Self().ContinueButtonPressed();
}

template <class Popup>
void SeasonalMatchFinishPopup<Popup>::Write(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetTitle(const std::string& text) {
    Write(Self()._titleText, text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetSubtitle(const std::string& text) {
    Write(Self()._subtitleText, text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetPointsText(const std::string& text) {
    Write(Self()._pointsText, text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetLostPercentDueDeathText(const std::string& text) {
    Write(Self()._lostPercentDueDeathText, text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetTotalScoreLabel(const std::string& text) {
    Write(Self()._totalText, text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetTotalScore(std::int64_t total) {
    Write(Self()._totalScoreText, core::FormattedString(total));
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetGearButtonText(const std::string& text) {
    Write(Self()._gearButtonText, text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetContinueButtonText(const std::string& text) {
    Write(Self()._continueButtonText, text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetGearAndWeaponBonusText(const std::string& text) {
    Write(Self()._gearAndWeaponBonusText, text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetGearAndWeaponBonusPoints(const std::string& text) {
    // The colour is part of the string itself, wrapped around the text, so the label has to
    // understand colour tags.
    Write(Self()._gearAndWeaponBonusPoints, "<color=#0CDF14>" + text + "</color>");
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetPrizeListTitle(const std::string& text) {
    // Unlike the labels, the prize list is not optional: it is used here and in PrizeCards without
    // a check.
    Self()._prizeListView->SetTitle(text);
}
template <class Popup>
void SeasonalMatchFinishPopup<Popup>::SetErrorText(const std::string& text) {
    const Ref<Label>& error = Self()._errorText;
    // Write would skip a missing label too, but the scene object is needed here first, so the
    // check has to come before it.
    if (!error) return;
    error->GetSceneObject().SetActive(!text.empty());
    error->SetText(text);
}

template <class Popup>
void SeasonalMatchFinishPopup<Popup>::ShowLoading(bool show) {
    for (const Ref<SceneObject>& object : Self()._loadingObjects) {
        if (object) object->SetActive(show);
    }
    // The texts are components apart from their buttons, so they are switched in their own pass.
    // ShowLoading(true) turns the loading objects on and the texts and buttons off, and
    // ShowLoading(false) reverses all of it.
    for (const Ref<Label>* text :
         {&Self()._gearButtonText, &(Self().*Popup::secondButtonText), &Self()._continueButtonText}) {
        if (*text) (*text)->SetEnabled(!show);
    }
    for (const Ref<Button>* button : {&Self()._gearButton, &(Self().*Popup::secondButton), &Self()._continueButton}) {
        if (*button) (*button)->SetEnabled(!show);
    }
}

template <class Popup>
std::vector<Ref<halloween::HalloweenLiveEventPrizeCardView>> SeasonalMatchFinishPopup<Popup>::PrizeCards() const {
    return Self()._prizeListView->PrizeCardList();
}

}  // namespace karvex::liveevents::seasonal
