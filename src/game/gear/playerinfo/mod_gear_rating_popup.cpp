/*
 * Puts the caller's text in one reused label, opening the popup only when it is closed.
 */
#include "game/gear/playerinfo/mod_gear_rating_popup.h"

#include "engine/widgets/label.h"

namespace karvex::gear {

KARVEX_COMPONENT(ModGearRatingPopup);

void ModGearRatingPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("_popupLabel", _popupLabel);
    fields.Method("DismissSelf", &ModGearRatingPopup::DismissSelf);
}

void ModGearRatingPopup::Show(const std::string& popupText) {
    // Set before showing, so a reopened popup does not start with its previous message.
    _popupLabel->SetText(popupText);
    if (!IsShowing()) WindowView::Show();
}

void ModGearRatingPopup::DismissSelf() {
    // A refused request is dropped, not kept for later.
    if (CanDismiss()) Dismiss(false);
}

}  // namespace karvex::gear
