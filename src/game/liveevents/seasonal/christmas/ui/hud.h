#pragma once

#include <memory>
#include <string_view>
#include <tuple>

#include "base/tracked.h"
#include "game/liveevents/seasonal/christmas/christmas_mode.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/christmas/match/hub.h"
#include "game/liveevents/seasonal/christmas/match/score.h"
#include "game/liveevents/seasonal/halloween/ui/hud.h"
#include "game/liveevents/seasonal/hud.h"
#include "game/menus/menus_screen.h"

namespace karvex {
class Label;
}

namespace karvex::liveevents::christmas {

class ChristmasLiveEventHUDView;
class ChristmasLiveEventHUDwidgetView;
class GangAlertView;

/// The headshot streak's multiplier and its bars towards the next tier, as the Halloween copy shows them, under this
/// mode's title.
class HeadshotKillStreakPresenter : public halloween::HeadshotKillStreakPresenter {
public:
    static constexpr std::string_view keyTitle = "LiveEventChristmasHeadshotKillStreak";

    HeadshotKillStreakPresenter(Ref<halloween::StreakView> view, HeadshotStreakCounter& counter)
        : halloween::HeadshotKillStreakPresenter(std::move(view), counter, keyTitle) {}
};
// The presenters of the player's health, the damage flash and the timer, this mode's copies.
using PlayerLifeBarPresenter = seasonal::PlayerLifeBarPresenter<ChristmasLiveEventHub>;
using PlayerTookDamagePresenter = seasonal::PlayerTookDamagePresenter<ChristmasLiveEventHub>;
using MatchTimerPresenter = seasonal::MatchTimerPresenter<ChristmasLiveEventHub>;

/// The score line; the score has fractions, which are not shown.
class PlayerScorePresenter : public Tracked {
public:
    PlayerScorePresenter(Ref<Label> scoreLabel, PlayerScoreCounter& playerScoreCounter,
                         Ref<SceneObject> playerScoreContainer);
    void Start();
    void Dispose();
    void UpdateScoreLabel(float score);
    static std::string ScoreText(float score);
    void OnScoreCounterChanged(const PlayerScoreCounter::ScoreChangedInfo& info);

private:
    Ref<Label> _scoreLabel;
    PlayerScoreCounter& _playerScoreCounter;
    Ref<SceneObject> _playerScoreContainer;
};

/// The route the player rides, when the HUD shows it.
class PlayerSpotPresenter {
public:
    PlayerSpotPresenter(Ref<Label> label, Ref<SceneObject> container, int sledgePathIndex)
        : _playerSpotLabel(std::move(label)),
          _playerSpotContainer(std::move(container)),
          _sledgePathIndex(sledgePathIndex) {}
    void Start() { UpdatePlayerSpotUi(); }
    void Dispose() {}
    void UpdatePlayerSpotUi();

private:
    Ref<Label> _playerSpotLabel;
    Ref<SceneObject> _playerSpotContainer;
    int _sledgePathIndex = 0;
};

/// The alert of a gang.
class GangAlertPresenter : public seasonal::SeasonalWaveAlertPresenter<GangAlertPresenter, ChristmasLiveEventHub> {
public:
    static constexpr std::string_view keyTitle = "LiveEventChristmasGangAlert";

    using SeasonalWaveAlertPresenter::SeasonalWaveAlertPresenter;
    void OnGangWillSpawn(const EnemySpawnConfig& /*config*/) { UpdateHordeAlertView(); }

    static constexpr auto waveWillSpawn = &ChristmasLiveEventHub::GangWillSpawn;
    static constexpr auto onWaveWillSpawn = &GangAlertPresenter::OnGangWillSpawn;
};

/// Shows the two views of the HUD for as long as it runs.
class ChristmasHUDPresenter {
public:
    ChristmasHUDPresenter(Ref<ChristmasLiveEventHUDView> hudView, Ref<ChristmasLiveEventHUDwidgetView> widgetView)
        : _christmasLiveEventHudView(std::move(hudView)), _christmasLiveEventHudwidgetView(std::move(widgetView)) {}
    void Start();
    /// Hides each view that is still there.
    void Dispose();

private:
    Ref<ChristmasLiveEventHUDView> _christmasLiveEventHudView;
    Ref<ChristmasLiveEventHUDwidgetView> _christmasLiveEventHudwidgetView;
};

/// Builds the match HUD: one presenter per widget over the mode's hub.
class ChristmasLiveEventHUDComposer final : public seasonal::SeasonalLiveEventHUDComposer<ChristmasMode> {
public:
    ChristmasLiveEventHUDComposer(ui::WindowFactory& windowFactory, ChristmasLiveEventHub& eventHub);
    ~ChristmasLiveEventHUDComposer() override;

private:
    friend SeasonalLiveEventHUDComposer;
    /// The presenters in the order in which they are made, started and disposed.
    auto Presenters() {
        return std::tie(_playerLifeBarPresenter, _playerTookDamagePresenter, _matchTimerPresenter,
                        _playerScorePresenter, _headshotKillStreakPresenter, _gangAlertPresenter, _hudPresenter,
                        _playerSpotPresenter);
    }

    std::unique_ptr<PlayerLifeBarPresenter> _playerLifeBarPresenter;
    std::unique_ptr<PlayerTookDamagePresenter> _playerTookDamagePresenter;
    std::unique_ptr<MatchTimerPresenter> _matchTimerPresenter;
    std::unique_ptr<PlayerScorePresenter> _playerScorePresenter;
    std::unique_ptr<PlayerSpotPresenter> _playerSpotPresenter;
    std::unique_ptr<HeadshotKillStreakPresenter> _headshotKillStreakPresenter;
    std::unique_ptr<GangAlertPresenter> _gangAlertPresenter;
    std::unique_ptr<ChristmasHUDPresenter> _hudPresenter;
};

/// The match's HUD screen, above the level's HUD, with the pause hidden; the end of the match leads to its end
/// screen.
class ChristmasLiveEventHUDScreenViewController final
    : public seasonal::SeasonalLiveEventHUDScreenViewController<ChristmasMode> {
public:
    explicit ChristmasLiveEventHUDScreenViewController(const ui::ScreenViewControllerInput& input);
    ~ChristmasLiveEventHUDScreenViewController() override;

private:
    friend SeasonalLiveEventHUDScreenViewController;
    std::shared_ptr<ChristmasLiveEventHUDComposer>& HudComposer() { return _christmasHudComposer; }

    /// None for an input without a window repository, which has no views to compose.
    std::shared_ptr<ChristmasLiveEventHUDComposer> _christmasHudComposer;
};

}  // namespace karvex::liveevents::christmas
