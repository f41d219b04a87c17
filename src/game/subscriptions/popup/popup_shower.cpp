#include "game/subscriptions/popup/popup_shower.h"

#include "framework/ui/popups/popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_ui_control.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/pvp_config.h"
#include "game/subscriptions/popup/subscription_popup.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

KARVEX_COMPONENT(MultiplayerSubscriptionPopupShower);

void MultiplayerSubscriptionPopupShower::OnStart() {
    _control = menus::MenusUiControl::Find();
    _control->ScreenChanged.Subscribe(this, &MultiplayerSubscriptionPopupShower::OnScreenChanged);
}

void MultiplayerSubscriptionPopupShower::OnDestroy() {
    // The control is found at the start, so a shower destroyed before its start has none.
    if (_control) _control->ScreenChanged.UnsubscribeAll(this);
}

void MultiplayerSubscriptionPopupShower::OnScreenChanged(menus::MenusScreen screen) {
    // A screen change heard while the game is torn down has no interactor to ask.
    if (!App::IsValid()) return;
    const MultiplayerSubscriptionInteractor& plus = App::MultiplayerSubscriptionInteractor();
    if (!plus.IsEnabled() || plus.IsSubscriber()) return;
    if (screen == menus::MenusScreen::PvpArena) {
        const int matches = pvp::PvpConfig::Get().MatchToShowSubscriptionPopup;
        if (matches >= 1 && App::PvpManager().PlayCount() >= matches && !plus.DisplayedBannerAfterPvp) ShowPopupPvp();
    } else if (screen == menus::MenusScreen::Tournament) {
        const int matches = challenges::TournamentConfig::Get().MatchToShowSubscriptionPopup;
        if (matches > 0 && App::TournamentManager().TotalPlayCount() >= matches && !plus.DisplayedBannerAfterZivazAru) {
            ShowPopupZivazAru();
        }
    }
}

void MultiplayerSubscriptionPopupShower::Show(int source) {
    analytics::Analytics::SetLastSubscriptionType(analytics::SubscriptionType::MultiplayerSubscription);
    analytics::Analytics::SetLastSubscriptionSource(static_cast<analytics::SubscriptionSource>(source));
    if (const auto popup = _control->ViewPresenter().PopupFactory().GetPreloaded<MultiplayerSubscriptionPopup>()) {
        popup->Show();
    }
}

void MultiplayerSubscriptionPopupShower::ShowPopupPvp() {
    Show(static_cast<int>(analytics::SubscriptionSource::OneTimeShowMultiplayerSubscriptionPopupPvp));
    App::MultiplayerSubscriptionInteractor().DisplayedBannerAfterPvp = true;
}

void MultiplayerSubscriptionPopupShower::ShowPopupZivazAru() {
    Show(static_cast<int>(analytics::SubscriptionSource::OneTimeShowMultiplayerSubscriptionPopupZivazAru));
    App::MultiplayerSubscriptionInteractor().DisplayedBannerAfterZivazAru = true;
}

void MultiplayerSubscriptionPopupShower::OnToggleBoostMode() {
    MultiplayerSubscriptionInteractor& plus = App::MultiplayerSubscriptionInteractor();
    if (!plus.IsEnabled() || plus.IsSubscriber() || plus.DisplayedBannerAfterFirstBoost) return;
    Show(static_cast<int>(analytics::SubscriptionSource::PvpEnergyBoostButton));
    plus.DisplayedBannerAfterFirstBoost = true;
}

}  // namespace karvex::subscriptions
