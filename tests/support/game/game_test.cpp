/*
 * Starts the real game through the driver and brings it to a known state: a full boot, a boot with
 * progress filled in, or the app alone in an empty scene. Each of these goes through `Launch`,
 * which replaces the game before it and notes whether only the app is wanted; `Relaunch` reads
 * that note to choose how to start again. The waits for the boot, a scene or the connection run
 * the game's frames and throw when the awaited state does not come, so that a test does not go on
 * from a wrong one.
 */
#include "support/game/game_test.h"

#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "engine/widgets/image.h"
#include "framework/remoteconfig/backend_sections.h"
#include "game/app/boot/game_initializer.h"
#include "game/app/holdings.h"
#include "game/app/scene_flow.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/home/menus_navigation_info.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/profile/tutorial.h"
#include "game/remoteconfig/backend_remote_config_payload.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex {

void PublishBackendSections(const JsonValue& config) {
    remoteconfig::BackendSections::Publish(
        FromJson<remoteconfig::BackendRemoteConfigPayload>(config).Convert().Records());
}

std::string PictureShown(const Ref<SceneObject>& object) {
    if (!object || !object->ActiveInHierarchy()) return "";
    const Ref<Image> image = object->GetComponent<Image>();
    if (!image || !image->GetSprite().Resolve().texture) return "?";
    return image->GetSprite().Name();
}

namespace {

constexpr double BootSeconds = 90;

void Complete(campaign::LevelList& levels, int count) {
    // Asking for more than the list holds completes the whole list: 5 of 3 levels completes 3.
    for (int index = 0; index < std::min(count, levels.Count()); ++index) {
        levels[index].SaveInfo() = {.IsCompleted = true, .NumberOfStarts = 1, .NumberOfWins = 1};
    }
}

}  // namespace

void GameTest::Launch(drive::DriverOptions options) {
    // The earlier game is destroyed before the next one is made, so that the two do not exist side
    // by side.
    _game.reset();
    _isAppOnly = options.scene == "";
    // A new data folder of each launch's own, in the test's scratch folder rather than the game's: a launch over it
    // again, as `CreateApp({.dataFolder = Game().DataPath()})`, then outlives the game that made it, and nothing is
    // left of it once the test has ended.
    static int launches = 0;
    if (options.dataFolder.empty()) options.dataFolder = Scratch() / ("data-" + std::to_string(++launches));
    _game = std::make_unique<drive::Driver>(std::move(options));
}

drive::Driver& GameTest::Boot(drive::DriverOptions options) {
    Launch(std::move(options));
    WaitForBoot();
    return Game();
}

drive::Driver& GameTest::Boot(Progress progress, drive::DriverOptions options) {
    // The caller's own `prepare` is taken into the new one before being replaced, and still runs
    // first. The flag is held by a shared pointer because copies of this function must agree on
    // whether the progress was already filled in.
    options.prepare = [progress, prepare = options.prepare, isSkipped = std::make_shared<bool>()] {
        if (prepare) prepare();
        App::OnAppLateAwake().Subscribe([progress, isSkipped] {
            // Only the first awake skips ahead. A later one, as after a relaunch, would otherwise
            // write the starting progress over what the test has done since.
            if (!std::exchange(*isSkipped, true)) SkipTo(progress);
        });
    };
    return Boot(std::move(options));
}

drive::Driver& GameTest::CreateApp(drive::DriverOptions options) {
    // Replaces whatever scene the caller chose; the empty name is also what `Launch` takes as the
    // mark of an app without a boot.
    options.scene = "";
    Launch(std::move(options));
    StartInEmptyMenus();
    return Game();
}

void GameTest::StartInEmptyMenus() {
    Scenes::SetActive(Scenes::CreateEmpty("Menus"));
    App::Create();
    Game().Frames(1);
}

void GameTest::Connect() {
    App::MetagameConnection().Connect();
    if (!Game().RunUntil([] { return App::MetagameStatus().IsConnected(); })) throw drive::DriveError("no connection");
}

void GameTest::SkipTo(Progress progress) {
    // The group is chosen on first use, and must be that of a player who started from nothing.
    profile::TutorialConfig::Get();
    profile::Profile& user = App::User();
    // Regions before the chosen one are completed whole, and the chosen one only as far as the
    // counts say. With region 1 and 2 primary missions, region 0 is finished and region 1 has its
    // first two normal levels won.
    for (int index = 0; index <= progress.region; ++index) {
        campaign::RegionData& region = user.Regions()[index];
        const bool isFinished = index < progress.region;
        region.Unlock();
        Complete(region.NormalLevels(), isFinished ? region.NormalLevels().Count() : progress.primaryMissions);
        Complete(region.SpecialLevels(), isFinished ? region.SpecialLevels().Count() : progress.specOpsMissions);
    }
    user.Regions().SetupAfterLoad();
    user.ClearUnlockRegion();
    // With region 0, 3 primary missions give no weapon and 4 do; any later region gives it even
    // with no missions won there.
    if (progress.region > 0 || progress.primaryMissions > 3) {
        user.FirstWeapon().SetAmount(1);
        user.SetSelectedWeapon(&user.FirstWeapon());
    }
    // Read last, once the regions have been set up from the changed levels.
    App::SetSelectedLevel(user.Regions().SelectedLevel());
}

void GameTest::Relaunch() {
    Game().Relaunch();
    // Without a boot scene there is no start to wait for, so the empty menus and the app are made
    // by hand again, and the connection is left to the test.
    if (!_isAppOnly) return WaitForBoot();
    StartInEmptyMenus();
}

void GameTest::Play(campaign::LevelData& level) {
    App::PlayLevel(level);
    WaitForScene();
}

void GameTest::GotoMenus(menus::MenusScreen screen) {
    App::GotoMenus(screen);
    WaitForScene();
}

void GameTest::GotoMenusOnTheHub() {
    // Queued before the menus are opened, so that they find it when they come up.
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::PvpArena);
    GotoMenus(menus::MenusScreen::Home);
}

void GameTest::StartFromTheBriefing() {
    Game().Wait("Briefing/Start");
    Game().Seconds(1);
    Game().Tap("Briefing/Start");
    Game().Seconds(1);
}

void GameTest::MissAndLeaveThroughThePause(const std::string& person) {
    Game().Drag("ZoomArea", {0, 260});
    Game().Seconds(1);
    Game().Aim(person + "/Head", {0, 200});  // High above the head, in the sky.
    Game().Hold("Fire");
    // The button stays down for two frames before it is let go.
    Game().Frames(2);
    Game().Release();
    Game().Seconds(1);
    Game().PressKey(Key::Escape);
    Game().Wait("Paused/Menu");
    Game().Seconds(0.5);
    Game().Tap("Paused/Menu");
}

void GameTest::WaitForBoot() {
    const auto hasBooted = [] {
        // All three must hold at once: an initialized app does not count as started while the
        // "Resetter" scene is active or the initializer still runs.
        return Scenes::Active().Name() != "Resetter" && App::IsInitialized() && !app::GameInitializer::IsRunning();
    };
    if (!Game().RunUntil(hasBooted, BootSeconds)) throw drive::DriveError("the game did not finish starting");
    WaitForScene();
}

void GameTest::WaitForScene() {
    // This limit is counted anew after the one for the boot, so a slow start can take up to twice
    // `BootSeconds` before it fails.
    if (!Game().RunUntil([] { return !app::Holdings::Get<app::SceneFlow>().IsLoading(); }, BootSeconds))
        throw drive::DriveError("the scene did not load");
    Game().Frames(1);
}

}  // namespace karvex
