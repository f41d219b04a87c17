#include "game/challenges/tournament/tournament_buy_energy.h"

#include "engine/widgets/label.h"
#include "game/ads/rewarded_video_limiter.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/metagame/records/energy_types.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TournamentBuyEnergy);

void TournamentBuyEnergy::SetTitle(const std::string& title) {
    _title = title;
    // A label lays its text out again whenever the text changes, so nothing more is refreshed here.
    _labelTitle->SetText(title);
}

void TournamentBuyEnergy::OnEnable() {
    // The campaign's energy and its dialog are not this popup's concern.
    PopupView::OnEnable();
    if (!_title.empty()) _labelTitle->SetText(_title);
    App::TournamentManager().EnergyChanged.Subscribe(this, &TournamentBuyEnergy::OnTournamentEnergyChanged);
    // The subscription's card still follows the subscription while the popup shows, as the campaign's does: it would
    // otherwise go on offering a plan that the player has just taken. The base's disabling lets it go.
    RegisterSubscriptionOnChanged();
    UpdateVideoCard();
    AdjustCards();
}

void TournamentBuyEnergy::OnDisable() {
    BuyEnergy::OnDisable();
    if (!App::IsValid()) return;
    App::TournamentManager().EnergyChanged.Unsubscribe(this, &TournamentBuyEnergy::OnTournamentEnergyChanged);
}

void TournamentBuyEnergy::OnTournamentEnergyChanged(int oldValue, int newValue) {
    if (newValue > oldValue && newValue == App::TournamentManager().MaxEnergy()) Dismiss();
}

const char* TournamentBuyEnergy::VideoRewardSource() const {
    return "TournamentVideoWatched";
}

const char* TournamentBuyEnergy::VideoEnergyType() const {
    return metagame::EnergyTypes::ZivazAru;
}

void TournamentBuyEnergy::CountWatchedVideo() {
    App::RewardedVideoLimiter().WatchedDiamondGiftOnZivazAruEnergyPopup();
}

}  // namespace karvex::challenges
