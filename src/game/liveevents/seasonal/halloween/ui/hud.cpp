/*
 * Connects the match's counters and hub to the widgets of the Halloween HUD. Presenters for the
 * score, the headshot streak, the spot and the two HUD views share a life cycle: Start sets the
 * first state and subscribes where there is something to follow, and Dispose undoes it.
 * HalloweenMode supplies the parts that need the level or its configuration, the composer owns the
 * presenters, and the screen controller owns the composer.
 */
#include "game/liveevents/seasonal/halloween/ui/hud.h"

#include "base/format.h"
#include "base/strings.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/windows/window_factory.h"
#include "game/app/app.h"
#include "game/level/hud/hud.h"
#include "game/level/screens/hud_screen.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/liveevents/seasonal/hud_impl.h"
#include "game/menus/menus_screen.h"

namespace karvex::liveevents::halloween {

using localization::Localization;

// Score, streak and spot

PlayerScorePresenter::PlayerScorePresenter(Ref<Label> scoreLabel, PlayerScoreCounter& playerScoreCounter,
                                           MatchHudConfig matchHudConfig, Ref<SceneObject> playerScoreContainer)
    : _scoreLabel(std::move(scoreLabel)),
      _playerScoreCounter(playerScoreCounter),
      _matchHudConfig(matchHudConfig),
      _playerScoreContainer(std::move(playerScoreContainer)) {}

void PlayerScorePresenter::Start() {
    // A hidden score line is never subscribed, so later score changes do not touch its label.
    if (!_matchHudConfig.ShowScore) {
        _playerScoreContainer->SetActive(false);
        return;
    }
    // The line starts from zero and not from the counter's present value. Writing it before
    // subscribing means that this zero cannot overwrite a change that has already been shown.
    UpdateScoreLabel(0);
    _playerScoreCounter.ScoreChanged.Subscribe(this, &PlayerScorePresenter::OnScoreCounterChanged);
}

void PlayerScorePresenter::OnScoreCounterChanged(const PlayerScoreCounter::ScoreChangedInfo& info) {
    // The label takes the new score as it is; nothing is added up here, so a missed change is made
    // good by the next one.
    UpdateScoreLabel(info.NewScore);
}

void PlayerScorePresenter::UpdateScoreLabel(int score) {
    _scoreLabel->SetText(seasonal::ScoreLineText(score));
}

void PlayerScorePresenter::Dispose() {
    _playerScoreCounter.ScoreChanged.UnsubscribeAll(this);
}

// Delegates to the protected constructor with this mode's title key, so both ways of making the
// presenter share one set of initializers.
HeadshotKillStreakPresenter::HeadshotKillStreakPresenter(Ref<StreakView> view, HeadshotStreakCounter& counter)
    : HeadshotKillStreakPresenter(std::move(view), counter, keyTitle) {}

// The key is kept as a view, not a copy: its characters must outlive the presenter, as those of a
// constexpr key do.
HeadshotKillStreakPresenter::HeadshotKillStreakPresenter(Ref<StreakView> view, HeadshotStreakCounter& counter,
                                                         std::string_view titleKey)
    : _headshotKillStreakView(std::move(view)), _headshotStreakCounter(counter), _titleKey(titleKey) {}

void HeadshotKillStreakPresenter::Start() {
    _headshotStreakCounter.StreakIncrease.Subscribe(this, &HeadshotKillStreakPresenter::OnHeadshotKillStreakIncrease);
    _headshotStreakCounter.StreakLost.Subscribe(this, &HeadshotKillStreakPresenter::OnHeadshotKillStreakLost);
    // The counter's current state is drawn at once, since its events tell of later changes only.
    // Without this the widget would keep its initial look until the streak next changed.
    const HeadshotStreakCounter::StreakInfo& info = _headshotStreakCounter.GetStreakInfo();
    UpdateHeadshotKillStreakView(info.StreakMultiplier, info.NextStreakKills, info.CurrentStreakKills);
    UpdateHeadshotKillStreakViewTitle();
}

void HeadshotKillStreakPresenter::UpdateHeadshotKillStreakViewTitle() {
    _headshotKillStreakView->SetTitle(ToUpper(Localization::Get(_titleKey)));
}

void HeadshotKillStreakPresenter::OnHeadshotKillStreakIncrease(const HeadshotStreakCounter::StreakInfo& info) {
    UpdateHeadshotKillStreakView(info.StreakMultiplier, info.NextStreakKills, info.CurrentStreakKills);
}

void HeadshotKillStreakPresenter::OnHeadshotKillStreakLost(const HeadshotStreakCounter::StreakInfo& info) {
    // A lost streak needs no reset of its own: the event carries the state after the loss, and it
    // is drawn just as an increase is.
    UpdateHeadshotKillStreakView(info.StreakMultiplier, info.NextStreakKills, info.CurrentStreakKills);
}

void HeadshotKillStreakPresenter::UpdateHeadshotKillStreakView(float streakMultiplier, int nextStreakKills,
                                                               int currentStreakKills) {
    // One decimal is always shown, with the player's culture choosing the separator: 1.5 reads
    // "x1.5" or "x1,5", and 2 reads "x2.0".
    _headshotKillStreakView->SetValue(Format(App::GetCurrentCulture(), "x{0:N1}", streakMultiplier));
    // The next tier's kills go first and the current ones second. Both are plain integers, so the
    // compiler would not notice a swap.
    _headshotKillStreakView->SetBars(nextStreakKills, currentStreakKills);
}

void HeadshotKillStreakPresenter::Dispose() {
    _headshotStreakCounter.StreakIncrease.UnsubscribeAll(this);
    _headshotStreakCounter.StreakLost.UnsubscribeAll(this);
}

void PlayerSpotPresenter::UpdatePlayerSpotUi() {
    // Hides the container outright, whatever state the scene left it in, and leaves the label
    // unwritten.
    _playerSpotContainer->SetActive(false);
}

// The composer makes this presenter only over its canvas view; a scene that places no widget view gives none.
void HalloweenHUDPresenter::Start() {
    // The canvas view is passed by reference because it is required; the widget view goes as a
    // pointer, which may be null.
    seasonal::ShowHUDViews(*_halloweenLiveEventHudView, _halloweenLiveEventHudwidgetView.Get());
}

void HalloweenHUDPresenter::Dispose() {
    // Here both go as pointers, since by this time the scene may have taken either view away.
    seasonal::HideHUDViews(_halloweenLiveEventHudView.Get(), _halloweenLiveEventHudwidgetView.Get());
}

// The composer's parts of this mode

Ref<HalloweenLiveEventLevelController> HalloweenMode::CurrentLevel() {
    // The result can be none, so callers check it, as OnWinStreakKept does.
    return HalloweenLiveEventLevelController::HalloweenInstance();
}

std::unique_ptr<PlayerScorePresenter> HalloweenMode::MakePlayerScorePresenter(Level& level,
                                                                              HalloweenLiveEventHUDView& view) {
    // A match whose configuration could not be built shows its score line and hides its spot, as the switches'
    // defaults say.
    const HalloweenLiveEventGameplayConfig* config = level.ConfigGetter().Get();
    // The presenter keeps a reference to the level's score counter, so it has to be disposed
    // before the level goes.
    return std::make_unique<PlayerScorePresenter>(view.ScoreLabel(), level.GetPlayerScoreCounter(),
                                                  config ? config->matchHudConfig : MatchHudConfig{},
                                                  view.PlayerScoreContainer());
}

std::unique_ptr<PlayerSpotPresenter> HalloweenMode::MakePlayerSpotPresenter(Level& level,
                                                                            HalloweenLiveEventHUDView& view) {
    const HalloweenLiveEventGameplayConfig* config = level.ConfigGetter().Get();
    // Falls back to the default switches in the same way as the score line when there is no
    // configuration.
    return std::make_unique<PlayerSpotPresenter>(view.PlayerSpotLabel(), view.PlayerSpotContainer(),
                                                 level.PlayerSpotManager(),
                                                 config ? config->matchHudConfig : MatchHudConfig{});
}

HalloweenLiveEventHUDComposer::HalloweenLiveEventHUDComposer(ui::WindowFactory& windowFactory,
                                                             HalloweenLiveEventHub& eventHub) {
    // Called from this constructor and not from the base's, because the presenter pointers it
    // fills are members of this class and do not exist until the base has been constructed.
    Compose(windowFactory, eventHub);
}

// Defined here because the header only forward-declares the view classes, while this file includes
// their full definitions.
HalloweenLiveEventHUDComposer::~HalloweenLiveEventHUDComposer() = default;

HalloweenLiveEventHUDScreenViewController::HalloweenLiveEventHUDScreenViewController(
    const ui::ScreenViewControllerInput& input)
    : SeasonalLiveEventHUDScreenViewController(input) {
    // Has to wait for this body for the same reason as the composer's Compose: the pointer that
    // HudComposer returns is a member of this class.
    ComposeHud(input);
}

HalloweenLiveEventHUDScreenViewController::~HalloweenLiveEventHUDScreenViewController() = default;

}  // namespace karvex::liveevents::halloween

// Generates the shared HUD members for this mode, using the implementation header included above.
// The full names are needed outside the mode's namespace, where these lines must stand.
template class karvex::liveevents::seasonal::SeasonalLiveEventHUDComposer<karvex::liveevents::halloween::HalloweenMode>;
template class karvex::liveevents::seasonal::SeasonalLiveEventHUDScreenViewController<
    karvex::liveevents::halloween::HalloweenMode>;
