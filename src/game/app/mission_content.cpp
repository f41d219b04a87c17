#include "game/app/mission_content.h"

#include "framework/core/assets/weak_reference.h"
#include "framework/core/logging/debuglytics.h"
#include "game/app/app.h"
#include "game/app/scene_flow.h"
#include "game/app/stopwatch.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/daily/daily_mission.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/profile/profile.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::app {

namespace {

constexpr float PatienceSeconds = 120;

/// Asks once a frame; false when patience runs out first.
ValueRoutine<bool> Await(std::function<bool()> isReady) {
    const Stopwatch waiting;
    while (!isReady()) {
        if (waiting.Seconds() > PatienceSeconds) co_return false;
        co_await NextFrame();
    }
    co_return true;
}

}  // namespace

Routine WaitForManifest() {
    co_await While([] { return App::Bundles().IsLoadingManifest(); });
}

// A level is of one kind only, so asking after each kind in turn does what taking the first that matches would. The
// wait is bounded, so that a download that never completes sends the player back to the menus rather than holding the
// fade for ever.
ValueRoutine<bool> SceneFlow::CacheAndLoadMissionAssets(Ref<campaign::LevelData> level) {
    // A mission started in a scene that was opened on its own, before the first scene's wait for the manifest, would
    // find it still loading, and the bundles can answer nothing until it has. Once it has, this wait is no wait.
    co_await WaitForManifest();
    App::UnloadUnusedAssets();
    const Ref<weapons::WeaponData> weapon = App::MissionWeapon();
    if (weapon && !weapon->IsReady()) {
        weapon->Request();
        if (!co_await Await([weapon] { return weapon->IsReady(); })) co_return false;
    }
    if (level->BelongsToRegion()) {
        level->Region()->Request(level);
        const bundles::BundleSet city = App::Bundles().GetRegionBundles(*level->Region());
        // The level is ready once its city's bundles are: a level adds no bundle of its own to its city's set, so this
        // is the region's test of a ready level. Asking again retries a download that has failed.
        if (!co_await Await([city] { return App::Bundles().Request(city); })) co_return false;
    }
    if (level->BelongsToRegion() || level->IsDetached()) {
        const auto own = std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), level->GetBundles());
        if (!co_await Await([own] { return own->Request(); })) co_return false;
    }
    if (level->IsTournament()) {
        if (!co_await Await([] { return App::TournamentManager().Request(); })) co_return false;
    }
    if (level->IsTimeEvent()) {
        if (const Ref<challenges::TimeLimitedEventData> event = level->TimeLimitedEvent()) {
            const auto own = event->GetDownloader();
            if (!co_await Await([own] { return own->Request(); })) co_return false;
        }
    }
    if (level->IsPvp() || level->IsArena()) {
        App::PvpManager().Request();
        if (!co_await Await([] { return App::PvpManager().IsReady(); })) co_return false;
        // The manager's own content ships with the game, but the arena's scenery comes in bundles: without them the
        // scene could not be loaded, and the start would end in the menus.
        if (const Ref<level::SceneryData> scenery = level->Scenery()) {
            const bundles::BundleSet arena = App::Bundles().GetPvpBundles(*scenery);
            if (!co_await Await([arena] { return App::Bundles().Request(arena); })) co_return false;
        }
    }
    co_return true;
}

Ref<weapons::WeaponData> App::MissionWeapon() {
    const Ref<weapons::WeaponData> selected = User().SelectedWeapon();
    const Ref<campaign::LevelData> level = SelectedLevel();
    if (!level) return selected;
    if (level->IsDaily()) return DailyMission().CurrentDailyWeapon();
    const auto& mission = level->CurrentMissionInfo();
    return !selected || (mission.OverrideAlways() && mission.WeaponOverride()) ? mission.WeaponOverride() : selected;
}

void App::UnloadUnusedAssets() {
    Resources::UnloadUnusedAssets();
    core::WeakReferenceController::UnloadAssets(false);
}

void App::DeleteUnusedBundles() {
    const Stopwatch deleting;
    Bundles().DeleteUnusedBundles();
    core::Debuglytics::LogMessage("DeleteUnusedBundles", fmt::format("Elapsed {0}", deleting.Milliseconds()));
}

}  // namespace karvex::app
