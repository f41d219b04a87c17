/*
 * Turns the status's two signals, a cheater verdict and an attempt to migrate, into one
 * explanation popup whose texts depend on whether the ban is permanent or timed. The popup raises
 * a signal for each button, and the controller answers by opening support, opening the appeal page
 * or asking for confirmation of a new game. A confirmed new game is first reported through the
 * critical communication service; the local data is wiped and the app restarted only from that
 * request's callback. A failure ends in a connection error dialog instead.
 */
#include "game/metagame/ui/migrate_cheater.h"

#include <algorithm>

#include "base/guard.h"
#include "engine/device/device.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/text/widget_utils.h"
#include "game/ads/ads_wrapper.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/menus/menu_music.h"
#include "game/menus/popups/confirm_popup.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/profile/cloud/cloud_save.h"
#include "game/support/support.h"

namespace karvex::metagame {

namespace {

using localization::Localization;

using Controller = MigrateCheaterViewController;

// Leaves the ban time text empty, so the line reserved for it in the content stays blank.
MigratePopupData PermanentBan(const std::string& reason) {
    return {.titleKey = Controller::banTimeTitle, .contentKey = Controller::banTimeContent, .banReasonText = reason};
}

MigratePopupData Suspension(const CheaterResponseData& ban) {
    // The time shown never drops below one hour: with 20 minutes left, or with an expiry already
    // past on the device clock, the player reads one hour, while 50 hours left stays 50.
    const TimeSpan remaining = std::max(ban.BanExpirationDate - core::DeviceUtcNow(), TimeSpan::FromHours(1));
    const std::string daysAndHours = ui::WidgetUtils::FormatTimeSpan(remaining, " ", true, true, false, false);
    return {
        .titleKey = Controller::suspendTimeTitle,
        .contentKey = Controller::suspendTimeContent,
        .banTimeText = Localization::Format(Controller::suspendTimeContentBanTime, daysAndHours),
        .banReasonText = ban.BanReason,
    };
}

// Runs as the callback that receives the new user id. The order matters: the id is set after the
// wipe, so the wipe cannot take it, and the restart comes last, once the id and the cloud save are
// dealt with.
void StartOverAs(const std::string& newUserId) {
    App::ResetAllData();
    App::SetUserId(newUserId);
    App::CloudSave().Reset();
    App::Restart();
}

}  // namespace

KARVEX_COMPONENT(MigratePopupView);
KARVEX_COMPONENT(MigrateConfirmPopupView);
KARVEX_COMPONENT(MigrateCheaterViewController);

void MigratePopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("customerSupportButton", _customerSupportButton);
    fields.Required("buttonsAnchor", _buttonsAnchor);
    fields.Required("labelTitle", _labelTitle);
    fields.Required("labelContent", _labelContent);
    // The handler names are plain strings, so renaming a method in C++ does not change the name
    // registered here.
    fields.Method("OnClose", &MigratePopupView::OnClose);
    fields.Method("OnStartANewGamePressed", &MigratePopupView::OnStartANewGamePressed);
    fields.Method("OnCustomerSupportPressed", &MigratePopupView::OnCustomerSupportPressed);
    fields.Method("OnAppealClick", &MigratePopupView::OnAppealClick);
}

void MigratePopupView::Show(const MigratePopupData& data) {
    _labelTitle->SetText(Localization::Get(data.titleKey));
    // Time and reason are joined into a single argument, so the localized content needs just one
    // placeholder for both.
    _labelContent->SetText(
        Localization::Format(data.contentKey, "\n" + data.banTimeText + "\nReason: " + data.banReasonText));
    // Set before the row is repositioned, because the spacing depends on which buttons are
    // visible.
    _customerSupportButton->SetActive(data.hasCustomerSupportButton);
    _buttonsAnchor->Reposition();
    Show();
}

void MigrateConfirmPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Method("OnConfirmClick", &MigrateConfirmPopupView::OnConfirmClick);
}

void MigratePopupView::OnEnable() {
    PopupView::OnEnable();
    SetCanDismiss(false);
}

void MigratePopupView::OnClose() {
    Dismiss();
}

// The three popups are those that the scene's PopupFactory holds: popups here are instances that the factory makes
// from their templates when the scene starts, so the scene's own content has none that it could name.
void MigrateCheaterViewController::OnStart() {
    const Ref<ui::PopupFactory> popups = GetComponentInChildren<ui::PopupFactory>();
    _dialogPopup = popups->GetPreloaded<menus::DialogPopup>();
    _migrateConfirmPopupView = popups->GetPreloaded<menus::ConfirmPopup>();
    // Without a status the popup is still wired below, but neither signal can open it.
    if (IMetagameStatus* status = app::Holdings::Find<IMetagameStatus>()) {
        status->PlayerIsTaggedAsCheater.Subscribe(this, &MigrateCheaterViewController::OnPlayerIsTaggedAsCheater);
        status->PlayerIsAttemptingToMigrate.Subscribe(this,
                                                      &MigrateCheaterViewController::OnPlayerIsAttemptingToMigrate);
    }
    _migratePopupView = popups->GetPreloaded<MigratePopupView>();
    _migratePopupView->StartNewGameClick.Subscribe(this, &MigrateCheaterViewController::OnStartCreatingNewSave);
    _migratePopupView->CustomerSupportClick.Subscribe(this, &MigrateCheaterViewController::OnCustomerSupportClick);
    _migratePopupView->AppealClick.Subscribe(this, &MigrateCheaterViewController::OnAppealClick);
}

void MigrateCheaterViewController::OnDestroy() {
    // Looked up again rather than kept from the start, since the status may be gone by the time
    // the scene is torn down.
    if (IMetagameStatus* status = app::Holdings::Find<IMetagameStatus>()) {
        status->PlayerIsTaggedAsCheater.UnsubscribeAll(this);
        status->PlayerIsAttemptingToMigrate.UnsubscribeAll(this);
    }
}

void MigrateCheaterViewController::OnPlayerIsTaggedAsCheater(const CheaterResponseData& data) {
    // The expiry date is read only for a ban that is not permanent.
    ShowPopup(data.IsBanPermanent ? PermanentBan(data.BanReason) : Suspension(data));
}

void MigrateCheaterViewController::OnPlayerIsAttemptingToMigrate() {
    // A migration attempt brings no data of its own, so it borrows the permanent ban texts with an
    // empty reason.
    ShowPopup(PermanentBan({}));
}

void MigrateCheaterViewController::ShowPopup(const MigratePopupData& data) {
    // A scene without the popup factory has no popup to show; the client stays offline all the same.
    if (!_migratePopupView) return;
    // Copied because the support button is decided here, at each showing, for both kinds of ban;
    // the builders leave it off.
    MigratePopupData shown = data;
    shown.hasCustomerSupportButton = App::Ads().PayingUser();
    _migratePopupView->Show(shown);
}

// The new game is confirmed on the shared confirm popup, which says yes or no, rather than on a
// MigrateConfirmPopupView.
void MigrateCheaterViewController::OnStartCreatingNewSave() {
    _migrateConfirmPopupView->Show(Localization::Get(ConfirmationTitle), Localization::Get(ConfimationText),
                                   Guard(this, &MigrateCheaterViewController::OnNewSaveAnswered));
}

void MigrateCheaterViewController::OnNewSaveAnswered(bool confirmed) {
    if (!confirmed) return;
    // A missing service is handled like a failed request, before anything local has been touched.
    if (!app::Holdings::Find<ICriticalCommunication>()) return ShowConnectionError();
    // The success callback is a free function and needs nothing from this controller; the failure
    // one uses its popups, hence the guard.
    App::CriticalCommunication().ReportUserIDChange(StartOverAs,
                                                    Guard(this, &MigrateCheaterViewController::ShowConnectionError));
}

void MigrateCheaterViewController::OnCustomerSupportClick() {
    App::MenuMusic().PlayButtonPressClip();
    App::CustomerSupport().ShowHelpcenter();
}

void MigrateCheaterViewController::OnAppealClick() {
    App::MenuMusic().PlayButtonPressClip();
    Device::OpenUrl(App::AppealURL());
}

// The explanation popup stays up underneath.
void MigrateCheaterViewController::ShowConnectionError() {
    // This dialog takes localization keys, whereas the confirm popup is given texts already
    // localized.
    _dialogPopup->SetInfo(ErrorNoConnectionTitleKey, DefaultErrorMsgKey);
    _migrateConfirmPopupView->Dismiss();
    _dialogPopup->Show();
}

}  // namespace karvex::metagame
