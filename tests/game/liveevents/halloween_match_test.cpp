#include <cstdlib>
#include <optional>
#include <vector>

#include "backend/backend.h"
#include "engine/device/preferences.h"
#include "engine/input/input.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "game/app/services/service_provider.h"
#include "game/economy/currency/currency_bundle_provider.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/gear_upgrade.h"
#include "game/liveevents/model/live_event_data.h"
#include "game/liveevents/screens/live_event_screen.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/liveevents/seasonal/halloween/match/finish.h"
#include "game/liveevents/seasonal/halloween/match/level_controller.h"
#include "game/liveevents/seasonal/halloween/match/player_status.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/metagame/records/energy_types.h"
#include "game/profile/profile.h"
#include "game/store/not_enough_currency_info.h"
#include "game/store/store.h"
#include "support/framework/logged_events.h"
#include "support/game/menus_test.h"
#include "support/game/seasonal_match_test.h"

namespace karvex::liveevents::halloween {
namespace {

using menus::MenusScreen;

constexpr const char* EventId = "halloween-night";
// A report is accepted only after a request to ConfigRoute has started a match, so the two routes
// work as a pair.
constexpr const char* ReportRoute = "metagame.halloweenLiveEventHandler.reportGameplayData";
constexpr const char* ConfigRoute = "metagame.halloweenLiveEventHandler.fetchGameplayConfigData";

/// A veteran on the Halloween event's screen once the event has begun.
class HalloweenMatch : public seasonal::SeasonalMatchTest {
protected:
    HalloweenMatch() : SeasonalMatchTest("halloween", EventId) {}

    /// The stand-in's matches last that many seconds rather than its rules' 75, for a test that plays on to a match's
    /// end only to see what the end shows.
    void ShortenTheMatches(int seconds) {
        // The timer object is replaced whole and then put back level by level: gameplay into the
        // rules, the rules into the world. Call this before Go is tapped, because the
        // configuration is requested then.
        Game().Server().WithWorld([&](backend::World& world) {
            JsonValue rules = world.Content("backend/halloween.json");
            JsonValue gameplay = rules["gameplay"];
            gameplay.Set("matchTimerConfig", JsonValue::Object({{"matchTimeSeconds", seconds}}));
            rules.Set("gameplay", gameplay);
            world.SetContent("backend/halloween.json", rules);
        });
    }

    /// Starts the match from the briefing and plays it until its end screen.
    void PlayToTheEnd() {
        Game().Wait("Briefing/Start", 60);
        // The listener has to be in place before Start is tapped. The level already exists while
        // the briefing is up, so it can be subscribed to here.
        HearTheFinish();
        Game().Tap("Briefing/Start");
        Game().Wait("Continue", 120);
    }

    /// Keeps what the match tells of its end, from the briefing on.
    void HearTheFinish() {
        const Ref<HalloweenLiveEventLevelController> level = HalloweenLiveEventLevelController::HalloweenInstance();
        // A failed ASSERT returns from this helper alone, not from the test that called it. The
        // tests that read the result therefore assert that finished holds a value first.
        ASSERT_TRUE(level);
        level->MatchFinish().MatchFinished.Subscribe(&finishListener, [this](const auto& info) { finished = info; });
    }

    // Empty until the match announces its end, so check it before reading through it.
    std::optional<HalloweenLiveEventMatchFinish::MatchFinishedInfo> finished;
    // Declared after finished, so it is destroyed before the value that the callback writes to.
    Tracked finishListener;
};

// Talks to the server directly and never taps Go, which lets it send a report before any match has
// been started, an order the screens would not produce.
TEST_F(HalloweenMatch, TheStandInTakesAReportOnlyForAStartedMatchAndOnlyOnce) {
    OpenEvent();
    std::string user;
    // The id is copied out of the callback because the requests below are made outside it. It
    // takes the first player, so the world must already hold one, which is why the event is opened
    // first.
    Game().Server().WithWorld([&](backend::World& world) { user = world.players.begin()->first; });
    // A streak of -1 is also what HeadshotStreakCounter gives as its current tier before the first
    // threshold is reached.
    const JsonValue kill = JsonValue::Object({{"targetType", "normalZombie"}, {"headshotKillStreak", -1}});
    const JsonValue report = JsonValue::Object(
        {{"eventId", EventId},
         {"reportData",
          JsonValue::Object(
              {{"damageTaken", 3}, {"hasDied", false}, {"weaponId", "rifle"}, {"kills", JsonValue::Array({kill})}})}});
    const auto answerCode = [&](const char* route, const JsonValue& body) {
        return Game().Server().ActAs(user, route, body)["code"].AsString();
    };
    EXPECT_EQ(answerCode(ReportRoute, report), "KVX-409") << "no match was started";
    EXPECT_EQ(ServerProgress(), 0);
    // Asking for the configuration is what starts a match on the server; nothing else happens
    // between the refused report and the accepted one.
    EXPECT_EQ(answerCode(ConfigRoute, JsonValue::Object({{"eventId", EventId}})), "KVX-200");
    EXPECT_EQ(answerCode(ReportRoute, report), "KVX-200");
    // Kept so that the repeated report can be shown to add nothing: both the progress and the
    // match count must stay as the first report left them.
    const std::int64_t progress = ServerProgress();
    EXPECT_GT(progress, 0);
    EXPECT_EQ(ServerState()["matchCount"].AsInt(), 1);
    EXPECT_EQ(answerCode(ReportRoute, report), "KVX-409") << "the same match reported again";
    EXPECT_EQ(ServerProgress(), progress);
    EXPECT_EQ(ServerState()["matchCount"].AsInt(), 1);
}

// Follows one match from the press of Go to the return to the event's screen, checking at each
// stage that the energy, the requests and the log entry occur once.
TEST_F(HalloweenMatch, GoSpendsTheEnergyOnceAndTheMatchIsReportedAndCountedByTheServer) {
    OpenEvent();
    ShortenTheMatches(5);
    // Read before Go, as the baseline for everything below. Starting from 5, the bars must read
    // "4/5", and the client's and the server's counts must both be 4.
    const int energy = Energy();
    ASSERT_GT(energy, 0);
    const std::string highScoreKey = std::string("HalloweenLiveEventProxyHandler::") + EventId + "::HighScore";
    // A score left in the preferences by an earlier run could hide a missing write or outrank this
    // match's total, so the key starts out absent.
    Preferences::DeleteKey(highScoreKey);
    Game().Tap("Go");
    // The briefing's and the end screen's top bars show the energy that the match spends, not the campaign's.
    const std::string spent = std::to_string(energy - 1) + "/5";
    Game().Wait("Briefing/Start", 60);
    // The press is counted once, for the event whose match it starts.
    const std::vector<JsonValue> clicks = analytics::LoggedEvents("LiveEventsClickStartMission");
    ASSERT_EQ(clicks.size(), 1U);
    EXPECT_EQ(clicks.front()["parameters"]["eventId"].AsString(), EventId);
    EXPECT_EQ(metagame::EnergyTypes::CurrentEnergyType(), "halloween");
    EXPECT_EQ(Game().TextOf("Energy/Value"), spent);
    // The briefing is already up, so the helper's first wait is met at once and it goes on to
    // subscribe and start.
    PlayToTheEnd();
    EXPECT_EQ(metagame::EnergyTypes::CurrentEnergyType(), "halloween");
    EXPECT_EQ(Game().TextOf("Energy/Value"), spent);
    EXPECT_EQ(Energy(), energy - 1);
    EXPECT_EQ(ServerEnergy(), energy - 1) << "the server spends its own copy, so that a relaunch keeps it spent";
    EXPECT_EQ(Game().Server().Requests(ConfigRoute).size(), 1U);
    // The end screen can be up before the report has gone out, so the request is waited for. This
    // has to be an ASSERT, since front() on an empty list would be undefined.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(ReportRoute).size() == 1; }, 10));
    const JsonValue report = Game().Server().Requests(ReportRoute).front().body;
    EXPECT_EQ(report["eventId"].AsString(), EventId);
    EXPECT_TRUE(report["reportData"]["kills"].IsArray());
    EXPECT_TRUE(report["reportData"].Contains("damageTaken"));
    EXPECT_EQ(ServerState()["matchCount"].AsInt(), 1);
    EXPECT_TRUE(Game().ShowsText("Total"));
    // The answered match's total is the event's first high score.
    const std::string total = Game().TextOf("Total/Score");
    // The high score is stored once the server has answered, later than the total appears, hence
    // the wait. Both sides are compared as text because the total is read from a label.
    EXPECT_TRUE(Game().RunUntil([&] { return std::to_string(Preferences::GetInt(highScoreKey)) == total; }, 10))
        << total;
    // The client's figures end the loading at once: the buttons and their texts are back.
    for (const char* name : {"Gear", "Arsenal", "Continue"}) {
        // The label and the button are checked separately, since either could stay disabled
        // without the other.
        const Ref<SceneObject> text = Game().Find(std::string(name) + "/Label");
        ASSERT_TRUE(text) << name;
        EXPECT_TRUE(text->GetComponent<Label>()->Enabled()) << name;
        EXPECT_TRUE(Game().Find(name)->GetComponent<Button>()->Enabled()) << name;
    }
    Game().Screenshot("/tmp/halloween_end_test.png");

    // Continue leads back to the event's screen, where Go can be tapped for another match.
    Game().Tap("Continue");
    Game().Wait("Go", 60);
    EXPECT_TRUE(Game().ShowsText("Halloween night"));
}

/// A prize card of the end screen shows an item's own picture once its bundle is there, and a currency's picture by
/// its name; a fixed icon is only for gold, gems and tokens.
TEST_F(HalloweenMatch, ThePrizeCardsShowTheItemsAndTheCurrencysOwnPictures) {
    OpenEvent();
    ShortenTheMatches(5);
    Game().Tap("Go");
    PlayToTheEnd();
    const Ref<HalloweenLiveEventMatchFinishPopup> popup = FindObjectOfType<HalloweenLiveEventMatchFinishPopup>();
    ASSERT_TRUE(popup);
    const auto cards = popup->PrizeCards();
    // The cards are filled by index from 0 to 2 below, so fewer than three would read past the
    // end.
    ASSERT_GE(cards.size(), 3U);
    // Gives null when the area is missing or hidden, so a null result means that this kind of
    // prize is not shown. Where the area has no "Picture" child, the image on the area itself is
    // used.
    const auto picture = [](const Ref<HalloweenLiveEventPrizeCardView>& card, const char* area) -> Ref<Image> {
        const Ref<Transform> found = card->GetTransform().Find(area);
        if (!found || !found->GetSceneObject().ActiveInHierarchy()) return nullptr;
        const Ref<Transform> image = found->Find("Picture");
        return (image ? image : found)->GetSceneObject().GetComponent<Image>();
    };
    // The prizes are set by hand over whatever the match awarded, so the outcome of the match does
    // not matter here.
    cards[0]->SetWeaponPrize("Wren", "Wren");
    cards[1]->SetGearPrize("6ea20029", "Crow mask");
    cards[2]->SetCurrencyPrize("HardCurrency", "Gems");
    // Item pictures arrive some time after the prize is set. Having the Image is not enough: the
    // wait ends only when both images have a texture.
    ASSERT_TRUE(Game().RunUntil(
        [&] {
            const Ref<Image> weapon = picture(cards[0], "Weapon");
            const Ref<Image> gear = picture(cards[1], "Gear");
            return weapon && weapon->GetTexture() && gear && gear->GetTexture();
        },
        20))
        << "the weapon's and the gear's pictures come from their bundles";
    const Ref<Image> currency = picture(cards[2], "Currency");
    ASSERT_TRUE(currency);
    // The currency's picture must be the very sprite that the provider gives for the same name, so
    // no fixed icon can pass.
    EXPECT_EQ(currency->GetSprite(), economy::CurrencyBundleProvider().GetThumbnailSprite("HardCurrency"));
    // Every area in this list must be hidden on the weapon's card; "Weapon" itself is left out
    // because it is the one that shows.
    for (const char* other : {"Gear", "Gold", "Gems", "Tokens", "Currency", "Bullets"})
        EXPECT_FALSE(picture(cards[0], other)) << other << " beside the weapon";
    Game().Frames(2);
    Game().Screenshot("/tmp/halloween_prize_pictures.png");

    // The same card is reused on purpose: setting a new prize has to hide the area of the previous
    // one as well as show its own.
    cards[0]->SetGoldPrize("1000");
    EXPECT_FALSE(picture(cards[0], "Weapon")) << "gold after a weapon hides the weapon's picture";
    EXPECT_TRUE(picture(cards[0], "Gold"));
}

// Makes the outcome certain by taking away the zombies' damage, so that only the timer can end the
// match.
TEST_F(HalloweenMatch, SurvivingUntilTheTimerRunsOutWinsAndRaisesTheStreak) {
    OpenEvent();
    ShortenTheMatches(5);
    // Zombies that strike for nothing: the player lives to the end.
    JsonValue document;
    // Read after ShortenTheMatches, so this copy already holds the five-second timer and carries
    // it along when it is written back below.
    Game().Server().WithWorld(
        [&](backend::World& world) { document = world.Content("backend/halloween.json")["gameplay"]; });
    JsonValue zombies = document["zombieConfig"];
    for (const JsonMember& zombie : zombies.Members()) {
        JsonValue harmless = zombie.value;
        // Only the damage changes; each kind keeps its other members, which the client needs to
        // accept the configuration.
        harmless.Set("damage", 0);
        zombies.Set(zombie.key, harmless);
    }
    document.Set("zombieConfig", zombies);
    // Served by the stand-in's own handler, which counts the match as started and so takes its report.
    Game().Server().WithWorld([&](backend::World& world) {
        // The rules are read again and only their gameplay is replaced, so everything else in them
        // stays as it was.
        JsonValue rules = world.Content("backend/halloween.json");
        rules.Set("gameplay", document);
        world.SetContent("backend/halloween.json", rules);
    });
    Game().Tap("Go");
    PlayToTheEnd();
    ASSERT_TRUE(finished);
    EXPECT_TRUE(finished->HasWon);
    EXPECT_FALSE(finished->HasLost());
    EXPECT_TRUE(Game().ShowsText("You survived the night"));
    // Keeping a streak is offered after a loss, so a win must not show the button.
    EXPECT_FALSE(Game().Find("Keep"));
    // The streak is raised by the server when it takes the report, which can come after the end
    // screen is up.
    ASSERT_TRUE(Game().RunUntil([&] { return ServerState()["winStreak"].AsInt() == 1; }, 10));
    Game().Screenshot("/tmp/halloween_won_test.png");
}

// Changes the levels of worn items directly and watches the two sums move; no match is played.
TEST_F(HalloweenMatch, TheGearsUpgradeCountsFollowTheWornItemsAndLeaveDefaultGearOutOfTheMost) {
    OpenEvent();
    // Left at its defaults throughout: the counts come from the gear worn at the moment of the
    // call, so they change although this object does not.
    const LiveEventData data;
    gear::GearManager& gears = App::GearManager();
    // The veteran puts on an item of his own, of a slot that has a rating, in place of what he wore there.
    Ref<gear::GearData> rated;
    for (const Ref<gear::GearData>& item : gears.AllGearList()) {
        if (item && !item->IsDefault() && gear::HasRating(item->Slot())) {
            rated = item;
            break;
        }
    }
    ASSERT_TRUE(rated);
    // Only an item that is not yet owned is added, before it is put on.
    if (!rated->IsOwned()) gears.AddOwnedGear(*rated);
    gears.EquipGear(rated);
    ASSERT_TRUE(gears.IsEquipped(*rated));
    // And a default item on another rated slot.
    Ref<gear::GearData> plain;
    for (const Ref<gear::GearData>& item : gears.AllGearList()) {
        // The slot must differ from the first item's, or putting this one on would take the first
        // one off.
        if (item && item->IsDefault() && gear::HasRating(item->Slot()) && item->Slot() != rated->Slot()) {
            plain = item;
            break;
        }
    }
    ASSERT_TRUE(plain);
    if (!plain->IsOwned()) gears.AddOwnedGear(*plain);
    gears.EquipGear(plain);
    ASSERT_TRUE(gears.IsEquipped(*plain));
    // Both baselines are taken after the two items are on, so any later difference comes from the
    // level changes alone.
    const int current = data.GetGearCurrentUpgradesCount();
    const int most = data.GetGearTotalUpgradesCount();
    gear::GearUpgrade& upgrade = rated->Upgrade();
    // The steps differ, 1 for the current level and 2 for the maximum, so that a mix-up of the two
    // sums would show.
    upgrade.SetCurrentLevel(upgrade.CurrentLevel() + 1);
    upgrade.SetMaxLevel(upgrade.MaxLevel() + 2);
    EXPECT_EQ(data.GetGearCurrentUpgradesCount(), current + 1);
    EXPECT_EQ(data.GetGearTotalUpgradesCount(), most + 2);
    // A default item's levels count toward the current levels, never toward the most there could be.
    plain->Upgrade().SetCurrentLevel(plain->Upgrade().CurrentLevel() + 1);
    plain->Upgrade().SetMaxLevel(plain->Upgrade().MaxLevel() + 3);
    // One level from each item makes 2 above the baseline, while the default item's 3 extra
    // maximum levels leave the most at the 2 already added.
    EXPECT_EQ(data.GetGearCurrentUpgradesCount(), current + 2);
    EXPECT_EQ(data.GetGearTotalUpgradesCount(), most + 2);
}

// The configuration is checked before the energy is spent, so a refused one costs the player
// nothing and leaves no level behind.
TEST_F(HalloweenMatch, AConfigurationThatLacksAnObjectIsRefusedBeforeAnyEnergyIsSpent) {
    OpenEvent();
    const int energy = Energy();
    // The reply carries an empty timer object and none of the others, such as the player's status
    // or the zombies.
    Game().Server().Script(ConfigRoute,
                           backend::Reply::Answer(JsonValue::Parse(R"({"data": {"matchTimerConfig": {}}})")));
    Game().Tap("Go");
    // Nothing is expected to change, so there is no condition to wait for; the pause gives a wrong
    // spend or a wrongly started match time to appear.
    Game().Seconds(3);
    EXPECT_EQ(Energy(), energy);
    EXPECT_TRUE(Game().ShowsText("KVXC-LVEVT-005"));
    EXPECT_FALSE(HalloweenLiveEventLevelController::HalloweenInstance());
}

/// The live events are being fetched again as the match is asked for, at a moment when the event is not listed; the
/// stand-in still grants the match, but there is no event left to play: the energy stays and the popup says why
/// instead of staying up.
TEST_F(HalloweenMatch, AnEventThatLeftTheListWhileItsMatchWasAskedForCostsNoEnergy) {
    OpenEvent();
    const int energy = Energy();
    JsonValue rules;
    Game().Server().WithWorld([&](backend::World& world) {
        // The full list is kept aside so that it can be put back once the client has received the
        // shortened one.
        rules = world.Content("backend/live_events.json");
        JsonValue without = rules;
        JsonValue events = JsonValue::Array();
        for (const JsonValue& event : rules["events"].Items()) {
            if (event["id"].AsString() != EventId) events.Append(event);
        }
        without.Set("events", events);
        world.SetContent("backend/live_events.json", without);
    });
    constexpr const char* EventsRoute = "metagame.liveEventsHandler.fetchEvents";
    // Both answers are held back so that the two requests overlap. Times(1) limits each delay to
    // one reply, leaving later requests at their usual pace.
    Game().Server().Script(EventsRoute, backend::Reply::Delay(2).Times(1));
    Game().Server().Script(ConfigRoute, backend::Reply::Delay(2).Times(1));
    // Earlier fetches are already recorded, so the new one is recognised by the count rising above
    // this number.
    const std::size_t fetches = Game().Server().Requests(EventsRoute).size();
    LiveEventsService& service = App::ServicesProvider().GetLiveEventsService();
    service.Refetch();
    // Go must not be tapped until the fetch is on its way; otherwise the match could be asked for
    // with no refresh under way.
    ASSERT_TRUE(Game().RunUntil([&] { return Game().Server().Requests(EventsRoute).size() > fetches; }, 5));
    Game().Tap("Go");
    // The list itself may be null while it is being fetched, so it is tested before the event is
    // looked up in it.
    ASSERT_TRUE(Game().RunUntil([&] { return service.LiveEvents() && !service.LiveEvents()->GetEvent(EventId); }, 10));
    // From here on only the client's list lacks the event, which makes the client's own check the
    // one being tested.
    Game().Server().WithWorld([&](backend::World& world) { world.SetContent("backend/live_events.json", rules); });
    Game().Seconds(8);
    // Shows that the match really was asked for, so the energy was saved after the request and not
    // because Go did nothing.
    EXPECT_FALSE(Game().Server().Requests(ConfigRoute).empty());
    EXPECT_EQ(Energy(), energy);
    // A different code from the one for an incomplete configuration, which ends in 005.
    EXPECT_TRUE(Game().ShowsText("KVXC-LVEVT-006"));
    EXPECT_FALSE(HalloweenLiveEventLevelController::HalloweenInstance());
}

// The end screen's figures are the client's own, so a refused report adds an error but does not
// take them away, and the server counts no match.
TEST_F(HalloweenMatch, AFailedReportShowsItsErrorAndKeepsTheFiguresShown) {
    OpenEvent();
    ShortenTheMatches(5);
    Game().Server().Script(ReportRoute, backend::Reply::Refuse("KVX-500"));
    Game().Tap("Go");
    PlayToTheEnd();
    ASSERT_TRUE(Game().RunUntil([&] { return Game().ShowsText("KVX-500"); }, 10));
    EXPECT_TRUE(Game().ShowsText("Total"));
    EXPECT_TRUE(Game().ShowsText("Zombies"));
    EXPECT_EQ(ServerState()["matchCount"].AsInt(), 0);
}

// Follows the streak on the server: a loss moves it from winStreak to lostStreak, and paying moves
// it back.
TEST_F(HalloweenMatch, ALostStreakIsOfferedForItsGemsAndKeptOnceTheServerHasTakenThem) {
    // The player comes with a streak of two wins, and loses the match: the test key takes 20 health at once.
    OpenEvent(2);
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    HearTheFinish();
    Game().Tap("Briefing/Start");
    // Gives the match time to begin before the key is pressed.
    Game().Seconds(2);
    Game().PressKey(Key::I);
    Game().Wait("Keep", 30);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(finished->HasLost()) << "the player's death ends the match";
    EXPECT_TRUE(Game().ShowsText("You lost"));
    EXPECT_TRUE(Game().ShowsText("Keep your win streak for the next match?"));
    EXPECT_TRUE(Game().ShowsText("to score more points in the next match"));
    // The streak of 2 is set aside, not dropped: lostStreak holds it while winStreak is already 0.
    EXPECT_EQ(ServerState()["lostStreak"].AsInt(), 2);
    EXPECT_EQ(ServerState()["winStreak"].AsInt(), 0);
    // The picture is taken only when the variable is set, as getenv gives null otherwise.
    if (const char* folder = std::getenv("KARVEX_SHOTS"))
        Game().Screenshot(std::string(folder) + "/halloween_keep_streak.png");
    // Read before the purchase, so that the price can be checked as a difference.
    const int gems = App::User().HardCurrency();

    Game().Tap("Keep");
    Game().Wait("Confirm", 10);
    Game().Tap("Confirm");
    // The server's streak is waited for first and the client's gems after it, since the client's
    // balance may follow a little later.
    ASSERT_TRUE(Game().RunUntil([&] { return ServerState()["winStreak"].AsInt() == 2; }, 10));
    EXPECT_TRUE(Game().RunUntil([&] { return App::User().HardCurrency() == gems - 5; }, 10));
    // The result is drawn again with the streak kept: its second bar of the first tier is lit.
    Game().Wait("Continue", 10);
    EXPECT_TRUE(Game().ShowsText("Tier 1"));
    EXPECT_EQ(ServerState()["lostStreak"].AsInt(), 0);
}

// Short of gems, keeping the streak hands its price as shown to the store's not-enough-currency offer, named as keeping
// a live event's streak; once the offer has bought the gems, the purchase goes on to its confirmation.
TEST_F(HalloweenMatch, AKeepWithTooFewGemsGoesToTheStoresShortfallAndOnOnceTheGemsAreBought) {
    OpenEvent(2);
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    Game().Tap("Briefing/Start");
    Game().Seconds(2);
    Game().PressKey(Key::I);
    Game().Wait("Keep", 30);
    // Emptied only once the offer is up, so the shortage is met when Keep is tapped.
    App::User().SetHardCurrency(0);
    const Tracked listener;
    std::vector<store::ShowNotEnoughCurrencyInfo> offers;
    App::Store().NotEnoughCurrency.Subscribe(
        &listener, [&](const store::ShowNotEnoughCurrencyInfo& info) { offers.push_back(info); });

    Game().Tap("Keep");
    ASSERT_TRUE(Game().RunUntil([&] { return !offers.empty(); }, 10));
    // One tap must raise one offer; the wait above would also be satisfied by several.
    ASSERT_EQ(offers.size(), 1U);
    EXPECT_EQ(offers[0].Currency, store::Currency::Hard);
    EXPECT_EQ(offers[0].AmountNeeded, 50) << "the streak's 5 gems, as shown";
    EXPECT_EQ(offers[0].Trigged, "LiveEventPayToKeepWinStreak");

    App::User().SetHardCurrency(100);
    // Checked before it is called, because this callback is what carries the purchase on.
    ASSERT_TRUE(offers[0].CurrencyBought);
    // The test plays the store's part: it has put the gems in the account and now reports them
    // bought. The confirmation must then appear without a second tap on Keep.
    offers[0].CurrencyBought();
    Game().Wait("Confirm", 10);
    EXPECT_EQ(ServerState()["winStreak"].AsInt(), 0) << "nothing is asked of the server before the confirmation";
}

// Plays to a real loss only to get the popup on screen, then fills it with its own values.
TEST_F(HalloweenMatch, TheKeepStreakOfferRunsOnlyItsLastAcceptHandlerAndARefusalOnlyClosesIt) {
    OpenEvent(2);
    Game().Tap("Go");
    Game().Wait("Briefing/Start", 60);
    Game().Tap("Briefing/Start");
    Game().Seconds(2);
    Game().PressKey(Key::I);
    const Ref<SceneObject> keep = Game().Wait("Keep", 30);
    Ref<LiveEventKeepStreakPopupView> popup;
    // The view sits on the button's object or on one above it, so the search climbs from parent to
    // parent and ends at the root if nothing is found.
    for (Transform* at = &keep->GetTransform(); at && !popup; at = at->Parent().Get()) {
        popup = at->GetSceneObject().GetComponent<LiveEventKeepStreakPopupView>();
    }
    ASSERT_TRUE(popup);

    int first = 0;
    int second = 0;
    popup->ShowKeepStreak({.LiveEventLocalizationString = "Halloween",
                           .WinStreakBars = 4,
                           .WinStreak = 1,
                           .Tier = 3,
                           .Price = 50,
                           .Multiplier = 1.25F,
                           .IsLastTier = true},
                          [&] { ++first; });
    // Shown again with the same values and another handler, so the only difference a tap can
    // reveal is which handler runs. If handlers piled up, first would become 1 as well.
    popup->ShowKeepStreak({.LiveEventLocalizationString = "Halloween",
                           .WinStreakBars = 4,
                           .WinStreak = 1,
                           .Tier = 3,
                           .Price = 50,
                           .Multiplier = 1.25F,
                           .IsLastTier = true},
                          [&] { ++second; });
    Game().Seconds(0.5);
    EXPECT_TRUE(Game().ShowsText("1.25x"));
    EXPECT_TRUE(Game().ShowsText("TIER 3"));
    EXPECT_TRUE(Game().ShowsText("Top tier reached")) << "the last tier shows its maxed-out line";
    EXPECT_FALSE(popup->GetTransform().Find("Frame/Body/Streak/Bars")->GetSceneObject().ActiveSelf())
        << "in place of the bars";
    Game().Tap("Keep");
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Accepting does not close the popup by itself, so Keep is still there for the refusal tested
    // next.
    EXPECT_TRUE(Game().Find("Keep")) << "the end screen closes it after its own check";

    Game().Tap("Lose");
    Game().ExpectGone("Keep", 5);
    EXPECT_EQ(second, 1) << "a refusal accepts nothing";
}

// Trailing zeros are dropped: 1.5 reads "1.5x" and not "1.50x", and 3 reads "3x" without a decimal
// point. Each value here is exact as a float, so no rounding comes into play.
TEST(KeepStreakOffer, TheMultiplierShowsUpToTwoDecimals) {
    const struct {
        float multiplier;
        const char* shown;
    } cases[] = {{1.25F, "1.25x"}, {3.0F, "3x"}, {1.5F, "1.5x"}, {2.0F, "2x"}};
    for (const auto& each : cases)
        EXPECT_EQ(LiveEventKeepStreakPopupView::FormatMultiplier(each.multiplier), each.shown);
}

}  // namespace
}  // namespace karvex::liveevents::halloween
