#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "drive/driver.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/profile/profile.h"
#include "support/base/scratch_folder.h"

namespace karvex {

/// How far a player has come.
struct Progress {
    /// The regions before it are finished, and it is unlocked.
    int region = 0;
    /// Its primary missions that are won. From 3 the menus are open, and from 5 the hub.
    int primaryMissions = 0;
    int specOpsMissions = 0;
};

/// The picture that the object's image shows: its sprite's name; "" when the object is switched off or missing, "?"
/// when its picture does not load.
std::string PictureShown(const Ref<SceneObject>& object);

/// Puts the sections of a "config" object of the game server's answer in force, as a fetch would.
void PublishBackendSections(const JsonValue& config);

/// Past the tutorial, with the hub open.
inline constexpr Progress Veteran{.primaryMissions = 5};

/// Plays the real game, from its boot scene, against the stand-in unless the options say `.offline = true`.
class GameTest : public ::testing::Test {
protected:
    /// Runs until the first scene is up and the loading screen has gone: the first mission, for a new player.
    drive::Driver& Boot(drive::DriverOptions options = {});
    /// The same for a player with that progress, and so into the menus.
    drive::Driver& Boot(Progress progress, drive::DriverOptions options = {});
    /// Only creates App, which is far quicker: no loading screen, an empty scene for the menus, and no connection until
    /// `Connect`.
    drive::Driver& CreateApp(drive::DriverOptions options = {});
    void Connect();

    /// Wins the missions up to there without playing them or paying their rewards, and from the fourth on gives the
    /// player the first weapon.
    static void SkipTo(Progress progress);

    /// Quits, launches again, and gets as far as the first launch did.
    void Relaunch();
    /// Each runs until the scene is up.
    void Play(campaign::LevelData& level);
    void GotoMenus(menus::MenusScreen screen);
    /// The menus as a match leaves them: the PvP hub, which the match queued as it started, over the map.
    void GotoMenusOnTheHub();
    /// Starts the mission whose briefing is up, as a player would, and lets its first second pass.
    void StartFromTheBriefing();
    /// With the scope up, fires one shot high over the head of the person named in the scene, into the sky, then
    /// leaves the mission through the pause screen's menu button.
    void MissAndLeaveThroughThePause(const std::string& person);
    /// Runs until a start or a restart has ended.
    void WaitForBoot();

    drive::Driver& Game() { return *_game; }
    /// A folder of the test's own for data folders and whatever else it writes, removed only once the game has shut
    /// down, which writes into its data folder to the last.
    const ScratchFolder& Scratch() const { return _scratch; }

private:
    void Launch(drive::DriverOptions options);
    void StartInEmptyMenus();
    void WaitForScene();

    ScratchFolder _scratch{"game"};
    std::unique_ptr<drive::Driver> _game;
    bool _isAppOnly = false;
};

}  // namespace karvex
