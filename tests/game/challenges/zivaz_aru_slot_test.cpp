/*
 * Drives the tournament's card in the home row through a booted game: what it shows while locked,
 * how it unlocks, and what a tap does. The tests share a fixture that boots with a given progress,
 * opens Home and scrolls to the card, then reads it through scene paths and its controller. Two
 * pieces of global state steer the cases: the config factory's override and the trusted clock.
 * Both must be set before the card acts on them and put back afterwards. The stored lock state
 * decides whether a build of the row plays the unlock.
 */
#include <cstdlib>

#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/time/trusted_clock.h"
#include "game/bundles/bundles.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/challenges/tournament/zivaz_aru_slot.h"
#include "game/home/home_screen.h"
#include "game/home/slots/base_slot_controller.h"
#include "game/home/slots/home_screen_slot_container.h"
#include "game/home/slots/slot_asset_loader.h"
#include "game/metagame/core/metagame_interfaces.h"
#include "support/game/menus_test.h"

namespace karvex::challenges {
namespace {

using menus::MenusScreen;

/// The clock the game was running on, moved on by a set span.
class SkewedClock final : public Tracked, public core::IAppDateTimeKarvex {
public:
    // The skew is added at each reading, so time keeps running at the base clock's pace. The base
    // is held by pointer and must outlive this object.
    SkewedClock(core::IAppDateTimeKarvex& base, TimeSpan skew) : _base(&base), _skew(skew) {}
    // This clock counts as validated from the start, so nothing here raises the signal.
    Signal<bool>& OnValidationChanged() override { return _never; }
    DateTime UtcNow() const override { return _base->UtcNow() + _skew; }
    bool Validated() const override { return true; }

private:
    core::IAppDateTimeKarvex* _base;
    TimeSpan _skew;
    Signal<bool> _never;
};

class ZivazAruSlot : public menus::MenusTest {
protected:
    // The override lives in a factory shared by the whole process; left in place, it would lock
    // the card or stop the week in the next test too.
    void TearDown() override { TournamentConfig::DefaultFactory().Override.reset(); }

    // A failed ASSERT in here returns from this helper only, and the calling test goes on.
    void BootToHome(Progress progress, bool locked = false) {
        Boot(progress);
        menus::SkipMenuTutorials();
        // The config is copied whole below, so it has to be enabled first: an earlier copy would
        // hold the tournament disabled for the rest of the test.
        ASSERT_TRUE(Game().RunUntil([] { return TournamentConfig::Get().Enabled; }, 20));
        if (locked) {
            // The stand-in opens the tournament to everyone; here it asks for the third city or the fifth spec op.
            TournamentConfig config = TournamentConfig::Get();
            config.UnlockRegion = 3;
            // Counted from zero: 4 reads as 5 on the card, while region 3 reads as 3. The locked
            // test looks for both digits.
            config.UnlockSpecOps = 4;
            TournamentConfig::DefaultFactory().Override = config;
        }
        GotoMenus(MenusScreen::Home);
        ASSERT_TRUE(Game().RunUntil([&] { return bool(Game().Find("ZivazAruSlot")); }, 20));
        Game().Seconds(2);
        // The card sits past the middle of the row.
        Game().Drag("Cards/Scroll", Vector2(-2600, 0));
        Game().Seconds(1.5);
    }

    // Without the environment variable this does nothing, so an ordinary run writes no pictures.
    void Shot(const std::string& name) {
        if (const char* folder = std::getenv("KARVEX_SHOTS")) Game().Screenshot(std::string(folder) + "/" + name);
    }

    // Searches the open screens anew on each call and gives null while Home or the card is absent.
    // The pointer is borrowed from the slot container, so ask again after the row is rebuilt.
    static ZivazAruSlotController* Card() {
        for (const auto& screen : Shell().AllOpenScreens()) {
            const auto home = std::dynamic_pointer_cast<home::NewHomeScreenViewController>(screen);
            if (!home) continue;
            for (const auto& slot : home->SlotContainer().SlotControllers()) {
                if (auto* card = dynamic_cast<ZivazAruSlotController*>(slot.get())) return card;
            }
        }
        return nullptr;
    }

    // A missing object and an inactive one both read as "<hidden>". The path of an active one must
    // lead to an object with a Label.
    std::string Text(std::string_view path) {
        const Ref<SceneObject> node = Game().Find(path);
        return node && node->ActiveInHierarchy() ? node->GetComponent<Label>()->Text() : std::string("<hidden>");
    }
};

TEST_F(ZivazAruSlot, ThePicturesBundleJoinsTheLoaderWhenTheCardIsPlaced) {
    BootToHome(Veteran);
    ASSERT_TRUE(Card());
    // The card's own bundles go to its loader as it is placed; it lists no further ones for a later presentation.
    EXPECT_TRUE(Card()->BundleDependencies().empty());
    const auto* loader = dynamic_cast<const home::CompositeBundleSlotAssetLoader*>(Card()->SlotAssetLoader());
    ASSERT_TRUE(loader);
    bool hasPictures = false;
    for (const bundles::IBundle* bundle : loader->Bundles()) hasPictures |= bundle->GetName() == "zaru-slot-images";
    EXPECT_TRUE(hasPictures);
}

TEST_F(ZivazAruSlot, ALockedCardNamesWhatUnlocksTheTournamentAndShakesItsLock) {
    BootToHome(Veteran, true);
    ASSERT_TRUE(Card());
    ASSERT_TRUE(Game().RunUntil([] { return bool(Card()->IsConnected()) && Card()->HasView(); }, 10));
    Game().Wait("ZivazAruSlot/Art/Lock", 10);
    EXPECT_FALSE(Card()->IsUnlocked());
    const std::string requirement = Text("ZivazAruSlot/Info/Requirement");
    EXPECT_NE(requirement.find('3'), std::string::npos) << requirement;
    EXPECT_NE(requirement.find('5'), std::string::npos) << requirement;
    EXPECT_EQ(Text("ZivazAruSlot/Info/Timer/Label"), "<hidden>");
    Shot("zaru_slot_locked.png");
    Tap("ZivazAruSlot");
    // The stack still being Home alone shows that the tap opened no screen.
    EXPECT_EQ(Stack(), "Home") << "a locked card only shakes its lock";
}

TEST_F(ZivazAruSlot, AnUnlockedCardCountsDownTheWeekAndOpensTheTournament) {
    BootToHome({.primaryMissions = 5, .specOpsMissions = 1});
    ASSERT_TRUE(Card());
    // The answer may take some frames, so CanShow is polled rather than read at once.
    App::TournamentManager().CheckTournamentStatus();
    ASSERT_TRUE(Game().RunUntil([] { return App::TournamentManager().CanShow(); }, 10));
    Game().Wait("ZivazAruSlot/Info/Timer/Label", 15);
    Game().Seconds(1.5);
    const std::string first = Text("ZivazAruSlot/Info/Timer/Label");
    EXPECT_NE(first.find("LEFT"), std::string::npos) << first;
    Shot("zaru_slot.png");
    Tap("ZivazAruSlot");
    Settle();
    EXPECT_TRUE(Stack().ends_with("Tournament")) << Stack();
}

TEST_F(ZivazAruSlot, ALockShownBeforeTheTournamentsSettingsHaveComeIsNotRememberedAsSeen) {
    // BootToHome is not used here, because it would open Home before the override and the stored
    // state below are in place.
    Boot(Veteran);
    menus::SkipMenuTutorials();
    ASSERT_TRUE(Game().RunUntil([] { return TournamentConfig::Get().Enabled; }, 20));
    // As before the server's tournament section has come: no length of a week yet, and so no answer for the player.
    TournamentConfig config = TournamentConfig::Get();
    const int duration = config.TournamentDuration;
    // With a length of zero to begin with, clearing it below would change nothing and the test
    // would prove nothing.
    ASSERT_GT(duration, 0);
    config.TournamentDuration = 0;
    config.UnlockRegion = 3;
    config.UnlockSpecOps = 4;
    TournamentConfig::DefaultFactory().Override = config;
    // The card has been seen already, unlocked; as for a player who never saw it.
    home::LockedAnimState::Set("zaru-slot", home::LockedAnimState::NeverStored);
    const auto lockShown = [&] {
        const Ref<SceneObject> lock = Game().Find("ZivazAruSlot/Art/Lock");
        return Card() && lock && lock->ActiveInHierarchy();
    };
    GotoMenus(MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil(lockShown, 20));
    EXPECT_EQ(home::LockedAnimState::Get("zaru-slot"), home::LockedAnimState::NeverStored);

    // Once the settings are in, a lock is the player's own, and the unlock that follows will be shown.
    config.TournamentDuration = duration;
    TournamentConfig::DefaultFactory().Override = config;
    // Going to Home again lets the card judge its lock under the restored length.
    GotoMenus(MenusScreen::Home);
    ASSERT_TRUE(Game().RunUntil(lockShown, 20));
    EXPECT_EQ(home::LockedAnimState::Get("zaru-slot"), home::LockedAnimState::SeenLocked);
}

TEST_F(ZivazAruSlot, AWeekThatEndsDuringTheUnlockReloadsTheCardWithoutUnlockingItAgain) {
    BootToHome({.primaryMissions = 5, .specOpsMissions = 1});
    App::TournamentManager().CheckTournamentStatus();
    ASSERT_TRUE(Game().RunUntil([] { return App::TournamentManager().CanShow(); }, 10));
    RestartHomeRow();
    // Seen locked before: the next build of the row plays its unlock.
    home::LockedAnimState::Set("zaru-slot", home::LockedAnimState::SeenLocked);
    const auto lockShown = [&] {
        const Ref<SceneObject> lock = Game().Find("ZivazAruSlot/Art/Lock");
        return Card() && lock && lock->ActiveInHierarchy();
    };
    // Leaving Home and coming back makes the row build again, now with the stored state set above.
    Open(MenusScreen::Missions);
    Back();
    ASSERT_TRUE(Game().RunUntil(lockShown, 20));

    // The week runs out while the padlock opens: the card learns it when its unlock ends, and reloads for the new week.
    const Ref<home::NewHomeScreenView> view = FindObjectOfType<home::NewHomeScreenView>();
    // If the unlock were already over, moving the clock would miss the moment under test.
    ASSERT_TRUE(view && view->IsUnlocking());
    core::IAppDateTimeKarvex& before = core::TrustedClock::Get();
    // With two days left, the clock would jump two days and five seconds, landing five seconds
    // into the new week.
    SkewedClock later(before, App::TournamentManager().TournamentTimeLeft() + TimeSpan::FromSeconds(5));
    core::TrustedClock::Set(&later);
    // Results are kept in locals and asserted only after the clock is put back: an ASSERT
    // returning earlier would leave the global clock pointing at the destroyed local.
    const bool finished = Game().RunUntil(
        [] { return home::LockedAnimState::Get("zaru-slot") == home::LockedAnimState::UnlockShown; }, 15);
    // Read in the very frame the unlock is recorded as shown, before the two seconds below could
    // let a second one run out unnoticed.
    const bool unlockingAgain = view->IsUnlocking();
    const bool lockAgain = lockShown();
    Game().Seconds(2);
    const std::string timer = Text("ZivazAruSlot/Info/Timer/Label");
    core::TrustedClock::Set(&before);
    ASSERT_TRUE(finished);
    EXPECT_FALSE(unlockingAgain) << "the reloaded card played its unlock a second time";
    EXPECT_FALSE(lockAgain);
    EXPECT_NE(timer.find("LEFT"), std::string::npos) << "the new week counts down: " << timer;
}

TEST_F(ZivazAruSlot, ACardThatGoesOfflineWhileItUnlocksStaysOfflineWithoutACountdown) {
    BootToHome({.primaryMissions = 5, .specOpsMissions = 1});
    App::TournamentManager().CheckTournamentStatus();
    ASSERT_TRUE(Game().RunUntil([] { return App::TournamentManager().CanShow(); }, 10));
    RestartHomeRow();
    home::LockedAnimState::Set("zaru-slot", home::LockedAnimState::SeenLocked);
    Open(MenusScreen::Missions);
    Back();
    const Ref<home::NewHomeScreenView> view = FindObjectOfType<home::NewHomeScreenView>();
    ASSERT_TRUE(Game().RunUntil([&] { return Card() && view && view->IsUnlocking(); }, 20));
    App::MetagameStatus().Disconnected();
    ASSERT_TRUE(Game().RunUntil([&] { return !view->IsUnlocking(); }, 15));
    // Gives a countdown started by the end of the unlock time to appear, so that its absence means
    // something.
    Game().Seconds(2);
    EXPECT_EQ(Text("ZivazAruSlot/Info/Timer/Label"), "<hidden>") << "a countdown over the offline card";
    EXPECT_TRUE(Game().Find("ZivazAruSlot/Art/Offline")->ActiveInHierarchy());
    App::MetagameStatus().Connected();
    // Once back online the countdown returns, which shows that the connection was what kept it
    // hidden.
    EXPECT_TRUE(Game().RunUntil([&] { return Text("ZivazAruSlot/Info/Timer/Label") != "<hidden>"; }, 15));
}

}  // namespace
}  // namespace karvex::challenges
