/*
 * Drives the home screen's arena card through three situations: locked, unlocked, and cut off from
 * the server in the middle of its unlock. Each test boots a player whose mission progress decides
 * whether the arena is open, brings up the home screen, waits for the card and reads its parts by
 * their scene paths. The lock state remembered under "pvp-slot" links the visits: a card last seen
 * locked plays its unlock on the next visit once the arena is open.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "game/home/home_screen.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/menus/menus_screen.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "game/pvp/multiplayer_manager.h"
#include "support/game/menus_test.h"
#include "support/game/pvp_hub_test.h"

namespace karvex::pvp {
namespace {

using menus::MenusScreen;

/// The home screen's arena card, on the real game against the stand-in.
class PvpSlot : public PvpHubTest {
protected:
    void GoHome() {
        menus::SkipMenuTutorials();
        GotoMenus(MenusScreen::Home);
        // A failed ASSERT here leaves only this helper, so the test that called it still runs on
        // to its own checks.
        ASSERT_TRUE(Game().RunUntil([&] { return bool(Game().Find("PvPSlot")); }, 20));
        Game().Seconds(2);
        // The card is the fourth of the row.
        Game().Drag("Cards/Scroll", Vector2(-500, 0));
        Game().Seconds(1.5);
    }

    void Shot(const std::string& name) {
        // Does nothing unless KARVEX_SHOTS names a folder, so an ordinary run writes no pictures.
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    std::string Text(std::string_view path) {
        const Ref<SceneObject> node = Game().Find(path);
        // The marker keeps a part that is absent or inactive apart from a label that is shown but
        // empty.
        return node && node->ActiveInHierarchy() ? node->GetComponent<Label>()->Text() : std::string("<hidden>");
    }

    static bool Shown(drive::Driver& game, std::string_view path) {
        const Ref<SceneObject> node = game.Find(path);
        return node && node->ActiveInHierarchy();
    }
};

TEST_F(PvpSlot, ALockedCardNamesTheSpecOpsMissionAndOnlyShakesItsLock) {
    Boot(Veteran);
    ASSERT_FALSE(App::PvpManager().CanShow()) << "the arena opens after spec-ops missions";
    GoHome();
    ASSERT_TRUE(Game().RunUntil([&] { return Shown(Game(), "PvPSlot/Art/Lock"); }, 15));
    const std::string requirement = Text("PvPSlot/Info/Requirement");
    const std::string specOps = std::to_string(App::PvpManager().UnlockSpecOps());
    // Only the number is looked for, so the wording around it may change freely.
    EXPECT_NE(requirement.find(specOps), std::string::npos) << requirement;
    EXPECT_EQ(Text("PvPSlot/Info/Trophies/Count"), "<hidden>");
    // The visit itself has to record that the lock was seen, since a later visit decides by this
    // whether to play the unlock.
    EXPECT_EQ(home::LockedAnimState::Get("pvp-slot"), home::LockedAnimState::SeenLocked);
    Shot("pvp_slot_locked.png");
    Game().Tap("PvPSlot");
    Game().Seconds(0.8);
    EXPECT_FALSE(ReachesScreen(MenusScreen::PvpArena)) << "a locked card opens nothing";
}

TEST_F(PvpSlot, AnUnlockedCardShowsTheTrophiesAndOpensTheArena) {
    Boot({.primaryMissions = 5, .specOpsMissions = 3});
    ASSERT_TRUE(App::PvpManager().CanShow());
    SetTrophies(1250);
    // The league data again, as after a match.
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    // Waited for before the home screen opens, so that the card finds the new trophies already
    // fetched.
    ASSERT_TRUE(
        Game().RunUntil([] { return Service().GetHubDataFetcherOrchestratorStatusReporter().IsDataFetched(); }, 30));
    GoHome();
    ASSERT_TRUE(Game().RunUntil([&] { return Shown(Game(), "PvPSlot/Info/Trophies/Count"); }, 20));
    // 1250 is shown with a thousands separator, so the comparison covers the formatting too.
    EXPECT_EQ(Text("PvPSlot/Info/Trophies/Count"), "1,250");
    EXPECT_FALSE(Shown(Game(), "PvPSlot/Art/Lock"));
    // Never seen locked: no unlock animation is due, now or later.
    EXPECT_EQ(home::LockedAnimState::Get("pvp-slot"), home::LockedAnimState::UnlockShown);
    Shot("pvp_slot.png");
    Game().Tap("PvPSlot");
    EXPECT_TRUE(ReachesScreen(MenusScreen::PvpArena));
}

TEST_F(PvpSlot, ACardThatGoesOfflineWhileItUnlocksStaysOfflineUntilTheNextConnection) {
    Boot({.primaryMissions = 5, .specOpsMissions = 3});
    ASSERT_TRUE(App::PvpManager().CanShow());
    // Seen locked before: this visit plays its unlock.
    home::LockedAnimState::Set("pvp-slot", home::LockedAnimState::SeenLocked);
    // GoHome() is not used here: its fixed pauses, 2 s and then 1.5 s, could let the unlock run
    // out before the test cuts the connection.
    menus::SkipMenuTutorials();
    GotoMenus(MenusScreen::Home);
    const auto unlocking = [] {
        // Looked up afresh at each call, because no view exists until the home screen is up; a
        // missing view counts as not unlocking.
        const Ref<home::NewHomeScreenView> view = FindObjectOfType<home::NewHomeScreenView>();
        return view && view->IsUnlocking();
    };
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Find("PvPSlot") && unlocking(); }, 30));
    // The wait above returned while the unlock was running, so the connection drops in the middle
    // of it.
    App::MetagameStatus().Disconnected();
    ASSERT_TRUE(Game().RunUntil([&] { return !unlocking(); }, 15));
    // One more second gives anything that the ended unlock still does the time to show up over the
    // offline card.
    Game().Seconds(1);
    EXPECT_EQ(Text("PvPSlot/Info/Trophies/Count"), "<hidden>") << "trophies over the offline card";
    EXPECT_TRUE(Shown(Game(), "PvPSlot/Art/Offline"));
    App::MetagameStatus().Connected();
    // Any visible text will do: what matters is that the count returns without the home screen
    // being opened again.
    EXPECT_TRUE(Game().RunUntil([&] { return Text("PvPSlot/Info/Trophies/Count") != "<hidden>"; }, 20));
}

}  // namespace
}  // namespace karvex::pvp
