#include "game/menus/popups/rating_popup.h"

#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::menus {

KARVEX_COMPONENT(RatingPopup);

void RatingPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_itemTitleLabel", _itemTitleLabel);
    fields.Required("_itemNoteLabel", _itemNoteLabel);
    fields.Required("_accept", _accept);
    fields.Required("_decline", _decline);
    fields.Method("OnAccept", &RatingPopup::OnAccept);
    fields.Method("OnCancel", &RatingPopup::OnCancel);
}

void RatingPopup::Show(const std::string& title, const std::string& note, const std::string& accept,
                       const std::string& decline) {
    Show();
    _itemTitleLabel->SetText(title);
    _itemNoteLabel->SetText(note);
    _accept->SetText(accept);
    _decline->SetText(decline);
}

void RatingPopup::OnWillShow() {
    // Each showing starts unanswered: one closed by the back key would otherwise report the earlier answer, and a
    // player who once chose to review would count as choosing it again.
    _result = false;
    PopupView::OnWillShow();
}

// Under the China-compliance switch this takes the place of the window base's activation step: the popup leaves at
// once, without being fitted to the safe area or watching the back key.
void RatingPopup::OnEnable() {
    if (core::RuntimeInfo::IsChineseCompliant()) {
        Dismiss(true);
        return;
    }
    PopupView::OnEnable();
}

void RatingPopup::OnAccept() {
    _result = true;
    AcceptPressed();
    Dismiss();
}

void RatingPopup::OnCancel() {
    _result = false;
    Dismiss();
}

}  // namespace karvex::menus
