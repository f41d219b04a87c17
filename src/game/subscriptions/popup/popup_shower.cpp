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

void MultiplayerSubscriptionPopupShower::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("_control", _control);
}

void MultiplayerSubscriptionPopupShower::OnCreate() {
    _control->ScreenChanged.Subscribe(this, &MultiplayerSubscriptionPopupShower::OnScreenChanged);
    // A shower built where no game runs (a scene loaded on its own) has no interactor to take.
    if (App::IsValid()) _subscriptionInteractor = &App::MultiplayerSubscriptionInteractor();
}

void MultiplayerSubscriptionPopupShower::OnDestroy() {
    // The control may be destroyed before this component when the whole menus scene is torn down.
    if (_control) _control->ScreenChanged.UnsubscribeAll(this);
}

void MultiplayerSubscriptionPopupShower::OnScreenChanged(menus::MenusScreen screen) {
    // Without a running game there is no interactor to ask.
    if (!_subscriptionInteractor) return;
    const MultiplayerSubscriptionInteractor& plus = *_subscriptionInteractor;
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

void MultiplayerSubscriptionPopupShower::Show(analytics::SubscriptionSource source) {
    analytics::Analytics::SetLastSubscriptionType(analytics::SubscriptionType::MultiplayerSubscription);
    analytics::Analytics::SetLastSubscriptionSource(source);
    if (!_subscriptionPopup)
        _subscriptionPopup = _control->ViewPresenter().PopupFactory().GetPreloaded<MultiplayerSubscriptionPopup>();
    // A menus scene whose factory holds no such popup has nothing to open.
    if (_subscriptionPopup) _subscriptionPopup->Show();
}

void MultiplayerSubscriptionPopupShower::ShowPopupPvp() {
    Show(analytics::SubscriptionSource::OneTimeShowMultiplayerSubscriptionPopupPvp);
    _subscriptionInteractor->DisplayedBannerAfterPvp = true;
}

void MultiplayerSubscriptionPopupShower::ShowPopupZivazAru() {
    Show(analytics::SubscriptionSource::OneTimeShowMultiplayerSubscriptionPopupZivazAru);
    _subscriptionInteractor->DisplayedBannerAfterZivazAru = true;
}

void MultiplayerSubscriptionPopupShower::OnToggleBoostMode() {
    // Without a running game there is no interactor to ask.
    if (!_subscriptionInteractor) return;
    MultiplayerSubscriptionInteractor& plus = *_subscriptionInteractor;
    if (!plus.IsEnabled() || plus.IsSubscriber() || plus.DisplayedBannerAfterFirstBoost) return;
    Show(analytics::SubscriptionSource::PvpEnergyBoostButton);
    plus.DisplayedBannerAfterFirstBoost = true;
}

}  // namespace karvex::subscriptions
