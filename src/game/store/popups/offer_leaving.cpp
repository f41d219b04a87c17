/*
 * Polls a leave-or-stay dialog once a frame until it closes, then ends the weapon offer through
 * the caller's callbacks only on a Cancel result.
 */
#include "game/store/popups/offer_leaving.h"

#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {

Routine AskBeforeLeavingWeaponOffer(ui::PopupFactory& popups, Ref<weapons::WeaponData> weapon,
                                    std::function<void(bool asking)> asking, std::function<void()> endOffer,
                                    std::function<void()> hide) {
    using analytics::Analytics;
    asking(true);
    const Ref<menus::ButtonDialogPopup> dialog = popups.GetPreloaded<menus::ButtonDialogPopup>();
    dialog->SetInfo("DialogWeaponOfferQuit", true);
    dialog->Show();
    Analytics::DeclineOfferAttempt();
    while (dialog && dialog->GetSceneObject().ActiveSelf()) co_await NextFrame();
    // Reported before the result is read, so that after any other answer
    // OneTimeOfferPopup::OnClose can ask again.
    asking(false);
    // Cancel is the result that gives the offer up; any other, or a dialog that has gone, leaves
    // it running.
    if (!dialog || dialog->Result() != menus::ButtonDialogPopup::ResultType::Cancel) co_return;
    if (hide) hide();
    Analytics::DeclineOffer(false);
    // The offer's own discount goes; an empty discount id would be refused and leave it on the weapon.
    if (weapon) weapon->ClearOfferDiscount();
    endOffer();
}

}  // namespace karvex::store
