/*
 * Moves the game between its boot scene, the menus and the levels, and answers App's questions
 * about where it stands. App's static functions forward to the SceneFlow that is held, which
 * starts its loads as routines on App. A level load makes the content ready, charges the start and
 * only then changes the scene; a menus load saves the game, changes the scene and wires the menus'
 * dependencies. The state, the current and selected levels and the loading mark are shared by
 * these routines, so the order in which they set them matters to whoever asks in between.
 */
#include "game/app/scene_flow.h"
#include "game/clans/service/clans_interactor.h"
#include "game/clans/squadwars/clan_war_menus_ui.h"
#include "game/clans/store/clan_store_items_data.h"
#include "game/clans/windows/clans_view.h"

#include "base/log.h"
#include "engine/audio/audio_source.h"
#include "engine/scene/scenes.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "engine/widgets/pointer.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/assets/weak_reference.h"
#include "framework/remoteconfig/ab_test.h"
#include "framework/ui/safearea/screen_orientation_listener.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/analytics/analytics.h"
#include "game/app/app_parts.h"
#include "game/app/mission_content.h"
#include "game/app/player_settings.h"
#include "game/app/sleep_timeout_controller.h"
#include "game/app/stopwatch.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/compliance/regional_rules.h"
#include "game/graphics/monitor/teskel_setup_manager.h"
#include "game/graphics/quality/karvex_quality_settings.h"
#include "game/home/menus_navigation_info.h"
#include "game/home/startup/startup_popup_queue.h"
#include "game/menus/menus_screen.h"
#include "game/menus/shell/menus_resolver.h"
#include "game/offers/battle_tokens_interactor.h"
#include "game/profile/profile.h"
#include "game/profile/tutorial.h"
#include "game/pvp/leagues/league_interactor.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/remoteconfig/eligibility_tool.h"

namespace karvex::app {

namespace {

using analytics::Analytics;
using campaign::LevelData;
using graphics::KarvexRuntimeContext;
using menus::MenusScreen;

constexpr const char* ResetterScene = "Resetter";
// Also compared with the active scene's name, so that the scene is not loaded again while it is
// showing.
constexpr const char* PlaytimeOverScene = "PlaytimeOver";
// The delay before the fade-out when a start was charged; a start that costs nothing fades at
// once.
constexpr float StartSoundSeconds = 2;

// Gives a reference, so its callers need a scene flow to be held. State, CurrentLevel and the two
// flag queries can be asked without one, and use Holdings::Find with a test instead.
SceneFlow& Flow() {
    return Held();
}

/// No touch reaches the widgets while it exists. The engine delivers every touch through its one pointer, and has no
/// separate input systems or event cameras to switch off and back on one by one.
struct InputBlock {
    InputBlock() { Pointer::BlockInput(); }
    InputBlock(const InputBlock&) = delete;
    ~InputBlock() { Pointer::UnblockInput(); }
};

// Any scene that is neither the menus nor the main one counts as a level, so a session started
// directly in a mission scene begins in Level.
AppState GetAppStateForScene(const std::string& scene, const AppTemplate& authored) {
    if (scene == authored.menusSceneName) return AppState::Menus;
    return scene == authored.mainSceneName ? AppState::Main : AppState::Level;
}

// The counterpart of ApplySleepTimeoutNever in PlayLevel. Both stand behind the same setting, so
// with it off the timeout is touched by neither.
void RestoreSleepIfConfigured() {
    SleepTimeoutController& sleepTimeout = App::SleepTimeoutController();
    if (sleepTimeout.IsSleepTimeConfigEnabled()) sleepTimeout.RestoreSleepTimeout();
}

}  // namespace

// Cleared at the routine's end, on a mission that cannot start, and when the routine is stopped with App.
struct SceneFlow::LevelLoadingMark {
    explicit LevelLoadingMark(SceneFlow& flow) : flow(&flow) { flow._levelLoading = true; }
    LevelLoadingMark(const LevelLoadingMark&) = delete;
    ~LevelLoadingMark() {
        // The routine that holds this mark runs on App and is not owned by the flow, so the flow
        // is tested before it is written to.
        if (flow) flow->_levelLoading = false;
    }

    Ref<SceneFlow> flow;
};

void CheckABTestOldUser() {
    // Counted from zero: 2 is the third mission.
    constexpr int ThirdMission = 2;
    if (App::User().Regions()[0].NormalLevels().IsLevelComplete(ThirdMission)) remoteconfig::ABTest::DisableNewTests();
}

// The state taken from the active scene decides what LoadFirstScene does later. CancelPopupQueue
// is static, so the subscription is tied to the app object rather than to this flow.
SceneFlow::SceneFlow(App& app, const AppTemplate& authored)
    : state(GetAppStateForScene(Scenes::Active().Name(), authored)), _app(app), _authored(authored) {
    // Subscribed as the scene flow is made, a few steps after the dependencies and before any level can start.
    App::WillLeaveMenus().Subscribe(&app, &CancelPopupQueue);
}

void SceneFlow::CancelPopupQueue() {
    App::StartupPopupQueue().Cancel();
}

// Outside the Chinese-compliant build the service is not even asked for, and the answer is false.
// It is also false when there is no playtime service.
bool SceneFlow::IsOnCurfewForChina() {
    const compliance::IPlaytimeService* playtime =
        core::RuntimeInfo::IsChineseCompliant() ? App::ServicesProvider().GetPlaytimeService() : nullptr;
    return playtime && playtime->IsOnCurfewTime();
}

bool SceneFlow::IsLoading() const {
    // The second half covers the download in LoadLevel, which runs before any scene change has
    // been asked for.
    return App::IsChangingScene() || _levelLoading;
}

void SceneFlow::OnRegionSelectedLevelChanged() {
    App::SetSelectedLevel(App::User().Regions().SelectedLevel());
}

void SceneFlow::PlayLevel(LevelData& level) {
    if (App::IsChangingScene()) return;
    SleepTimeoutController& sleepTimeout = App::SleepTimeoutController();
    if (sleepTimeout.IsSleepTimeConfigEnabled()) sleepTimeout.ApplySleepTimeoutNever();
    // The events are numbered one above the top level: a value of 2 reports tutorial 3, and 3
    // reports tutorial 4. Any other value reports nothing.
    const int topLevel = App::User().FirstRegionTopLevel();
    if (topLevel == 3) Analytics::StartedTutorial4();
    if (topLevel == 2) Analytics::StartedTutorial3();
    PlayLevelInternal(level, true);
    ui::ScreenOrientationListener::CleanAction();
}

RoutineHandle SceneFlow::PlayLevelInternal(LevelData& level, bool fadeOut) {
    return _app.StartRoutine(LoadLevel(&level, fadeOut));
}

// Takes the level as a Ref and not as a plain reference, because the routine goes on after the
// call that started it has returned.
Routine SceneFlow::LoadLevel(Ref<LevelData> level, bool fadeOut) {
    // Started before the content is fetched, so the load time reported at the end includes the
    // download.
    const Stopwatch loading;
    // PlayLevel tests only for a changing scene, so a request made during another level's download
    // gets as far as this. It has to end before the mark is made, or its own mark would clear the
    // flag of the load still running.
    if (_levelLoading) co_return;
    const LevelLoadingMark mark(*this);
    App::WillLeaveMenus()();
    // Set before the content is ready, so IsInGame is already true during the download. If the
    // load then fails, LoadMenus finds Level here, and so saves the game and raises
    // WillLeaveLevels as for any other level.
    state = AppState::Level;
    App::EligibilityToolManager().HidePopupTool();
    MakeCurrent(*level);
    if (!co_await CacheAndLoadMissionAssets(level)) {
        Log::Error("The content of the mission {} cannot be downloaded", level->Name());
        // Awaited rather than started apart, so the loading mark stays set until the way back to
        // the menus is finished.
        co_await LoadMenus(true, false, MenusScreen::Home, {});
        co_return;
    }
    const std::string scene = level->SceneryDetached() ? level->SceneName() : level->ScenerySceneName();
    // Its bundles can all be ready without holding the scene: a detached scene asks for the shared scenery's unless
    // its mission says otherwise. Nothing is charged then.
    if (!Scenes::CanLoad(scene)) {
        Log::Error("The mission {} cannot start: its scene {} is in none of its content", level->Name(), scene);
        co_await LoadMenus(true, false, MenusScreen::Home, {});
        co_return;
    }

    // Placed after both checks that can send the player back to the menus, so a mission that
    // cannot start costs no energy.
    const float fadeOutDelay = ChargeStart(*level);
    Analytics::PlayLevel(*level);
    graphics::GameBenchMarkers::LogStartMarker(graphics::GameBenchMarkers::MarkerType::GameplayLoad);
    {
        // The braces around this bound the block to the scene change. Touch comes back as soon as
        // the load is done, or when the routine is destroyed halfway through it.
        const InputBlock block;
        co_await App::LoadSceneAsync({
            .scene = scene,
            .beforeLoad = [] { App::Quality().SetContext(KarvexRuntimeContext::Game, true); },
            .unloadCurrentFirst = true,
            .fadeOut = fadeOut,
            .fadeOutDelay = fadeOutDelay,
            .fadeIn = true,
        });
    }
    Holdings::Get<PlayerSettings>()._isTouchControlsDetermined = true;
    Analytics::LogLevelLoadedTime(loading.Seconds());
    // The loading mark lives until the routine ends, so a subscriber that asks IsLoading from here
    // still gets true.
    App::LevelLoaded()(level->Name(), level->Number());
}

// Keeps the current flag on one level at a time by clearing the old before setting the new.
// Replaying the same level leaves the flags alone, but the selection is still set and its event
// raised.
void SceneFlow::MakeCurrent(LevelData& level) {
    if (currentLevel != &level) {
        // The first level of a session has no level before it.
        if (currentLevel) currentLevel->SetIsCurrent(false);
        currentLevel = &level;
        level.SetIsCurrent(true);
    }
    App::SetSelectedLevel(&level);
}

// Gives 2 seconds when energy was spent and the start sound played, and 0 when SpendEnergy made no
// charge. A level outside the regions leaves the region list's selection as it was.
float SceneFlow::ChargeStart(LevelData& level) {
    level.Start();
    if (level.BelongsToRegion()) App::User().Regions().SetSelectedLevel(&level);
    if (!App::SpendEnergy(level)) return 0;
    AudioSource::PlayDetached(_authored.startMissionAudio.Clip(), _authored.startMissionAudio.Volume());
    return StartSoundSeconds;
}

void SceneFlow::GotoMenus(MenusScreen screen, std::any screenParameter) {
    if (App::IsChangingScene()) return;
    RestoreSleepIfConfigured();
    CancelPopupQueue();
    // Going to the arsenal with a screen pending from the game uses up that request and puts the
    // selected region back on its default level. This comes before the menus routine starts, so
    // the save made there follows the reset.
    if (screen == MenusScreen::Arsenal && App::MenusNavigationInfo().HasScreenToShowFromGame()) {
        App::MenusNavigationInfo().ClearNextScreenToShow();
        profile::RegionList& regions = App::User().Regions();
        regions.SetSelectedLevel(regions.Selected()->GetRegionDefaultLevel());
    }
    GotoMenusInternal(true, false, screen, std::move(screenParameter));
    ui::ScreenOrientationListener::CleanAction();
}

RoutineHandle SceneFlow::GotoMenusInternal(bool fadeOut, bool firstLoad, MenusScreen screen, std::any screenParameter) {
    return _app.StartRoutine(LoadMenus(fadeOut, firstLoad, screen, std::move(screenParameter)));
}

// Can end without loading the menus: a curfew leads to the playtime scene, and a boot inside the
// tutorial can lead straight into a level.
Routine SceneFlow::LoadMenus(bool fadeOut, bool firstLoad, MenusScreen screen, std::any screenParameter) {
    core::WeakReferenceController::UnloadAssets(false);
    if (IsOnCurfewForChina()) {
        App::GotoPlaytimeOver();
        co_return;
    }
    // Holds only while the state is still Main, that is, before any menus or level load of the
    // session. Later returns to the menus do not take this shortcut.
    if (state == AppState::Main && profile::TutorialConfig::Get().SkipHomeScreen() &&
        App::Tutorial().IsBlockingMenuAccess()) {
        PlayLevel(*App::User().Regions()[0].NormalLevels().Top());
        co_return;
    }

    const Stopwatch loading;
    // The save and WillLeaveLevels both depend on the state being left, so they must come before
    // the state becomes Menus. The save comes first, ahead of whatever the subscribers do on
    // leaving the level.
    if (state != AppState::Main) App::SaveGame();
    if (state == AppState::Level) App::WillLeaveLevels()();
    state = AppState::Menus;
    // The callback keeps its own copies of the screen and its parameter, and looks the flow up
    // when it runs. The first load, from the boot scene, does not ask for the current scene to be
    // unloaded beforehand.
    co_await App::LoadSceneAsync({
        .scene = _authored.menusSceneName,
        .beforeLoad = [] { App::Quality().SetContext(KarvexRuntimeContext::Menu, true); },
        .loaded = [screen, screenParameter] { Flow().ConfigureMenusDependencies(screen, screenParameter); },
        .unloadCurrentFirst = !firstLoad,
        .fadeOut = fadeOut,
        .fadeIn = true,
    });
    CheckABTestOldUser();
    Analytics::LogMenuLoadedTime(loading.Seconds());
    if (App::MenusLoaded().HasSubscribers()) {
        // Written before the subscribers run, so that a failure in one of them has this breadcrumb
        // ahead of it.
        sdk::Get<sdk::Monitoring>().LogBreadcrumb("Invoking MenusLoaded Action");
        App::MenusLoaded()();
    }
}

// Runs for each menus scene that is loaded, and directly from LoadFirstScene when the session
// began in that scene. The scene must already hold a MenusResolver, as everything below is handed
// to it.
void SceneFlow::ConfigureMenusDependencies(MenusScreen screen, const std::any& screenParameter) {
    const auto resolver = menus::MenusResolver::Find();
    resolver->Setup(screen, screenParameter, App::StartupPopupQueue());
    // The clans' window and the squad-war bar over the hub are no screens of the resolver: they are made with each
    // menus scene here, the window handed the same interactor as the resolver.
    clans::ClansView::Ensure()->Inject(App::ClansInteractor());
    clans::ClanWarMenusUiView::Ensure();
    resolver->ClansInteractor(App::ClansInteractor());
    resolver->BattleTokensInteractor(App::BattleTokensInteractor());
    resolver->LeagueInteractor(App::LeagueInteractor());
    // Set whether or not anyone listens yet: what is made later asks the flag rather than waiting for the next menus.
    dependenciesConfigured = true;
    if (App::OnDependenciesConfigured().HasSubscribers()) App::OnDependenciesConfigured()();
}

// From Main it loads the menus without a fade-out. From any other scene it only fades in from
// black, and if that scene is the menus it wires the dependencies that LoadMenus would have wired.
Routine SceneFlow::LoadFirstScene() {
    co_await WaitForManifest();
    if (state == AppState::Main) {
        co_await LoadMenus(false, true, MenusScreen::Home, {});
    } else {
        _app.InitialFadeFromBlack();
        if (state == AppState::Menus) ConfigureMenusDependencies(MenusScreen::Home, {});
    }
    App::ClanStoreItemsData().Init();
    Analytics::LogStartupTime(Time::RealtimeSinceStartup());
    sdk::Get<sdk::Monitoring>().EndAppStartup();
    RestoreSleepIfConfigured();
    // Set last, after every other step of the boot, because App::IsInitialized reports it
    // directly.
    isInitialized = true;
}

void App::PlayLevel(LevelData& level) {
    Flow().PlayLevel(level);
}

void App::GotoMenus(MenusScreen screen, std::any screenParameter) {
    Flow().GotoMenus(screen, std::move(screenParameter));
}

// Leaves the AppState as it was, and does not wait for the scene it asks for.
void App::GotoPlaytimeOver() {
    if (Scenes::Active().Name() == PlaytimeOverScene) return;
    SceneFlow::CancelPopupQueue();
    LoadSceneAsync({.scene = PlaytimeOverScene, .fadeOut = true, .fadeIn = true});
}

void App::Restart() {
    Scenes::Load(ResetterScene);
}

Routine App::LoadFirstScene() {
    // On App itself, so that it ends with it.
    co_await Instance()->StartRoutine(Flow().LoadFirstScene());
}

// The answer tells whether a charge was made, not whether the balance was enough. The kind of
// level picks the balance: tournaments, then PvP or arena levels, then the player's own energy for
// the rest.
bool App::SpendEnergy(LevelData& level) {
    if (Tutorial().IsBlockingMenuAccess()) return false;
    if (level.IsTournament()) {
        TournamentManager().SetEnergy(TournamentManager().Energy() - level.EnergyCost());
    } else if (level.IsPvp() || level.IsArena()) {
        PvpManager().SetEnergy(PvpManager().Energy() - level.EnergyCost());
    } else {
        User().SetEnergy(User().Energy() - level.EnergyCost());
    }
    // With 5 energy and a cost of 5, an ordinary mission leaves 0 and the event is sent.
    if (User().Energy() == 0) Analytics::OutOfEnergy();
    return true;
}

// Held by each App's scene flow, so a restart starts it false again until the new App's first scene is up: what asks
// it, such as the notice that progress cannot be saved, waits for the new boot rather than taking it for a running
// game.
bool App::IsInitialized() {
    const SceneFlow* flow = Holdings::Find<SceneFlow>();
    return flow && flow->isInitialized;
}

// Nothing here sets the flag back, so it stays true through later levels and menus for as long as
// the same flow is held.
bool App::OnDependenciesConfiguredExecuted() {
    const SceneFlow* flow = Holdings::Find<SceneFlow>();
    return flow && flow->dependenciesConfigured;
}

AppState App::State() {
    const SceneFlow* flow = Holdings::Find<SceneFlow>();
    return flow ? flow->state : AppState::None;
}

bool App::IsInGame() {
    return State() == AppState::Level;
}

// Empty when there is no presenter or it shows no screen.
std::string App::CurrentScreenName() {
    const auto presenter = FindObjectOfType<ui::ScreenViewPresenter>();
    const auto screen = presenter ? presenter->GetCurrentScreenViewController() : nullptr;
    return screen ? std::string(EnumName(screen->Type())) : std::string();
}

Ref<LevelData> App::CurrentLevel() {
    const SceneFlow* flow = Holdings::Find<SceneFlow>();
    return flow ? flow->currentLevel : nullptr;
}

// Replaces the reference only. The levels' own current flags are changed in MakeCurrent, not here.
void App::SetCurrentLevel(const Ref<LevelData>& level) {
    Flow().currentLevel = level;
}

Ref<LevelData> App::SelectedLevel() {
    return Flow().selectedLevel ? Flow().selectedLevel : User().Regions().SelectedLevel();
}

// The event comes after the assignment, so a subscriber that calls SelectedLevel gets the new
// level. It is raised even when the level is the same. An empty Ref hands the choice back to the
// region list.
void App::SetSelectedLevel(const Ref<LevelData>& level) {
    Flow().selectedLevel = level;
    OnSelectedLevelChanged()();
}

}  // namespace karvex::app
