// The entry's start-up banner and silencer reminder.

#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/offers/banners/startup_banner_control.h"
#include "game/offers/banners/startup_banners_popup.h"
#include "game/profile/profile.h"
#include "game/store/reminders/silencer_reminders.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/upgrades.h"

namespace karvex::menus {

using analytics::Analytics;
using analytics::FTUEAnalytics;

Routine TutorialPopups::ShowStartupBanner() {
    offers::StartupBannerControl& control = App::StartupBanner();
    if (!control.CanShowBanner()) co_return;
    const Ref<offers::StartupBannersPopup> banners = Popups().GetPreloaded<offers::StartupBannersPopup>();
    banners->Show(control.BannerTypeToShow());
    if (FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstUniqueOpportunityOffer)) {
        Analytics::FTUE().AdvancedTutorialStepEvent(FTUEAnalytics::AdvancedTutorialStep::FirstUniqueOpportunityOffer);
    }
    co_await UntilClosed(banners);
}

Routine TutorialPopups::ShowSilencerReminderProcess() {
    store::SilencerReminders& reminders = App::SilencerReminders();
    if (!reminders.ShouldShowSilencerOffer()) co_return;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    if (!weapon || weapon->UpgradedParams().Silenced()) {
        reminders.OnSilencerOfferShown();
        co_return;
    }
    co_await Seconds(1);
    const Ref<ButtonDialogPopup> dialog = Popups().GetPreloaded<ButtonDialogPopup>();
    dialog->SetInfo("DialogSilencerReminder", true);
    dialog->Show();
    reminders.OnSilencerOfferShown();
    Analytics::SilencerReminderShow();
    co_await UntilClosed(dialog);
    if (dialog->Result() == ButtonDialogPopup::ResultType::Confirm) {
        _control->ShowScreenOverTop(MenusScreen::Upgrades, false);
        _control->ViewPresenter().WindowFactory().Get<weapons::Upgrades>()->SetSelectedPartName("Silencer");
        Analytics::SilencerReminderAccepted();
    } else {
        Analytics::SilencerReminderRejected();
    }
}

}  // namespace karvex::menus
