/*
 * Supplies the Christmas match's HUD: the score line, the label of the sledge route and the
 * showing and hiding of the HUD views. ChristmasMode's factory functions join these presenters to
 * the running level and to the view's labels, for the shared seasonal composer, which this mode's
 * composer sets going from its constructor. The score then follows the level's score counter
 * through its change event, while the route label is written on request. MatchHudConfig can switch
 * either of them off.
 */
#include "game/liveevents/seasonal/christmas/ui/hud.h"

#include <cmath>

#include "base/format.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/hud_screen.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/christmas/match/level_controller.h"
#include "game/liveevents/seasonal/christmas/ui/widgets.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/liveevents/seasonal/hud_impl.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::christmas {

using localization::Localization;

// The score

PlayerScorePresenter::PlayerScorePresenter(Ref<Label> scoreLabel, PlayerScoreCounter& playerScoreCounter,
                                           Ref<SceneObject> playerScoreContainer)
    : _scoreLabel(std::move(scoreLabel)),
      _playerScoreCounter(playerScoreCounter),
      _playerScoreContainer(std::move(playerScoreContainer)) {}

// With the score switched off, its container is hidden and the counter is not subscribed, so the
// label is not written at all.
void PlayerScorePresenter::Start() {
    if (!MatchHudConfig::ShowScore) {
        _playerScoreContainer->SetActive(false);
        return;
    }
    // The zero is written before subscribing, so it can't overwrite a score that the event has
    // brought.
    UpdateScoreLabel(0);
    _playerScoreCounter.ScoreChanged.Subscribe(this, &PlayerScorePresenter::OnScoreCounterChanged);
}

void PlayerScorePresenter::OnScoreCounterChanged(const PlayerScoreCounter::ScoreChangedInfo& info) {
    UpdateScoreLabel(info.NewScore);
}

std::string PlayerScorePresenter::ScoreText(float score) {
    // The fraction is cut off, not rounded: 129.9 is shown as 129, so a point appears only once it
    // is complete.
    return seasonal::ScoreLineText(static_cast<std::int64_t>(std::trunc(score)));
}

void PlayerScorePresenter::UpdateScoreLabel(float score) {
    _scoreLabel->SetText(ScoreText(score));
}

void PlayerScorePresenter::Dispose() {
    // Runs the same way whether or not Start got as far as subscribing.
    _playerScoreCounter.ScoreChanged.UnsubscribeAll(this);
}

void PlayerSpotPresenter::UpdatePlayerSpotUi() {
    if (!MatchHudConfig::ShowPlayerSpot) {
        _playerSpotContainer->SetActive(false);
        return;
    }
    _playerSpotContainer->SetActive(true);
    // The index is shown as it is, without adding one: sledge routes count from 0, so the first
    // one reads "Level 0".
    _playerSpotLabel->SetText("Level " + std::to_string(_sledgePathIndex));
}

// The composer makes this presenter only over its canvas view; a scene that places no widget view gives none.
void ChristmasHUDPresenter::Start() {
    seasonal::ShowHUDViews(*_christmasLiveEventHudView, _christmasLiveEventHudwidgetView.Get());
}

void ChristmasHUDPresenter::Dispose() {
    // Both views are passed as pointers here, while Start dereferences the canvas view, which
    // therefore has to exist when the HUD starts.
    seasonal::HideHUDViews(_christmasLiveEventHudView.Get(), _christmasLiveEventHudwidgetView.Get());
}

// The composer's parts of this mode

Ref<ChristmasLiveEventLevelController> ChristmasMode::CurrentLevel() {
    return ChristmasLiveEventLevelController::ChristmasInstance();
}

std::unique_ptr<PlayerScorePresenter> ChristmasMode::MakePlayerScorePresenter(
    Level& level, halloween::HalloweenLiveEventHUDView& view) {
    return std::make_unique<PlayerScorePresenter>(view.ScoreLabel(), level.GetPlayerScoreCounter(),
                                                  view.PlayerScoreContainer());
}

std::unique_ptr<PlayerSpotPresenter> ChristmasMode::MakePlayerSpotPresenter(
    Level& level, halloween::HalloweenLiveEventHUDView& view) {
    // The route's index is handed over as the presenter is made, so the level has to have chosen
    // its route by then.
    return std::make_unique<PlayerSpotPresenter>(view.PlayerSpotLabel(), view.PlayerSpotContainer(),
                                                 level.SledgePathIndex());
}

ChristmasLiveEventHUDComposer::ChristmasLiveEventHUDComposer(ui::WindowFactory& windowFactory,
                                                             ChristmasLiveEventHub& eventHub) {
    Compose(windowFactory, eventHub);
}

ChristmasLiveEventHUDComposer::~ChristmasLiveEventHUDComposer() = default;

ChristmasLiveEventHUDScreenViewController::ChristmasLiveEventHUDScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : SeasonalLiveEventHUDScreenViewController(input) {
    // Called in the constructor's body, when the base is already fully constructed from the same
    // input.
    ComposeHud(input);
}

ChristmasLiveEventHUDScreenViewController::~ChristmasLiveEventHUDScreenViewController() = default;

}  // namespace karvex::liveevents::christmas

// Generates the shared HUD templates' code for this mode here, outside the christmas namespace,
// because an explicit instantiation must stand in a namespace that encloses the template's own.
template class karvex::liveevents::seasonal::SeasonalLiveEventHUDComposer<karvex::liveevents::christmas::ChristmasMode>;
template class karvex::liveevents::seasonal::SeasonalLiveEventHUDScreenViewController<
    karvex::liveevents::christmas::ChristmasMode>;
