/*
 * Tests the backend's world: the SQLite store of players, records, rankings, clans, claims and
 * receipts, and the seeded population. Work on a stored world goes through Change, which commits
 * when its function returns and undoes everything when it throws. Reopening the world on the same
 * folder plays the part of a relaunch, so a test writes in one change, reopens and reads in
 * another. Time comes from a field of the fixture that tests move by hand.
 */
#include <sys/wait.h>
#include <unistd.h>

#include <fmt/core.h>
#include <limits>

#include "base/fields.h"
#include "base/files.h"
#include "support/engine/engine_test.h"

#include "backend/routes.h"
#include "backend/world.h"
#include "backend/world/population.h"

namespace karvex::backend {
namespace {

class WorldStore : public EngineTest {
protected:
    WorldStore() { Open(); }

    // Called again within a test, this is a relaunch: the old world is closed before the next one
    // opens the same folder. Population and seed matter only when the folder holds no world yet.
    void Open(int population = 0, std::uint64_t seed = 1) {
        world.reset();
        world.emplace(Options{.dataFolder = DataPath() / "backend",
                              .clock = [this] { return now; },
                              .population = population,
                              .seed = seed});
    }

    /// A player of the game's, with a score of each kind given.
    void Join(const std::string& userId, const std::string& country, std::vector<std::pair<std::string, int>> scores) {
        // The names follow from the id: user "b" is named "Nb" and has the public id "pb". Equal
        // scores rank by who came first, so the order of the calls matters to the ranking tests.
        world->Change([&](World& world) {
            Player player;
            player.info.name = "N" + userId;
            player.info.publicId = "p" + userId;
            player.info.countryCode = country;
            world.players.emplace(userId, player);
            for (const auto& [kind, score] : scores) world.rankings.SetScore(userId, kind, score);
        });
    }

    // Gives "rank:userId" for each row, such as "3:a", so one comparison checks ranks, players and
    // their order.
    std::vector<std::string> Names(const std::vector<RankedPlayer>& ranked) {
        std::vector<std::string> names;
        for (const RankedPlayer& player : ranked) names.push_back(std::to_string(player.rank) + ":" + player.userId);
        return names;
    }

    // The clock handed to the world reads this field on each call, so assigning it moves time for
    // a world that is already open.
    DateTime now = DateTime::FromUnixMilliseconds(1'800'000'000'000);
    // Optional so that a test can close the world, remove or share its files, and open it again.
    std::optional<World> world;
};

TEST_F(WorldStore, KeepsPlayersFeaturesAndRecordsAcrossARelaunch) {
    world->Change([](World& world) {
        Player& player = world.players.emplace("u1", Player()).first->second;
        player.info.gems = 7;
        player.GrantWeapon("Badger").upgrades["Scope"].level = 2;
        player.features["battlePass"] = JsonValue::Object({{"xp", 40}});
        player.features["gone"] = 1;
        world.records["accountTokens"]["a"] = "digest";
    });
    // A second change takes away a feature that is already stored, so the relaunch below also
    // shows that removals are written.
    world->Change([](World& world) {
        world.FindPlayer("u1")->features.erase("gone");
        world.FindPlayer("u1")->consumables["bullet"] = 3;
    });

    Open();
    world->Change([](World& world) {
        Player* player = world.FindPlayer("u1");
        ASSERT_TRUE(player);
        // The player was added without an id of his own; he gets it from the key he is stored
        // under.
        EXPECT_EQ(player->info.userId, "u1");
        EXPECT_EQ(player->info.gems, 7);
        EXPECT_EQ(player->FindWeapon("Badger")->upgrades["Scope"].level, 2);
        EXPECT_EQ(player->consumables["bullet"], 3);
        EXPECT_EQ(player->features["battlePass"]["xp"].AsInt(), 40);
        EXPECT_FALSE(player->features.contains("gone"));
        EXPECT_EQ(world.records["accountTokens"]["a"].AsString(), "digest");
        ASSERT_EQ(world.players.size(), 1U);
        EXPECT_EQ(world.players.begin()->first, "u1");
    });
}

/// Each change to one part of a player is written, and only the player's parts that changed; the player read back
/// after a relaunch is the whole of what the changes left, down to whether a number is whole. (The store reads the
/// features back by name.)
TEST_F(WorldStore, WritesEachChangeOfAPlayerAndReadsHimBackWhole) {
    // A copy kept in memory beside the stored player. It gets the same edits, so it says what the
    // store must give back after each one.
    Player expected;
    expected.info.name = "Ann";
    expected.info.countryCode = "DE";
    expected.GrantWeapon("Badger").upgrades["Scope"].level = 1;
    expected.GrantGear("Helmet");
    expected.energies["arena"].energy = 5;
    expected.features["pvp"] = JsonValue::Object({{"trophies", 100}, {"collected", JsonValue::Array()}});
    expected.features["wallet"] = JsonValue::Object({{"spent", 2}});
    world->Change([&](World& world) {
        world.players.emplace("u1", expected);
        world.players.emplace("u2", Player());
        world.rankings.SetScore("u1", "arena", 100);
    });
    // The stored player takes his id from his key, so the copy needs it too before the two are
    // compared.
    expected.info.userId = "u1";

    using Edit = void (*)(Player&);
    // The edits add up and their order matters: "feature gone" removes what "feature added" put
    // in, and "keys reordered" reuses the list that "feature nested" extended.
    const std::vector<std::pair<const char*, Edit>> edits{
        {"gold", [](Player& player) { player.info.gold += 50; }},
        {"country", [](Player& player) { player.info.countryCode = "FR"; }},
        {"weapon part", [](Player& player) { player.weapons[0].upgrades["Scope"].deliveryTimeUnix = 77; }},
        {"new weapon", [](Player& player) { player.GrantWeapon("Viper"); }},
        {"gear", [](Player& player) { player.gears[0].isEquipped = true; }},
        {"energy", [](Player& player) { player.energies["arena"].refills = 2; }},
        {"consumable", [](Player& player) { player.consumables["bullet"] = 4; }},
        {"boosts", [](Player& player) { player.temporaryBoosts.Append(JsonValue::Object({{"id", "xp"}})); }},
        {"feature nested",
         [](Player& player) {
             // The list is taken out, extended and set back, which changes "pvp" below its top
             // level and leaves its trophies alone.
             JsonValue collected = player.features["pvp"]["collected"];
             player.features["pvp"].Set("collected", collected.Append(3));
         }},
        {"feature whole to fraction", [](Player& player) { player.features["wallet"].Set("spent", JsonValue(2.0)); }},
        {"feature added", [](Player& player) { player.features["xmas"] = JsonValue::Array(); }},
        {"feature gone", [](Player& player) { player.features.erase("xmas"); }},
        {"keys reordered",
         [](Player& player) {
             // The values stay as they were, with "collected" at [3] and "trophies" at 100; only
             // the order of the keys changes.
             player.features["pvp"] =
                 JsonValue::Object({{"collected", player.features["pvp"]["collected"]}, {"trophies", 100}});
         }},
    };
    // Players are compared as JSON text because 2 and 2.0 read differently there, while a
    // comparison by value could take them for equal.
    const auto text = [](const Player& player) { return ToJson(player).Dump(); };
    for (const auto& [what, edit] : edits) {
        edit(expected);
        world->Change([&](World& world) {
            edit(world.players.at("u1"));
            // Looks at the second player without editing him. Being read in a change must not
            // alter what is stored of him.
            world.players.at("u2");
        });
        // Relaunches after every single edit, so a part that was not written fails under the name
        // of its own edit.
        Open();
        world->Change([&](World& world) {
            EXPECT_EQ(text(world.players.at("u1")), text(expected)) << what;
            // Apart from the id from his key, the second player must still equal a default one,
            // whatever was done to the first.
            EXPECT_EQ(text(world.players.at("u2")), text(Player{.info = {.userId = "u2"}})) << what;
        });
    }
    // Makes sure the copy really holds a fraction; otherwise the comparisons above would not have
    // tested that kind of number.
    EXPECT_EQ(expected.features["wallet"]["spent"].Dump(), "2.0");
    // The country moved the player's scores with it.
    world->Change([](World& world) {
        EXPECT_EQ(world.rankings.Top("arena", 5, Among::Country("FR")).size(), 1U);
        EXPECT_TRUE(world.rankings.Top("arena", 5, Among::Country("DE")).empty());
    });

    // What a change does after something wrote its players part of the way is written as well.
    world->Change([](World& world) {
        world.players.at("u1").info.gems = 3;
        EXPECT_EQ(world.players.size(), 2U);
        // Edits the same player again after the count. The relaunch must find the later 4, not the
        // 3 set before it.
        world.players.at("u1").info.gems = 4;
        world.players.at("u1").features["wallet"].Set("spent", 9);
    });
    Open();
    world->Change([](World& world) {
        EXPECT_EQ(world.players.at("u1").info.gems, 4);
        EXPECT_EQ(world.players.at("u1").features["wallet"]["spent"].AsInt(), 9);
    });
}

// Tries no section, one, two and all of them, and checks every name each time, so a section
// switched on by mistake fails as surely as one left off.
TEST(World, SwitchesOnTheDailyRewardSectionsItIsToldOfAndNoOthers) {
    const std::set<std::string> all(std::begin(DailyRewardSections), std::end(DailyRewardSections));
    for (const std::set<std::string>& switchedOn : {std::set<std::string>{}, std::set<std::string>{"battlePass"},
                                                    std::set<std::string>{"loginRewards", "achievements"}, all}) {
        // No data folder is given, so this test needs neither the fixture nor its files.
        const World world(Options{.switchedOn = switchedOn});
        for (const std::string& name : all) {
            EXPECT_EQ(world.backendConfig[name]["enabled"].AsBool(), switchedOn.contains(name)) << name;
        }
        EXPECT_EQ(world.backendConfig["loginRewards"]["offerTitle"].AsString(), "DailyDiamondsDelivery")
            << "the rest of the section stays as the content has it";
    }
    // Differs from "battlePass" in one capital only. Names must match exactly, and an unknown one
    // makes the constructor throw instead of being passed over.
    EXPECT_THAT([] { World(Options{.switchedOn = {"battlepass"}}); },
                testing::ThrowsMessage<Error>(testing::HasSubstr("no section \"battlepass\" to switch on")));
}

TEST_F(WorldStore, UndoesAChangeThatThrows) {
    Join("u1", "DE", {{"arena", 10}});
    world->Change([](World& world) { world.records["kept"]["x"] = 1; });
    // The function edits a player, adds another, sets a score, overwrites a record and adds a new
    // one before it throws, so each kind of data has something to undo. Change lets the exception
    // through to its caller.
    EXPECT_THROW(world->Change([](World& world) {
        world.FindPlayer("u1")->info.gold = 99;
        world.players.emplace("u2", Player());
        world.rankings.SetScore("u1", "arena", 500);
        world.records["kept"]["x"] = 2;
        world.records["new"]["y"] = 3;
        throw Refusal("KVX-403", "no");
    }),
                 Refusal);
    world->Change([](World& world) {
        // Gold is back at 0, the value a player starts with, since joining set none.
        EXPECT_EQ(world.FindPlayer("u1")->info.gold, 0);
        EXPECT_FALSE(world.FindPlayer("u2"));
        EXPECT_EQ(world.rankings.Score("u1", "arena"), 10);
        EXPECT_EQ(world.records["kept"]["x"].AsInt(), 1);
        EXPECT_FALSE(world.records["new"].contains("y"));
    });
}

TEST_F(WorldStore, KeepsWhatAnUndoneChangeAsksToKeep) {
    Join("u1", "DE", {});
    EXPECT_THROW(world->Change([](World& world) {
        world.FindPlayer("u1")->info.gems = 9;
        world.FindPlayer("u1")->features["charges"] = JsonValue::Object({{"c1", true}});
        // The function handed over here runs after the undoing, on the restored world. It has to
        // look the player up and set the charge again, because the same edit made just above is
        // undone together with the gems.
        world.KeepIfUndone(
            [](World& world) { world.FindPlayer("u1")->features["charges"] = JsonValue::Object({{"c1", true}}); });
        throw Refusal("KVX-403", "no");
    }),
                 Refusal);
    world->Change([](World& world) {
        // The gems are gone and the charge is there: only what the kept function did outlives the
        // refusal.
        EXPECT_EQ(world.FindPlayer("u1")->info.gems, 0);
        EXPECT_TRUE(world.FindPlayer("u1")->features["charges"]["c1"].AsBool());
    });
}

TEST_F(WorldStore, LosesNothingCommittedWhenTheProcessIsKilled) {
    // Closed before the fork, since an open SQLite connection must not be carried into a child
    // process.
    world.reset();
    const pid_t child = fork();
    ASSERT_NE(child, -1);
    // The child opens a world of its own, commits one change and ends here. It must not return, or
    // it would run on through the rest of the tests as a second copy.
    if (child == 0) {
        World doomed(Options{.dataFolder = DataPath() / "backend", .clock = [this] { return now; }});
        doomed.Change([](World& world) { world.players.emplace("u1", Player()).first->second.info.gems = 5; });
        std::quick_exit(0);  // no destructor closes the database
    }
    int status = 0;
    waitpid(child, &status, 0);
    // True for a normal exit and false for a death by signal, so a child that crashed stops the
    // test before the data is looked at.
    ASSERT_TRUE(WIFEXITED(status));
    Open();
    world->Change([](World& world) { EXPECT_EQ(world.players.at("u1").info.gems, 5); });
}

// Uses a folder of its own that holds only the old JSON file and no database, which is when the
// players are carried over.
TEST_F(WorldStore, CarriesTheOldPlayersFileOverOnce) {
    world.reset();
    const auto folder = DataPath() / "old";
    std::filesystem::create_directories(folder);
    WriteFileAtomically(folder / "backend.json", R"({
        "players": {"u1": {"info": {"userId": "u1", "publicId": "p1", "gems": 12}, "features": {"wallet": {"n": 1}}}},
        "records": {"cloudSaves": {"acc": {"prof": {"level": 3}}}}
    })");
    world.emplace(Options{.dataFolder = folder, .clock = [this] { return now; }});
    world->Change([](World& world) {
        EXPECT_EQ(world.FindPlayerByPublicId("p1")->info.gems, 12);
        EXPECT_EQ(world.FindPlayer("u1")->features["wallet"]["n"].AsInt(), 1);
        EXPECT_EQ(world.records["cloudSaves"]["acc"]["prof"]["level"].AsInt(), 3);
        // Changes the carried-over value, so that a second import would show by putting the 12
        // back.
        world.FindPlayer("u1")->info.gems = 13;
    });
    // The old file is removed once its contents are in the database.
    EXPECT_FALSE(std::filesystem::exists(folder / "backend.json"));

    // Opens the same folder again; finding 13 shows that the database is now the only source.
    world.emplace(Options{.dataFolder = folder, .clock = [this] { return now; }});
    world->Change([](World& world) { EXPECT_EQ(world.FindPlayer("u1")->info.gems, 13); });
}

TEST_F(WorldStore, RanksByScoreThenBySeniority) {
    Join("a", "DE", {{"arena", 50}});
    Join("b", "FR", {{"arena", 70}});
    Join("c", "DE", {{"arena", 50}});
    Join("d", "DE", {{"arena", 10}});
    Join("e", "FR", {{"arena", 90}});
    Join("f", "DE", {});
    world->Change([&](World& world) {
        // Users a and c both have 50, and a joined first, so a is third and c fourth.
        EXPECT_EQ(Names(world.rankings.Top("arena", 3)), (std::vector<std::string>{"1:e", "2:b", "3:a"}));
        // Asks for two above and five below, but only d is left below c. The answer stops at the
        // end of the list and is not padded.
        EXPECT_EQ(Names(world.rankings.Around("c", "arena", 2, 5)),
                  (std::vector<std::string>{"2:b", "3:a", "4:c", "5:d"}));
        EXPECT_EQ(Names(world.rankings.Around("a", "arena", 1, 1)), (std::vector<std::string>{"2:b", "3:a", "4:c"}));
        EXPECT_EQ(Names(world.rankings.Around("e", "arena", 3, 0)), (std::vector<std::string>{"1:e"}));
        // Within a country the ranks are counted anew: c is fourth overall but second of the three
        // scored players in DE.
        EXPECT_EQ(Names(world.rankings.Around("c", "arena", 5, 5, Among::Country("DE"))),
                  (std::vector<std::string>{"1:a", "2:c", "3:d"}));
        EXPECT_EQ(Names(world.rankings.Top("arena", 10, Among::Country("FR"))),
                  (std::vector<std::string>{"1:e", "2:b"}));
        // A player without a score has no place in the ranking, so there is nothing around him.
        EXPECT_TRUE(world.rankings.Around("f", "arena", 5, 5).empty());
        // User b has a score but belongs to FR at this point, so he is not found among DE.
        EXPECT_TRUE(world.rankings.Around("b", "arena", 5, 5, Among::Country("DE")).empty());
        EXPECT_EQ(world.rankings.Member("d", "arena")->rank, 5);
        // Six players joined, but f has no score and is not counted.
        EXPECT_EQ(world.rankings.Count("arena"), 5);
        EXPECT_EQ(world.rankings.Member("b", "arena")->name, "Nb");

        // A change of country carries the player's scores with them.
        world.FindPlayer("b")->info.countryCode = "DE";
        // The move shows within the same change: b's 70 now leads DE, ahead of a and c with 50.
        EXPECT_EQ(world.rankings.Member("b", "arena", Among::Country("DE"))->rank, 1);
        // 10 + 45 gives 55, and the new total is returned. That passes the two 50s and stays
        // behind 90 and 70, hence third place on the next line.
        EXPECT_EQ(world.rankings.AddScore("d", "arena", 45), 55);
        EXPECT_EQ(world.rankings.Member("d", "arena")->rank, 3);
    });
}

TEST_F(WorldStore, RanksAsCountingWouldOverScoresOfEverySize) {
    // Ties, both signs, and the edges of the bands in which the ranks are counted.
    const std::vector<std::int64_t> scores = {0,
                                              15,
                                              16,
                                              17,
                                              23,
                                              24,
                                              1023,
                                              1024,
                                              1024,
                                              1025,
                                              -1,
                                              -16,
                                              -17,
                                              -1024,
                                              5000,
                                              5000,
                                              65535,
                                              1LL << 40,
                                              (1LL << 40) - 1,
                                              std::numeric_limits<std::int64_t>::max(),
                                              std::numeric_limits<std::int64_t>::min(),
                                              15,
                                              0,
                                              17};
    // Every third player, from index 0 to 21, is in DE: 8 of the 24. The count at the end of the
    // test relies on this.
    const auto country = [](std::size_t index) { return index % 3 == 0 ? "DE" : "FR"; };
    world->Change([&](World& world) {
        for (std::size_t index = 0; index < scores.size(); ++index) {
            // Padded to two digits, so the ids sort in the order the players were added.
            const std::string userId = fmt::format("u{:02}", index);
            Player player;
            player.info.countryCode = country(index);
            world.players.emplace(userId, player);
            world.rankings.SetScore(userId, "power", scores[index]);
        }
    });
    // Reads in a second change, after the scores have been committed by the first.
    world->Change([&](World& world) {
        for (std::size_t index = 0; index < scores.size(); ++index) {
            int better = 0;
            int betterInCountry = 0;
            // Works the rank out the slow way, by counting who is better: a higher score, or an
            // equal one added earlier. The two scores of 1024, at indexes 7 and 8, have seven
            // higher ones above them and so rank 8 and 9.
            for (std::size_t other = 0; other < scores.size(); ++other) {
                const bool isBetter =
                    scores[other] > scores[index] || (scores[other] == scores[index] && other < index);
                better += isBetter;
                betterInCountry += isBetter && country(other) == country(index);
            }
            const std::string userId = fmt::format("u{:02}", index);
            EXPECT_EQ(world.rankings.Member(userId, "power")->rank, better + 1) << scores[index];
            EXPECT_EQ(world.rankings.Member(userId, "power", Among::Country(country(index)))->rank, betterInCountry + 1)
                << scores[index];
        }
        EXPECT_EQ(world.rankings.Count("power"), static_cast<int>(scores.size()));
        EXPECT_EQ(world.rankings.Count("power", Among::Country("DE")), 8);
    });
}

TEST_F(WorldStore, KeepsClansWithOneOwnerAndTheirMembersScores) {
    // Everyone starts with 10, so each clan score below can be worked out as a sum of its members.
    for (const char* userId : {"o", "m1", "m2", "x"}) Join(userId, "DE", {{"arena", 10}});
    world->Change([&](World& world) {
        const Clan clan = world.clans.Create({.name = "Iron Scopes", .emblem = "Emblem3"}, "o", 100);
        const Clan other = world.clans.Create({.name = "Ravens"}, "x", 100);
        world.clans.SetMembership(clan.clanId, "m1", MembershipStatus::Member, ClanRole::Official, 101);
        world.clans.SetMembership(clan.clanId, "m2", MembershipStatus::Applicant, ClanRole::Member, 102, "let me in");
        // The owner's 10 and m1's 10. The applicant m2 adds nothing until he is a member.
        EXPECT_EQ(world.rankings.ClanScore(clan.clanId, "arena"), 20);
        // A clan has one owner, so naming a second is refused. The exception is caught here,
        // inside the change, so the change goes on and is not undone.
        EXPECT_THROW(world.clans.SetMembership(clan.clanId, "m1", MembershipStatus::Member, ClanRole::Owner, 103),
                     InvalidOperationError);

        world.rankings.AddScore("m1", "arena", 5);
        EXPECT_EQ(world.rankings.ClanScore(clan.clanId, "arena"), 25);
        // Turns the application into a membership: m2 leaves the list of applicants and his 10
        // lifts the clan from 25 to 35.
        world.clans.SetMembership(clan.clanId, "m2", MembershipStatus::Member, ClanRole::Member, 104);
        EXPECT_EQ(world.rankings.ClanScore(clan.clanId, "arena"), 35);
        EXPECT_EQ(world.clans.Members(clan.clanId, MembershipStatus::Applicant).size(), 0U);
        EXPECT_EQ(world.rankings.Member("m2", "arena")->clanName, "Iron Scopes");
        // m1 leads with 15; o and m2 are level at 10, and o joined the game first.
        EXPECT_EQ(Names(world.rankings.Top("arena", 5, Among::Clan(clan.clanId))),
                  (std::vector<std::string>{"1:m1", "2:o", "3:m2"}));

        // Joining another clan leaves the first, and takes the scores along.
        world.clans.SetMembership(other.clanId, "m2", MembershipStatus::Member, ClanRole::Member, 105);
        EXPECT_EQ(world.rankings.ClanScore(clan.clanId, "arena"), 25);
        EXPECT_EQ(world.rankings.ClanScore(other.clanId, "arena"), 20);
        EXPECT_EQ(world.clans.MembershipOf("m2")->clanId, other.clanId);
        EXPECT_EQ(world.rankings.TopClans("arena", 5).front().name, "Iron Scopes");
        EXPECT_EQ(world.rankings.AroundClan(other.clanId, "arena", 1, 1).back().rank, 2);

        // The owner's leaving hands the clan on; the last one's leaving ends it.
        world.players.erase("o");
        const auto members = world.clans.Members(clan.clanId);
        ASSERT_EQ(members.size(), 1U);
        EXPECT_EQ(members[0].userId, "m1");
        EXPECT_EQ(members[0].role, ClanRole::Owner);
        EXPECT_EQ(world.rankings.ClanScore(clan.clanId, "arena"), 15);
        world.clans.RemoveMembership(clan.clanId, "m1");
        // With no members left the clan cannot be found any more.
        EXPECT_FALSE(world.clans.Find(clan.clanId));
        // The search ignores case: "rav" finds "Ravens", which still has its members.
        EXPECT_EQ(world.clans.Search("rav", "", std::nullopt, 0, 10).size(), 1U);
    });
}

TEST_F(WorldStore, ClaimsAndReceiptsCountOnce) {
    Join("u1", "DE", {});
    world->Change([](World& world) {
        EXPECT_TRUE(world.claims.Claim("u1", "login:3", 10));
        // The same key is refused a second time, and the time of the first claim, 10, stands.
        EXPECT_FALSE(world.claims.Claim("u1", "login:3", 11));
        EXPECT_EQ(world.claims.ClaimedAt("u1", "login:3"), 10);
        EXPECT_TRUE(world.receipts.Keep({"t1", "u1", "purchase", JsonValue::Object({{"sku", "gems"}}), 10}));
        // Receipts are told apart by their id, here "t1". A second one with that id is refused
        // even though its body differs, and the first body is kept.
        EXPECT_FALSE(world.receipts.Keep({"t1", "u1", "purchase", JsonValue::Object({{"sku", "other"}}), 11}));
    });
    world->Change([](World& world) {
        // Claims are listed by the start of their key, so "login:" brings back "login:3".
        EXPECT_EQ(world.claims.ClaimsOf("u1", "login:"), std::vector<std::string>{"login:3"});
        EXPECT_EQ(world.receipts.Find("t1")->body["sku"].AsString(), "gems");
        // Erasing the player blanks the user id on his receipt and leaves the receipt itself in
        // place.
        world.players.erase("u1");
        // A receipt outlives its player, so that it never grants twice.
        EXPECT_EQ(world.receipts.Find("t1")->userId, "");
    });
}

TEST_F(WorldStore, SeedsTheSamePopulationFromTheSameSeed) {
    // Sums a world up as its five best arena players and a last line of totals. Two worlds count
    // as the same here when these rows are equal.
    const auto census = [&] {
        std::vector<std::string> rows;
        world->Change([&](World& world) {
            for (const RankedPlayer& player : world.rankings.Top("arena", 5)) {
                rows.push_back(player.name + "/" + player.countryCode + "/" + player.clanName + "/" +
                               std::to_string(player.score) + "/" + player.equippedWeaponId);
            }
            rows.push_back(std::to_string(world.players.size()) + " players, " + std::to_string(world.clans.Count()) +
                           " clans");
        });
        return rows;
    };
    world.reset();
    // The fixture has already made an empty world in this folder, and an existing world is not
    // seeded. Its files are removed after it is closed, so that the next one starts from nothing.
    std::filesystem::remove_all(DataPath() / "backend");
    Open(200, 7);
    const auto first = census();
    EXPECT_EQ(first.back(), "200 players, 10 clans");
    world->Change([&](World& world) {
        // Goes from the ranking to the full player by public id, to show that a ranked member of
        // the population is a whole player with a name, weapons and gear.
        const Player& someone = *world.FindPlayerByPublicId(world.rankings.Top("arena", 1).front().publicId);
        EXPECT_FALSE(someone.info.name.empty());
        EXPECT_FALSE(someone.weapons.empty());
        EXPECT_FALSE(someone.gears.empty());
        const Clan clan = world.clans.Search("", "", std::nullopt, 0, 1).front();
        // The owner comes first in the list of members.
        EXPECT_EQ(world.clans.Members(clan.clanId).front().role, ClanRole::Owner);
        EXPECT_LE(world.clans.MemberCount(clan.clanId), 50);
    });

    world.reset();
    std::filesystem::remove_all(DataPath() / "backend");
    Open(200, 7);
    // The folder was emptied in between, so equal rows come from the seed and not from stored
    // data.
    EXPECT_EQ(census(), first);
    Open(999, 8);  // an existing world keeps its own population
    EXPECT_EQ(census(), first);

    world.reset();
    std::filesystem::remove_all(DataPath() / "backend");
    Open(200, 8);
    // A world made from nothing with another seed must differ, or the equal rows above would prove
    // little.
    EXPECT_NE(census(), first);
}

TEST_F(WorldStore, FindsThePlayersNearestAScore) {
    // Replaces the fixture's empty world with one of 300 seeded players, the neighbours this test
    // needs.
    world.reset();
    std::filesystem::remove_all(DataPath() / "backend");
    Open(300, 5);
    Join("me", "DE", {{"arena", 2000}});
    world->Change([](World& world) {
        // Asks for three on each side of 2000 and gets six, best first: the first three are above
        // the score, the last three at or below it.
        const std::vector<RankedPlayer> near = world.rankings.Near("arena", 2000, 3);
        ASSERT_EQ(near.size(), 6U);
        EXPECT_GT(near[2].score, 2000);
        EXPECT_LE(near[3].score, 2000);
        // Six players in a row without a gap, so the last rank is the first plus 5.
        EXPECT_EQ(near[5].rank, near[0].rank + 5);
        EXPECT_EQ(near[0].rank, world.rankings.Member(near[0].userId, "arena")->rank);
        EXPECT_EQ(std::ranges::count(near, false, &RankedPlayer::isPopulation), 1);  // "me"
    });
}

TEST_F(WorldStore, MovesThePopulationWithItsClock) {
    world.reset();
    std::filesystem::remove_all(DataPath() / "backend");
    // Plays one whole run from an empty folder, so two calls with one seed can be compared. It
    // returns how much the tournament scores rose in total and how many players there are at the
    // end.
    const auto movedFor = [&](std::uint64_t seed) {
        world.reset();
        std::filesystem::remove_all(DataPath() / "backend");
        // Set back before opening, because the run before left the clock six hours on, and the
        // outcome depends on time as well as seed.
        now = DateTime::FromUnixMilliseconds(1'800'000'000'000);
        Open(300, seed);
        std::int64_t before = 0;
        world->Change([&](World& world) {
            for (const RankedPlayer& player : world.rankings.Top("tournament", 300)) before += player.score;
        });
        // 21,600 seconds pass while the world stays open. Nothing is edited by hand in between, so
        // what the next change finds has moved on its own.
        now = now.AddSeconds(6 * 3600);
        std::int64_t after = 0;
        std::size_t players = 0;
        world->Change([&](World& world) {
            // Asks for up to 400, since players may have come in and there can be more than the
            // 300 it began with.
            for (const RankedPlayer& player : world.rankings.Top("tournament", 400)) after += player.score;
            players = world.players.size();
        });
        return std::tuple(after - before, players);
    };
    const auto moved = movedFor(3);
    EXPECT_GT(std::get<0>(moved), 0);
    EXPECT_NE(std::get<1>(moved), 300U);  // six hours bring some and take others
    // The same seed over the same hours gives the same gain and the same number of players, so the
    // movement can be repeated exactly.
    EXPECT_EQ(movedFor(3), moved);
}

}  // namespace
}  // namespace karvex::backend
