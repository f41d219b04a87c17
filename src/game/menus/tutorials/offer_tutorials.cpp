// The entry's start-up banner and silencer reminder, and the missions screen's starter pack and new-player bundle.

#include "engine/content/resources.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/analytics/analytics.h"
#include "game/analytics/ftue_analytics.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/menus/popups/button_dialog_popup.h"
#include "game/menus/popups/dialog_popup.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/menus/tutorials/map_tutorial_access.h"
#include "game/menus/tutorials/tutorial_popups.h"
#include "game/offers/banners/startup_banner_control.h"
#include "game/offers/banners/startup_banners_popup.h"
#include "game/offers/bundle/new_player_bundle_views.h"
#include "game/profile/profile.h"
#include "game/store/bundle/new_player_bundle_service.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/store/packstore/screens/pack_store_screens.h"
#include "game/store/reminders/silencer_reminders.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/upgrades.h"

namespace karvex::menus {
namespace {

constexpr const char* StarterPack = "packs/StarterPack";

}  // namespace

using analytics::Analytics;
using analytics::FTUEAnalytics;

Ref<offers::StartupBannersPopup> TutorialPopups::StartupBanners() const {
    return Popups().GetPreloaded<offers::StartupBannersPopup>();
}

store::SilencerReminders& TutorialPopups::SilencerReminders() const {
    return App::SilencerReminders();
}

Routine TutorialPopups::ShowStartupBanner() {
    offers::StartupBannerControl& control = App::StartupBanner();
    if (!control.CanShowBanner()) co_return;
    const Ref<offers::StartupBannersPopup> banners = StartupBanners();
    co_await ShowInTurn(banners, [banners, &control] {
        // Run once the banners' turn comes, frames later: the popup may have been destroyed meanwhile.
        if (banners) banners->Show(control.BannerTypeToShow());
        if (FTUEAnalytics::IsFirstTime(FTUEAnalytics::SaveTag::FirstUniqueOpportunityOffer)) {
            Analytics::FTUE().AdvancedTutorialStepEvent(
                FTUEAnalytics::AdvancedTutorialStep::FirstUniqueOpportunityOffer);
        }
    });
}

// Whether the reminder is due, and the rifle that is already silenced, are asked here at the head of the reminder
// rather than by the entry sequence before it: the entry sequence only starts it and waits for it.
Routine TutorialPopups::ShowSilencerReminderProcess() {
    store::SilencerReminders& reminders = SilencerReminders();
    if (!reminders.ShouldShowSilencerOffer()) co_return;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // The reminder rules, asked just above, answer true only with a dezive rifle selected.
    if (weapon->UpgradedParams().Silenced()) {
        reminders.OnSilencerOfferShown();
        co_return;
    }
    co_await Seconds(1);
    const Ref<ButtonDialogPopup> dialog = Popups().GetPreloaded<ButtonDialogPopup>();
    co_await ShowInTurn(dialog, [dialog, &reminders] {
        dialog->SetInfo("DialogSilencerReminder", true);
        dialog->Show();
        reminders.OnSilencerOfferShown();
        Analytics::SilencerReminderShow();
    });
    if (dialog->Result() == ButtonDialogPopup::ResultType::Confirm) {
        _control->ShowScreenOverTop(MenusScreen::Upgrades, false);
        _control->ViewPresenter().WindowFactory().Get<weapons::Upgrades>()->SetSelectedPartName("Silencer");
        Analytics::SilencerReminderAccepted();
    } else {
        Analytics::SilencerReminderRejected();
    }
}

Routine TutorialPopups::HandleNewPlayerBundle() {
    profile::Profile& user = App::User();
    if (!store::NewPlayerBundleService::GetConfig().Enabled && user.FirstRegionTopLevel() > 4) {
        // The starter pack is the store's own item, loaded by its path where a scene would hand it over; content
        // without it has no pack to offer, which counts as one that cannot be bought.
        const Ref<store::StoreItemPackData> starterPack = Resources::Load<store::StoreItemPackData>(StarterPack);
        const store::BuyResult canBuy =
            starterPack ? App::Store().CanBuy(starterPack.Get(), store::Currency::Iap) : store::BuyResult::FailedIap;
        if (canBuy == store::BuyResult::Succeeded || canBuy == store::BuyResult::SucceededDeliveryPending) {
            // The map may build the first city's page only after this decision, so the pin is not set here: the
            // map shows it, while its time gate is valid, from this state (see `MapTutorialState`).
            MapTutorialState map = MapTutorialState::Current();
            map.starterPackPin = true;
            MapTutorialState::SetCurrent(std::move(map));
            if (!user.StarterPackNotify()) co_await ShowStarterPackDialog();
            co_return;
        }
    }
    if (!store::NewPlayerBundleService::ShouldShowBossPopup()) co_return;
    const Ref<DialogPopup> dialog = Popups().Get<DialogPopup>();
    dialog->SetInfo("NewPlayerBundleBossPopupTitle", "NewPlayerBundleBossPopupMessage", [] {
        if (offers::NewPlayerBundlePopupScreenViewController* popup =
                offers::NewPlayerBundlePopupScreenViewController::Instance()) {
            popup->ShowFromTutorial();
        }
        App::User().SetStarterPackNotify(true);
    });
    dialog->Show();
    App::ServicesProvider().GetNewPlayerBundleService().FetchOfferStatus();
    // The missions decision lasts until the announcement is closed, so that the tutorial counts as showing a popup
    // and no other feature's popup comes over it meanwhile.
    co_await UntilClosed(dialog);
}

Routine TutorialPopups::ShowStarterPackDialog() {
    const Ref<ButtonDialogPopup> dialog = Popups().GetPreloaded<ButtonDialogPopup>();
    dialog->SetInfo(_mapStarterPackText, true);
    dialog->Show();
    co_await UntilClosed(dialog);
    if (dialog->Result() == ButtonDialogPopup::ResultType::Confirm) {
        store::PresentPackStore(_control->ViewPresenter(), store::Category::Packages);
    }
    Analytics::FTUE().AdvancedTutorialStepEvent(FTUEAnalytics::AdvancedTutorialStep::FirstPackageOffer);
    App::User().SetStarterPackNotify(true);
}

}  // namespace karvex::menus
