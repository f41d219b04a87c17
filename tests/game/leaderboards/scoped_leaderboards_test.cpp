/*
 * These tests drive the power and trophy leaderboard services from both ends. The first group runs
 * over a communication that holds each request until the test answers it by index, so order,
 * errors and late answers can be set exactly. The second group connects to a simulated backend and
 * checks the ranks that its world works out from scores, countries, clans and gear. In both, a
 * service hands out one orchestrator per leaderboard kind, a fetch asks the global, local and
 * squad scopes in that order, and the squad is asked only for a player in a clan. Name markup and
 * the trophies' remote switch are tested on their own.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/routes/power_score.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/app/app.h"
#include "game/clans/service/clans_interactor.h"
#include "game/leaderboards/power/power_leaderboards.h"
#include "game/leaderboards/scoped/name_markup.h"
#include "game/leaderboards/trophies/legendary_trophies_config.h"
#include "game/leaderboards/trophies/trophies_leaderboards.h"
#include "support/engine/engine_test.h"
#include "support/game/connection_fixture.h"
#include "support/game/game_test.h"
#include "support/game/held_communication.h"

namespace karvex::leaderboards {
namespace {

using power::LeaderboardKind;
using power::LeaderboardPlayers;
using power::LeaderboardScope;
using power::PowerLeaderboardDataFetcher;
using power::PowerLeaderboardEntry;
using power::PowerLeaderboardsDataFetcherOrchestrator;
using power::PowerLeaderboardsService;
using trophies::LegendaryTrophiesLeaderboardsService;

// A successful answer with one ranked row and the asker's own place, which lies outside the listed
// rows. The name is pasted into the JSON as it is, so it must not contain quotes or backslashes.
JsonValue Board(const std::string& name) {
    return JsonValue::Parse(R"({"code": "KVX-200", "leaderboard": {"players": [{"publicId": "P-1", "name": ")" + name +
                            R"(", "score": 1200, "position": 1}], "player": {"publicId": "P-9", "position": 40}}})");
}

const JsonValue Refused = JsonValue::Object({{"code", "KVX-500"}, {"msg", "down"}});

/// Everything an orchestrator said, in order.
struct Heard {
    // One string per event: "global:Ada" for a board whose first row is Ada, "global:none" for a
    // success without a board, "global failed" for a failed scope, and "all" or "failed" for the
    // whole.
    std::vector<std::string> events;

    // The handlers keep a pointer to this object, so it must stay in place for as long as the
    // orchestrator can raise events.
    template <class Orchestrator>
    void Watch(Orchestrator& orchestrator) {
        // Builds the success handler of one scope. The inner lambda copies the name because the
        // parameter is gone once this call returns. A board that is present needs at least one
        // player, since its first row is read.
        const auto named = [this](std::string name) {
            return [this, name](const auto& board) {
                events.push_back(name + (board ? ":" + board->players.at(0).name : ":none"));
            };
        };
        orchestrator.GlobalFetchSucceeded.Subscribe(named("global"));
        orchestrator.LocalFetchSucceeded.Subscribe(named("local"));
        orchestrator.SquadFetchSucceeded.Subscribe(named("squad"));
        orchestrator.GlobalFetchFailed.Subscribe([this] { events.push_back("global failed"); });
        orchestrator.LocalFetchFailed.Subscribe([this] { events.push_back("local failed"); });
        orchestrator.SquadFetchFailed.Subscribe([this] { events.push_back("squad failed"); });
        orchestrator.FetchSucceeded.Subscribe([this] { events.push_back("all"); });
        orchestrator.FetchFailed.Subscribe([this] { events.push_back("failed"); });
    }
};

/// The services over a server that the test answers, in a game whose clans service says which squad the player is in.
class PowerLeaderboards : public GameTest {
protected:
    void SetUp() override {
        CreateApp({.offline = true});
        // The service is optional so that it can be built here, after the app exists, and not
        // together with the fixture.
        service.emplace(server);
    }

    /// Joins that squad, or leaves any for an empty id.
    static void SetClan(const std::string& clanId) {
        App::ClansInteractor().ClanPlayer().SetClan({clanId.empty() ? "" : "Owls", clanId});
    }

    // Requests stay in the held list after they are answered, so indices run on across fetches:
    // after a first fetch of two, the next one starts at index 2. Being declared before the
    // service, the server is destroyed after it.
    metagame::HeldCommunication server;
    std::optional<PowerLeaderboardsService> service;
    Heard heard;
};

TEST_F(PowerLeaderboards, AsksEachScopeOfItsKindInTheQueue) {
    PowerLeaderboardsDataFetcherOrchestrator* orchestrator =
        service->GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind::CurrentLoadoutPower);
    ASSERT_NE(orchestrator, nullptr);
    // Getting an orchestrator sends nothing; only a fetch does.
    EXPECT_TRUE(server.held.empty());
    SetClan("clan-1");
    orchestrator->Fetch();
    ASSERT_EQ(server.held.size(), 3U);
    const char* scopes[] = {"global", "local", "squad"};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(server.held[i].route, "metagame.powerLeaderboardsHandler.getLeaderboard");
        EXPECT_FALSE(server.held[i].parallel);
        EXPECT_EQ(server.held[i].payload,
                  JsonValue::Object({{"leaderboardKind", "currentLoadoutPower"}, {"leaderboardScope", scopes[i]}}));
    }
}

TEST_F(PowerLeaderboards, ReportsEachScopeAndTheWholeOnceAllHaveAnswered) {
    auto& orchestrator = *service->GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind::BestGearPower);
    heard.Watch(orchestrator);
    SetClan("clan-1");
    orchestrator.Fetch();
    server.held[0].answer(Board("Ada"));
    server.held[1].answer(Board("Bo"));
    server.held[2].answer(Board("Cy"));
    // The whole is reported once, after the event of the scope that completed it.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"global:Ada", "local:Bo", "squad:Cy", "all"}));
    EXPECT_TRUE(orchestrator.IsDataFetched());
    EXPECT_EQ(orchestrator.GetError(), "");
    const auto& board = orchestrator.Fetcher(LeaderboardScope::Global).GetLeaderboard();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->players.at(0).score, 1200);
    ASSERT_TRUE(board->player.has_value());
    // The player's place comes from the answer's separate player entry, not from the rows, which
    // hold only position 1.
    EXPECT_EQ(board->player->position, 40);
}

TEST_F(PowerLeaderboards, WithoutAClanTheSquadIsNotAskedAndKeepsWhatItHad) {
    auto& orchestrator = *service->GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind::TotalCollectionPower);
    heard.Watch(orchestrator);
    orchestrator.Fetch();
    ASSERT_EQ(server.held.size(), 2U);
    server.held[0].answer(Board("Ada"));
    server.held[1].answer(Board("Bo"));
    // Both requests have been answered, yet "all" is missing because the squad has never had a
    // board.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"global:Ada", "local:Bo"}));
    EXPECT_FALSE(orchestrator.IsDataFetched());

    // Once the squad had answered while the player was in a clan, a later fetch without one completes the whole.
    SetClan("clan-1");
    orchestrator.Fetch();
    // The second fetch holds indices 2 to 4, so 4 is the squad. Its global and local requests are
    // left unanswered on purpose.
    server.held[4].answer(Board("Cy"));
    SetClan("");
    orchestrator.Fetch();
    // Two requests, then three with the clan, then two again without it.
    ASSERT_EQ(server.held.size(), 7U);
    heard.events.clear();
    server.held[5].answer(Board("Ada"));
    server.held[6].answer(Board("Bo"));
    // A fetch makes the scopes it asks pending again, so "all" waits for the new local answer as
    // well. The squad was not asked and still counts from the round before.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"global:Ada", "local:Bo", "all"}));
}

TEST_F(PowerLeaderboards, AFailedScopeNamesItselfAndKeepsItsLastBoard) {
    auto& orchestrator = *service->GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind::CurrentGearPower);
    heard.Watch(orchestrator);
    SetClan("clan-1");
    EXPECT_FALSE(orchestrator.Fetcher(LeaderboardScope::Global).Error().has_value());
    orchestrator.Fetch();
    server.held[0].answer(Board("Ada"));
    // Fetching again does not wait for the open local and squad requests of the first round. The
    // new requests take indices 3 to 5.
    orchestrator.Fetch();
    server.held[3].answer(Refused);
    server.held[4].answer(Board("Bo"));
    // An answer with any code but the success code is a failure, even without a message.
    server.held[5].answer(JsonValue::Object({{"code", "KVX-000"}}));
    // Codes are joined by line breaks in scope order, and the local scope that succeeded adds
    // none. This kind's codes start at 5 * 3 = 15, so global is 015 and squad 017.
    EXPECT_EQ(orchestrator.GetError(), "KVX-PWL-015\nKVX-PWL-017");
    EXPECT_EQ(orchestrator.Fetcher(LeaderboardScope::Global).GetLeaderboard()->players.at(0).name, "Ada");
    EXPECT_FALSE(orchestrator.IsDataFetched());
    // The overall failure is raised after each failed scope, not once at the end of the round.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"global:Ada", "global failed", "failed", "local:Bo",
                                                      "squad failed", "failed"}));
}

TEST_F(PowerLeaderboards, ASuccessWithoutABoardCarriesNone) {
    auto& orchestrator = *service->GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind::BestWeaponPower);
    heard.Watch(orchestrator);
    orchestrator.Fetch();
    server.held[0].answer(JsonValue::Object({{"code", "KVX-200"}}));
    EXPECT_EQ(heard.events, std::vector<std::string>{"global:none"});
    // The success code decides whether a scope counts as fetched; the missing board is no error.
    EXPECT_TRUE(orchestrator.Fetcher(LeaderboardScope::Global).IsDataFetched());
    EXPECT_EQ(orchestrator.Fetcher(LeaderboardScope::Global).GetError(), "");
}

// Each kind takes three consecutive numbers, one per scope: kind * 3 + scope. The squad of the
// kind numbered 8 gives 8 * 3 + 2 = 26. Reordering either enum would therefore change the codes.
// Trophies count from zero again under their own prefix.
TEST_F(PowerLeaderboards, ErrorCodesNumberKindAndScope) {
    struct Case {
        LeaderboardKind kind;
        LeaderboardScope scope;
        const char* code;
    };
    for (const Case& each : {Case{LeaderboardKind::TotalCollectionPower, LeaderboardScope::Global, "KVX-PWL-000"},
                             Case{LeaderboardKind::TotalCollectionPower, LeaderboardScope::Local, "KVX-PWL-001"},
                             Case{LeaderboardKind::WeaponsCollectionPower, LeaderboardScope::Global, "KVX-PWL-003"},
                             Case{LeaderboardKind::BestGearPower, LeaderboardScope::Squad, "KVX-PWL-026"}}) {
        EXPECT_EQ(power::PowerLeaderboardsErrorCodes::GetError(each.kind, each.scope), each.code);
    }
    EXPECT_EQ(trophies::LegendaryTrophiesLeaderboardsErrorCodes::GetError(trophies::LeaderboardKind::LegacyTrophies,
                                                                          trophies::LeaderboardScope::Squad),
              "KVX-TRL-002");
}

TEST_F(PowerLeaderboards, DisposingTheServiceLeavesNoLeaderboardAndAnswersReachNobody) {
    auto& orchestrator = *service->GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind::BestGearPower);
    heard.Watch(orchestrator);
    orchestrator.Fetch();
    // Both requests are still open here. The orchestrator reference must not be used from this
    // point on; only the recorded events are checked.
    service->Dispose();
    for (const LeaderboardKind kind : EnumValues<LeaderboardKind>())
        EXPECT_EQ(service->GetPowerLeaderboardsDataFetcherOrchestrator(kind), nullptr);
    server.held[0].answer(Board("Ada"));
    EXPECT_TRUE(heard.events.empty());
}

TEST_F(PowerLeaderboards, TrophiesAreInitialisedOnceAtTheFirstConnectionAndJoinTheirErrors) {
    // A separate server keeps the trophy requests apart from the fixture's, so the initialisation
    // is at index 0.
    metagame::HeldCommunication trophyServer;
    LegendaryTrophiesLeaderboardsService trophies(trophyServer);
    trophies.OnMetagameConnectOnce();
    ASSERT_EQ(trophyServer.held.size(), 1U);
    EXPECT_EQ(trophyServer.held[0].route, "metagame.trophyLeaderboardsHandler.initializeLeaderboard");
    EXPECT_EQ(trophyServer.held[0].payload, JsonValue::Object());
    // A refused initialisation does not keep the boards from being fetched afterwards.
    trophyServer.held[0].answer(Refused);

    auto& orchestrator =
        *trophies.GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(trophies::LeaderboardKind::LegacyTrophies);
    orchestrator.Fetch();
    // One initialisation plus global and local; without a clan there is no squad request.
    ASSERT_EQ(trophyServer.held.size(), 3U);
    EXPECT_EQ(trophyServer.held[2].payload,
              JsonValue::Object({{"leaderboardKind", "legacyTrophies"}, {"leaderboardScope", "local"}}));
    trophyServer.held[1].answer(Refused);
    trophyServer.held[2].answer(Refused);
    EXPECT_EQ(orchestrator.GetError(), "KVX-TRL-000\nKVX-TRL-001");
}

TEST_F(PowerLeaderboards, TheTrophiesStayOffUntilAReadableKeySwitchesThemOn) {
    using trophies::LegendaryTrophiesConfig;
    // A missing key and a value of the wrong type both read as off. The order matters too: the
    // last row follows an enabled one, which shows that the setting is read anew and can be
    // switched off again.
    const struct {
        const char* document;
        bool enabled;
    } cases[] = {{R"({})", false},
                 {R"({"LegendaryTrophies": "on"})", false},
                 {R"({"LegendaryTrophies": {"Enabled": true}})", true},
                 {R"({"LegendaryTrophies": {"Enabled": false}})", false}};
    for (const auto& each : cases) {
        remoteconfig::RemoteConfig::UpdateLocalConfig(each.document);
        EXPECT_EQ(LegendaryTrophiesConfig::Get().Enabled, each.enabled) << each.document;
    }
}

// Colours of six or eight hex digits, bold and italics become rich text. An alpha below 80 is
// raised to 80, so 00 and 7f both end as 80 and no name can be made invisible. A colour left open
// stays open. Other tags have their brackets replaced, so they show as text.
TEST(NameMarkup, KeepsTheToolkitsStylesAndShowsEveryOtherTagAsText) {
    // The expected "Big" is split from the escape before it because a hex escape takes in every
    // hex digit that follows, and B is one.
    const struct {
        const char* name;
        const char* shown;
    } cases[] = {
        {"Plain", "Plain"},
        {"[ff0000]Red[-] [b]Bold[/b] [i]it[/i]", "<color=#ff0000>Red</color> <b>Bold</b> <i>it</i>"},
        {"[ff000080]Half", "<color=#ff000080>Half"},
        {"[00000000]Ghost [ff00007f]Faint", "<color=#00000080>Ghost <color=#ff000080>Faint"},
        {"<size=90>Big</size>",
         "\xE2\x80\xB9size=90\xE2\x80\xBA"
         "Big\xE2\x80\xB9/size\xE2\x80\xBA"},
        {"[icon=gold]x", "\xEF\xBC\xBBicon=gold]x"},
        {"[zz0000] [unclosed", "\xEF\xBC\xBBzz0000] \xEF\xBC\xBBunclosed"},
    };
    for (const auto& each : cases) EXPECT_EQ(NameToRichText(each.name), each.shown) << each.name;
}

/// The leaderboards over a real connection to the stand-in's world.
class LeaderboardsOnTheStandIn : public metagame::ConnectionTest {
protected:
    // The script fills the world before the connection. The player's own entry is looked up only
    // after Connect, then given a name, a country shared with Anna and Carla, and a score between
    // Bruno's and Carla's.
    LeaderboardsOnTheStandIn() {
        server.RunScript(JsonValue::Parse(R"([
            {"addPlayer": {"name": "Anna", "countryCode": "DE", "scores": {"bestWeaponPower": 900, "arena": 700}}},
            {"addPlayer": {"name": "Bruno", "countryCode": "FR", "scores": {"bestWeaponPower": 800}}},
            {"addPlayer": {"name": "Carla", "countryCode": "DE", "scores": {"bestWeaponPower": 100}}},
            {"addClan": {"name": "Owls", "owner": "Anna", "members": ["Bruno"], "emblem": "Emblem4"}}
        ])"));
        Connect();
        server.WithWorld([&](backend::World& world) {
            backend::Player& me = world.players.at(player->UserIdWithDashes());
            me.info.countryCode = "DE";
            me.info.name = "Me";
            me.genericCurrencies.insert_or_assign("legacyTrophies", 5);
            world.rankings.SetScore(me.info.userId, "bestWeaponPower", 500);
        });
    }

    std::vector<std::string> Rows(const LeaderboardPlayers& board) {
        std::vector<std::string> rows;
        for (const PowerLeaderboardEntry& entry : board.players)
            rows.push_back(std::to_string(entry.position) + " " + entry.name + " " + std::to_string(entry.score));
        return rows;
    }
};

TEST_F(LeaderboardsOnTheStandIn, RanksTheWorldByKindInEachScope) {
    PowerLeaderboardsService service(*client);
    auto& orchestrator = *service.GetPowerLeaderboardsDataFetcherOrchestrator(LeaderboardKind::BestWeaponPower);
    orchestrator.Fetch();
    // Local is the last scope asked here, so once it has arrived the global board can be read too.
    ASSERT_TRUE(StepUntil([&] { return orchestrator.Fetcher(LeaderboardScope::Local).IsDataFetched(); }));
    const auto& global = *orchestrator.Fetcher(LeaderboardScope::Global).GetLeaderboard();
    EXPECT_EQ(Rows(global), (std::vector<std::string>{"1 Anna 900", "2 Bruno 800", "3 Me 500", "4 Carla 100"}));
    EXPECT_EQ(global.players[0].clanName, "Owls");
    EXPECT_EQ(global.players[0].clanEmblem, "Emblem4");
    ASSERT_TRUE(global.player.has_value());
    EXPECT_EQ(global.player->position, 3);
    const auto& local = *orchestrator.Fetcher(LeaderboardScope::Local).GetLeaderboard();
    // Places are counted within the scope: without Bruno, who is from another country, the player
    // moves from third to second.
    EXPECT_EQ(Rows(local), (std::vector<std::string>{"1 Anna 900", "2 Me 500", "3 Carla 100"}));

    // A refused scope fails alone.
    server.Script("metagame.powerLeaderboardsHandler.getLeaderboard", backend::Reply::Refuse("KVX-500").Times(1));
    orchestrator.Fetch();
    ASSERT_TRUE(StepUntil([&] { return orchestrator.Fetcher(LeaderboardScope::Local).IsDataFetched(); }));
    // The single refusal is used up by the global request, the first one sent, and local succeeds.
    // The code is 7 * 3 + 0 = 21.
    EXPECT_EQ(orchestrator.GetError(), "KVX-PWL-021");

    // The squad ranks the asker's clan.
    server.RunScript(JsonValue::Parse(R"([{"addClan": {"name": "Hawks", "owner": "Me", "members": ["Carla"]}}])"));
    // Without the game there is no clans service to ask the squad of, so the squad's own fetcher is started.
    PowerLeaderboardDataFetcher& squad = orchestrator.Fetcher(LeaderboardScope::Squad);
    squad.Fetch();
    ASSERT_TRUE(StepUntil([&] { return squad.IsDataFetched(); }));
    EXPECT_EQ(Rows(*squad.GetLeaderboard()), (std::vector<std::string>{"1 Me 500", "2 Carla 100"}));
}

TEST_F(LeaderboardsOnTheStandIn, TheBestLoadoutIsTheBestWeaponAndTheBestGearOfEachSlot) {
    // Two helmets (the better counts), a body armour, and a weapon; Anna's best gear lies between what the player
    // has before and after an upgrade.
    std::int64_t helmet = 0;
    std::int64_t armour = 0;
    std::int64_t upgradedArmour = 0;
    std::int64_t weapon = 0;
    server.WithWorld([&](backend::World& world) {
        backend::Player& me = world.players.at(player->UserIdWithDashes());
        // Emptied first, so that only the items granted below count towards the scores.
        me.weapons.clear();
        me.gears.clear();
        me.GrantGear("6ea20010");
        me.GrantGear("6ea2002b");
        me.GrantGear("6ea20011");
        me.GrantWeapon("Badger");
        // The expected values come from the backend's own score functions, so the test holds no
        // fixed numbers from the game data.
        helmet = backend::GearPowerScore(world, "6ea2002b", 0).value();
        armour = backend::GearPowerScore(world, "6ea20011", 0).value();
        upgradedArmour = backend::GearPowerScore(world, "6ea20011", 10).value();
        weapon = backend::WeaponPowerScore(world, "Badger", {}).value_or(0);
        // The two checks secure what the test builds on: the second helmet beats the first, and
        // the upgrade raises the armour's score.
        ASSERT_GT(backend::GearPowerScore(world, "6ea2002b", 0), backend::GearPowerScore(world, "6ea20010", 0));
        ASSERT_LT(armour, upgradedArmour);
        const std::string anna = world.players.SearchByName("Anna", 0, 1).at(0);
        // Halfway between the two armour scores: with 100 and 140, Anna gets the helmet plus 120.
        // The scores must differ by at least 2, as a gap of 1 would round down to a tie with the
        // player.
        world.rankings.SetScore(anna, "bestGearPower", helmet + (armour + upgradedArmour) / 2);
    });
    PowerLeaderboardsService service(*client);
    // Fetches the kind afresh at each call and returns the player's own global entry, or an empty
    // one if there is none. The wait uses EXPECT because ASSERT cannot be used in a function that
    // returns a value.
    const auto own = [&](LeaderboardKind kind) {
        auto& orchestrator = *service.GetPowerLeaderboardsDataFetcherOrchestrator(kind);
        orchestrator.Fetch();
        EXPECT_TRUE(StepUntil([&] { return orchestrator.Fetcher(LeaderboardScope::Local).IsDataFetched(); }));
        const auto& board = orchestrator.Fetcher(LeaderboardScope::Global).GetLeaderboard();
        return board && board->player ? *board->player : PowerLeaderboardEntry{};
    };
    EXPECT_EQ(own(LeaderboardKind::BestGearPower).score, helmet + armour);
    EXPECT_EQ(own(LeaderboardKind::BestGearPower).position, 2) << "below Anna";
    EXPECT_EQ(own(LeaderboardKind::BestLoadoutPower).score, weapon + helmet + armour);

    // An upgrade moves the player above Anna at the next ask.
    server.WithWorld([&](backend::World& world) {
        // Only the gear's level changes and no ranking score is set, so the new result has to come
        // from the inventory. In the numbers above, the player's 140 now passes Anna's 120.
        world.players.at(player->UserIdWithDashes()).FindGear("6ea20011")->upgradeLevel = 10;
    });
    const PowerLeaderboardEntry upgraded = own(LeaderboardKind::BestGearPower);
    EXPECT_EQ(upgraded.score, helmet + upgradedArmour);
    EXPECT_EQ(upgraded.position, 1);
}

TEST_F(LeaderboardsOnTheStandIn, TrophiesRankThePlayersCurrency) {
    LegendaryTrophiesLeaderboardsService service(*client);
    // Called before the fetch so that the initialisation request goes out first; the last check
    // looks for the mark it leaves on the player.
    service.OnMetagameConnectOnce();
    auto& orchestrator =
        *service.GetLegendaryTrophiesLeaderboardsDataFetcherOrchestrator(trophies::LeaderboardKind::LegacyTrophies);
    orchestrator.Fetch();
    ASSERT_TRUE(StepUntil([&] { return orchestrator.Fetcher(trophies::LeaderboardScope::Local).IsDataFetched(); }));
    const auto& global = *orchestrator.Fetcher(trophies::LeaderboardScope::Global).GetLeaderboard();
    ASSERT_TRUE(global.player.has_value());
    // The score is the currency amount given in the fixture's constructor; no trophy score was
    // ever set in the rankings.
    EXPECT_EQ(global.player->score, 5);
    EXPECT_EQ(global.player->name, "Me");
    server.WithWorld([&](backend::World& world) {
        EXPECT_EQ(world.players.at(player->UserIdWithDashes()).features["trophyLeaderboards"]["initialized"].AsInt(),
                  1);
    });
}

}  // namespace
}  // namespace karvex::leaderboards
