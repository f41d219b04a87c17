/*
 * Listens to one running Halloween match through two hubs at once. Both hubs feed their own tally
 * of timer ticks, placed zombies and damage, so comparing the tallies shows whether an event was
 * lost or relayed twice. Disposing one hub must then silence that hub alone.
 */
#include <vector>

#include "game/app/services/service_provider.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/halloween/match/hub.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/zombie.h"
#include "game/liveevents/service/live_events_service.h"
#include "halloween_match_test.h"

namespace karvex::liveevents::halloween {
namespace {

using menus::MenusScreen;

/// A Halloween match under way, heard through hubs of the test's own.
class MatchHub : public HalloweenMatchTest {
protected:
    void StartMatch() { StartHalloweenMatch(); }

    /// What one hub relays.
    struct Heard {
        int ticks = 0;
        std::vector<Zombie*> created;
        int damages = 0;

        // The handlers capture this, so a Heard must stay where it is once it listens: a copy or
        // move would leave them counting into the old object.
        void Listen(HalloweenLiveEventHub& hub, Tracked& owner) {
            hub.TimerUpdated.Subscribe(&owner, [this](const auto&) { ++ticks; });
            hub.ZombieCreated.Subscribe(&owner, [this](Zombie& zombie) { created.push_back(&zombie); });
            hub.ZombieTookDamage.Subscribe(&owner, [this](Zombie&, const Zombie::TookDamageInfo&) { ++damages; });
        }
    };
};

TEST_F(MatchHub, EachStartedHubRelaysTheMatchOnceAndADisposedOneNoMore) {
    StartMatch();
    Tracked owner;
    HalloweenLiveEventHub hud;
    HalloweenLiveEventHub end;
    Heard fromHud;
    Heard fromEnd;
    fromHud.Listen(hud, owner);
    fromEnd.Listen(end, owner);
    hud.Start();
    end.Start();
    ASSERT_TRUE(Game().RunUntil([&] { return !fromHud.created.empty(); }, 30));
    EXPECT_EQ(fromEnd.created, fromHud.created) << "each hub hears every zombie placed, once";
    EXPECT_GT(fromHud.ticks, 0);
    EXPECT_EQ(fromEnd.ticks, fromHud.ticks);

    // The match places zombies by itself, so the test hits the first one heard of; a single blow
    // must reach both tallies as exactly one event.
    Zombie& zombie = *fromHud.created.front();
    zombie.GetComponentInChildren<world::Person>()->TakeDamages(1, false, false);
    EXPECT_EQ(fromHud.damages, 1);
    EXPECT_EQ(fromEnd.damages, 1);

    hud.Dispose();
    // Taken after the disposal, so a tick sent before it cannot spoil the comparison.
    const int ticksBefore = fromHud.ticks;
    Game().Frames(3);
    EXPECT_EQ(fromHud.ticks, ticksBefore) << "a disposed hub hears the timer no more";
    EXPECT_GT(fromEnd.ticks, ticksBefore);
    end.Dispose();
}

}  // namespace
}  // namespace karvex::liveevents::halloween
