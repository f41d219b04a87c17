// Two games, each a process with an engine of its own, play one match against one stand-in, as two phones would.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "backend/backend.h"
#include "backend/world.h"
#include "base/date_time.h"
#include "base/files.h"
#include "base/frame_pace.h"
#include "base/json.h"
#include "game/app/app.h"
#include "game/clans/service/clans_interactor.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/arena/arena_factory.h"
#include "game/pvp/arena/arena_level_controller.h"
#include "game/pvp/arena/arena_opponent.h"
#include "game/pvp/match/arena_match_handler.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "support/base/scratch_folder.h"
#include "support/game/pvp_hub_test.h"

namespace karvex::pvp {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

/// What tells a copy of this program that it is one of the pair: the stand-in's settings, a folder that the two share,
/// and whether it shoots or is shot at. The folder holds the pace through which the games step together, and the
/// stand-in keeps their time: none of them runs ahead of another however the machine shares itself out.
constexpr const char* SettingsVariable = "KARVEX_PAIR_SETTINGS";
constexpr const char* FolderVariable = "KARVEX_PAIR_FOLDER";
constexpr const char* RoleVariable = "KARVEX_PAIR_ROLE";
/// Which member of the squad a copy plays, in the squad's pair.
constexpr const char* MemberVariable = "KARVEX_SQUAD_MEMBER";
constexpr const char* PaceFile = "pace";

/// A program that runs beside the test, ended with it.
class Process {
public:
    /// With what it prints going to `log`.
    Process(const std::vector<std::string>& arguments, const std::vector<std::string>& extraEnvironment,
            const fs::path& log) {
        std::vector<char*> argv;
        for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        std::vector<std::string> environment(extraEnvironment);
        // Each of the pair runs its one test whole: a shard's share, inherited from a run split into shards, would
        // filter it out and leave the pair without its reports.
        for (char** variable = environ; *variable; ++variable) {
            const std::string_view name(*variable);
            if (name.starts_with("GTEST_SHARD_") || name.starts_with("GTEST_TOTAL_SHARDS=")) continue;
            environment.emplace_back(*variable);
        }
        std::vector<char*> envp;
        for (std::string& variable : environment) envp.push_back(variable.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
        if (posix_spawn(&_pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0) _pid = 0;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Process() { Stop(); }

    /// Ends it, unless it has ended.
    void Stop() {
        if (_pid == 0 || _status) return;
        kill(_pid, SIGTERM);
        int status = 0;
        waitpid(_pid, &status, 0);
        _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }

    bool IsStarted() const { return _pid != 0; }
    /// The exit status once it has ended; none while it runs.
    std::optional<int> Status() {
        int status = 0;
        if (!_status && waitpid(_pid, &status, WNOHANG) == _pid)
            _status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        return _status;
    }

private:
    pid_t _pid = 0;
    std::optional<int> _status;
};

/// Waits until each of the games has ended, and answers their exit statuses. Each game bounds its own steps by its
/// own frames, and so ends by itself however slowly the machine lets it go; the others then wait for nothing but the
/// one that failed, so once one fails, they are stopped (128 + SIGTERM).
std::vector<int> AwaitEnd(std::vector<std::unique_ptr<Process>>& games) {
    std::vector<int> statuses(games.size());
    for (;;) {
        bool running = false;
        bool failed = false;
        for (std::size_t index = 0; index < games.size(); ++index) {
            const std::optional<int> status = games[index]->Status();
            running |= !status;
            failed |= status && *status != 0;
            if (status) statuses[index] = *status;
        }
        if (!running) return statuses;
        if (failed) {
            for (auto& game : games) game->Stop();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

std::string Tail(const fs::path& log) {
    const std::string printed = TryReadFile(log).value_or("");
    return printed.substr(printed.size() - std::min<std::size_t>(printed.size(), 6000));
}

fs::path ProgramFolder() {
    return fs::read_symlink("/proc/self/exe").parent_path();
}

/// The shots of the match as this game heard of them, in order.
JsonValue Shots(const std::vector<JsonValue>& messages) {
    JsonValue shots = JsonValue::Array();
    for (const JsonValue& msg : messages) {
        shots.Append(JsonValue::Object({{"shooter", msg["shooter"]},
                                        {"target", msg["target"]},
                                        {"hit", msg["hit"]},
                                        {"headshot", msg["headshot"]},
                                        {"health", msg["health"]},
                                        {"killed", msg["killed"]}}));
    }
    return shots;
}

class TwoGames : public GameTest {
protected:
    Ref<ArenaLevelController> Match() { return ArenaLevelController::ArenaInstance(); }
};

// One of the pair: run by the test below in a process of its own, and skipped otherwise.
TEST_F(TwoGames, OneOfThePair) {
    const char* settings = std::getenv(SettingsVariable);
    const char* folder = std::getenv(FolderVariable);
    const char* role = std::getenv(RoleVariable);
    if (!settings || !folder || !role) GTEST_SKIP() << "played only as one of a pair";
    const bool shoots = std::string(role) == "shooter";
    Boot(Veteran, {.standInSettings = settings,
                   .pace = fs::path(folder) / PaceFile,
                   .paceSeat = shoots ? 0 : 1,
                   .seed = shoots ? 1U : 2U});

    // Both search at once.
    WriteFileAtomically(fs::path(folder) / (std::string(role) + ".ready"), "");
    const fs::path other = fs::path(folder) / (shoots ? "target.ready" : "shooter.ready");
    ASSERT_TRUE(Game().RunUntil([&] { return fs::exists(other); }, 240)) << "the other game never came";
    Game().Show("pvp/ArenaTestEntry");
    Game().Tap("Battle");
    ASSERT_TRUE(Game().RunUntil([] { return App::ArenaFactory().CurrentMatchHandler() != nullptr; }, 120));
    std::vector<JsonValue> shotMessages;
    std::string heard;
    Tracked listener;
    App::ArenaFactory().CurrentMatchHandler()->onMatchMsgReceived.Subscribe(
        &listener, [&](const std::string& subtype, const JsonValue& msg) {
            if (subtype == ArenaMatchHandler::SHOT_MSG) shotMessages.push_back(msg);
            heard += msg.Dump() + "\n";
        });
    ASSERT_TRUE(Game().RunUntil(
        [this] { return Match() && Match()->MatchPhase() == ArenaLevelController::Phase::Running; }, 120));
    Game().Wait("ArenaHudPanel");
    ASSERT_EQ(Match()->Players().size(), 2U);
    ArenaPlayer* opponent = nullptr;
    for (const auto& player : Match()->Players()) {
        if (!player->isLocal) opponent = player.get();
    }
    ASSERT_TRUE(opponent && opponent->figure);

    // The scope up takes each out of cover.
    Game().Drag("ZoomArea", {0, 260});
    if (shoots) {
        for (int shots = 0; opponent->alive && shots < 20; ++shots) {
            ASSERT_TRUE(Game().RunUntil([opponent] { return opponent->exposed; }, 30))
                << "the other never came out; heard:\n"
                << heard;
            Game().Seconds(0.7);
            Game().Aim(opponent->figure->GetSceneObject().Name() + "/Head");
            Game().Hold("Fire");
            Game().Frames(2);
            Game().Release();
            Game().Seconds(1);
        }
        EXPECT_FALSE(opponent->alive && opponent->deaths == 0) << "the other was never killed";
        Game().Screenshot(fs::temp_directory_path() / "pvp_pair_shooter.png");
    } else {
        ASSERT_TRUE(Game().RunUntil([this] { return Match()->LocalPlayer()->deaths > 0; }, 60))
            << "the shooter's kill never came; heard:\n"
            << heard;
        Game().Screenshot(fs::temp_directory_path() / "pvp_pair_target.png");
    }
    ASSERT_TRUE(Game().RunUntil([this] { return Match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 120));
    ASSERT_TRUE(Match()->matchResult().has_value());
    const MatchEndResult& result = *Match()->matchResult();
    JsonValue scores = JsonValue::Object();
    for (const FinalPlayerScore& line : result.finalPlayerScores) {
        scores.Set(line.publicId,
                   JsonValue::Object({{"kills", line.kills}, {"deaths", line.deaths}, {"score", line.score}}));
    }
    const JsonValue report = JsonValue::Object({{"matchId", Match()->MatchId()},
                                                {"me", App::PvpManager().Player().publicId},
                                                {"opponent", opponent->publicId},
                                                {"rank", result.rank},
                                                {"scoreDelta", result.scoreDelta},
                                                {"scores", scores},
                                                {"shots", Shots(shotMessages)}});
    WriteFileAtomically(fs::path(folder) / (std::string(role) + ".json"), report.Dump(2));
}

TEST(TwoGamesAgainstOneStandIn, MeetInOneMatchSeeTheSameShotsAndAgreeOnTheResult) {
    if (std::getenv(RoleVariable)) GTEST_SKIP() << "this is one of the pair";
    const ScratchFolder scratch("pair");
    const fs::path& folder = scratch.Path();
    const fs::path settings = folder / "settings.json";
    FramePace::Create(folder / PaceFile, 2);
    // A bot waits long enough for both to be searching, and the match is short, in the time that the games keep.
    Process standIn({(ProgramFolder() / "karvex-backend").string(), "--population", "0", "--no-login-rewards",
                     "--arena-bot-wait", "120", "--arena-match-seconds", "20", "--pace", (folder / PaceFile).string(),
                     "--write-settings", settings.string()},
                    {}, folder / "stand-in.log");
    ASSERT_TRUE(standIn.IsStarted());
    // It writes them once it listens, or fails and ends.
    while (!fs::exists(settings) && !standIn.Status()) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(fs::exists(settings)) << "the stand-in did not start:\n" << Tail(folder / "stand-in.log");

    std::vector<std::unique_ptr<Process>> games;
    for (const char* role : {"shooter", "target"}) {
        games.push_back(std::make_unique<Process>(
            std::vector<std::string>{fs::read_symlink("/proc/self/exe").string(),
                                     "--gtest_filter=TwoGames.OneOfThePair", "--gtest_brief=1"},
            std::vector<std::string>{std::string(SettingsVariable) + "=" + settings.string(),
                                     std::string(FolderVariable) + "=" + folder.string(),
                                     std::string(RoleVariable) + "=" + role},
            folder / (std::string(role) + ".log")));
        ASSERT_TRUE(games.back()->IsStarted());
    }
    const std::vector<int> statuses = AwaitEnd(games);
    for (std::size_t index = 0; index < games.size(); ++index) {
        const char* role = index == 0 ? "shooter" : "target";
        EXPECT_EQ(statuses[index], 0) << "the " << role << "'s game ended so:\n"
                                      << Tail(folder / (std::string(role) + ".log"));
    }
    ASSERT_FALSE(HasFailure());

    const JsonValue shooter = JsonValue::Parse(ReadFile(folder / "shooter.json"));
    const JsonValue target = JsonValue::Parse(ReadFile(folder / "target.json"));
    // They met each other in one match.
    EXPECT_EQ(shooter["matchId"], target["matchId"]);
    EXPECT_EQ(shooter["opponent"], target["me"]);
    EXPECT_EQ(target["opponent"], shooter["me"]);
    // Both saw the same shots, the kill among them.
    EXPECT_EQ(shooter["shots"], target["shots"]);
    bool killed = false;
    for (const JsonValue& shot : shooter["shots"].Items()) {
        EXPECT_EQ(shot["shooter"], shooter["me"]);
        killed |= shot["killed"].AsBool() && shot["target"] == target["me"];
    }
    EXPECT_TRUE(killed);
    // And they agree on the result: the one who killed more won.
    EXPECT_EQ(shooter["scores"], target["scores"]);
    EXPECT_GE(shooter["scores"][shooter["me"].AsString()]["kills"].AsInt(), 1);
    EXPECT_EQ(shooter["rank"].AsInt(), 1);
    EXPECT_EQ(target["rank"].AsInt(), 2);
    EXPECT_GT(shooter["scoreDelta"].AsInt(), 0);
    EXPECT_LT(target["scoreDelta"].AsInt(), 0);
}

/// Runs until the test that started this game has written the file, for as long as it takes and the test lives: it
/// writes the file once the other game has caught up, or fails and ends this game.
bool AwaitTheTest(drive::Driver& game, const fs::path& file, pid_t test) {
    while (!fs::exists(file)) {
        if (getppid() != test) return false;
        game.Frames(1);
    }
    return true;
}

/// The squad's pair: two players of one squad, each on a phone of his own.
class SquadPair : public PvpHubTest {
protected:
    bool Showing(std::string_view name) {
        const Ref<SceneObject> found = Game().Find(name);
        return found && found->ActiveInHierarchy();
    }
};

// One member of the squad: run by the test below in a process of its own, and skipped otherwise. He joins the squad
// from the squads' search, plays a match of the arena, and once the week has closed collects the squad's prize in
// the hub.
TEST_F(SquadPair, OneMemberOfTheSquad) {
    const char* settings = std::getenv(SettingsVariable);
    const char* folder = std::getenv(FolderVariable);
    const char* member = std::getenv(MemberVariable);
    if (!settings || !folder || !member) GTEST_SKIP() << "played only as one of a squad's pair";
    const pid_t test = getppid();
    const fs::path shared(folder);
    const std::string role(member);
    Boot({.region = 1, .primaryMissions = 5}, {.standInSettings = settings,
                                               .pace = shared / PaceFile,
                                               .paceSeat = role == "first" ? 0 : 1,
                                               .seed = role == "first" ? 1U : 2U});
    // The home screen opens with its advice, a few at most, which he puts off.
    for (int popups = 0; popups < 5; ++popups) {
        Game().Seconds(2);
        if (!Showing("ButtonDialogPopup/Cancel")) break;
        Game().Tap("ButtonDialogPopup/Cancel");
    }

    // The profile's squad card leads to the search, where the open squad takes him at once.
    Game().Tap("Profile");
    Game().Wait("Squad", 20);
    Game().Seconds(1);
    Game().Tap("Squad");
    Game().Wait("ClanSearchItem", 30);
    Game().Tap("Bar/Field");
    Game().Type("owls");
    Game().Tap("Bar/Search");
    Game().Seconds(1);
    ASSERT_TRUE(Game().ShowsText("Night Owls"));
    ASSERT_FALSE(Game().ShowsText("Iron Wolves"));
    Game().Tap("ClanSearchItem");
    Game().Wait("Actions/Request", 10);
    Game().Tap("Actions/Request");
    ASSERT_TRUE(Game().RunUntil([] { return App::ClansInteractor().ClanPlayer().Clan().name == "Night Owls"; }, 20));
    Game().Wait("ClansPopupManager/Buttons/Right", 10);
    Game().Tap("ClansPopupManager/Buttons/Right");
    Game().Seconds(0.5);
    const std::string userId = App::PvpManager().Player().userId;
    WriteFileAtomically(shared / (role + ".joined"), userId);

    // Both search at once, once the stand-in has opened their weekly competition, and meet each other.
    ASSERT_TRUE(AwaitTheTest(Game(), shared / "squad.ready", test)) << "the squad was never ready";
    GotoMenus(menus::MenusScreen::Home);
    Game().Show("pvp/ArenaTestEntry");
    Game().Tap("Battle");
    ASSERT_TRUE(Game().RunUntil([] { return App::ArenaFactory().CurrentMatchHandler() != nullptr; }, 120));
    const auto match = [] { return ArenaLevelController::ArenaInstance(); };
    ASSERT_TRUE(
        Game().RunUntil([&] { return match() && match()->MatchPhase() == ArenaLevelController::Phase::Running; }, 120));
    ASSERT_EQ(match()->Players().size(), 2U);
    ASSERT_TRUE(Game().RunUntil([&] { return match()->MatchPhase() == ArenaLevelController::Phase::Ended; }, 120));
    ASSERT_TRUE(match()->matchResult().has_value());
    WriteFileAtomically(shared / (role + ".played"), "");

    // The week closes; the hub shows the squad's prize before it opens, and Collect grants it.
    ASSERT_TRUE(AwaitTheTest(Game(), shared / "week.closed", test)) << "the week never closed";
    GotoMenus(menus::MenusScreen::Home);
    const int before = App::User().HardCurrency();
    Service().OnSceneChangedToGame();
    Service().OnSceneChangedToMenus();
    GotoMenusOnTheHub();
    Game().Wait("PvpRewardPopup/Buttons/Collect", 60);
    const bool titled = Game().ShowsText("Weekly prize");
    const bool placed = Game().ShowsText("Position 1");
    Game().Screenshot(fs::temp_directory_path() / ("squad_pair_prize_" + role + ".png"));
    Game().Tap("PvpRewardPopup/Buttons/Collect");
    Game().ExpectGone("PvpRewardPopup", 10);
    Game().ExpectShown("PvpArenaStatusView/Status/LeagueBar", 30);
    const int collected = App::User().HardCurrency();

    // Once: the next batch and opening bring it no more.
    OpenHubAfresh();
    Game().Seconds(2);
    const bool shownAgain = Showing("PvpRewardPopup");
    const JsonValue report =
        JsonValue::Object({{"userId", userId},
                           {"titled", titled},
                           {"placed", placed},
                           {"gained", collected - before},
                           {"shownAgain", shownAgain},
                           {"later", App::User().HardCurrency() - collected},
                           {"squadPrize", App::PvpManager().RewardRepository().ClanRewards().front()->Diamonds()}});
    WriteFileAtomically(shared / (role + ".json"), report.Dump(2));
}

TEST(TwoGamesAgainstOneStandIn, TwoMembersOfOneSquadPlayTheArenaAndEachCollectsTheSquadsWeeklyPrizeOnce) {
    if (std::getenv(RoleVariable) || std::getenv(MemberVariable)) GTEST_SKIP() << "this is one of a pair";
    const ScratchFolder scratch("squad");
    const fs::path& folder = scratch.Path();
    // The stand-in is this test's own, so that the test can look into its world. The prize goes by the arena's weeks,
    // which begin on Mondays: its clock starts on a Wednesday noon and only moves as the test moves it, with the
    // frames that both games have begun, so that no run meets a week's end however long it takes, and neither game
    // ever waits on a time that the stand-in has passed without it. Its bot waits long enough for both members to be
    // searching, and the match is short.
    FramePace::Create(folder / PaceFile, 2);
    const FramePace pace(folder / PaceFile);
    const DateTime midweek(2026, 12, 9, 12, 0, 0, DateTimeKind::Utc);
    std::atomic<std::int64_t> standInTicks = midweek.Ticks();
    backend::Backend standIn({.clock = [&standInTicks] { return DateTime(standInTicks.load(), DateTimeKind::Utc); },
                              .population = 0,
                              .arenaBotWaitSeconds = 120,
                              .arenaMatchSeconds = 20});
    // On a clock of the test's, the stand-in runs its due work, the match's countdown and end among it, when told.
    const std::jthread clockMover([&standIn, &standInTicks, &pace, midweek](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            standInTicks = midweek.AddSeconds(static_cast<double>(pace.SlowestFrames()) / 60).Ticks();
            standIn.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });
    // An open squad whose owner has not played, and a rival squad that one member's trophies alone would not pass.
    const JsonValue made = standIn.RunScript(JsonValue::Parse(R"([
        {"addPlayer": {"name": "Greta", "countryCode": "DE"}},
        {"addClan": {"name": "Night Owls", "owner": "Greta", "autoJoin": true}},
        {"addPlayer": {"name": "Hugo", "countryCode": "FR", "scores": {"arena": 1000}}},
        {"addClan": {"name": "Iron Wolves", "owner": "Hugo"}}
    ])"));
    const std::string owls = made.At(1).ToText();
    const fs::path settings = folder / "settings.json";
    WriteFileAtomically(settings, standIn.SettingsOverrides().Dump(2));

    std::vector<std::unique_ptr<Process>> games;
    const std::vector<std::string> members = {"first", "second"};
    for (const std::string& member : members) {
        games.push_back(std::make_unique<Process>(
            std::vector<std::string>{fs::read_symlink("/proc/self/exe").string(),
                                     "--gtest_filter=SquadPair.OneMemberOfTheSquad", "--gtest_brief=1"},
            std::vector<std::string>{std::string(SettingsVariable) + "=" + settings.string(),
                                     std::string(FolderVariable) + "=" + folder.string(),
                                     std::string(MemberVariable) + "=" + member},
            folder / (member + ".log")));
        ASSERT_TRUE(games.back()->IsStarted());
    }
    // Each game bounds its steps by its own frames, and so writes the file or ends however slowly it goes.
    const auto awaitAll = [&](const std::string& suffix) {
        for (;;) {
            if (std::ranges::all_of(members, [&](const std::string& m) { return fs::exists(folder / (m + suffix)); }))
                return true;
            // A game that has ended will write nothing more.
            if (std::ranges::any_of(games, [](const auto& game) { return game->Status().has_value(); })) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    };
    const auto tails = [&] {
        std::string both;
        for (const std::string& member : members) both += member + ":\n" + Tail(folder / (member + ".log")) + "\n";
        return both;
    };

    // Both have joined the squad: the weekly competition is opened for them (its unlock collected, as the league bar
    // would) and they stand at 650 trophies, past its unlock.
    ASSERT_TRUE(awaitAll(".joined")) << tails();
    std::vector<std::string> userIds;
    for (const std::string& member : members) userIds.push_back(ReadFile(folder / (member + ".joined")));
    standIn.WithWorld([&](backend::World& world) {
        for (const std::string& userId : userIds) {
            backend::Player* player = world.FindPlayer(userId);
            ASSERT_TRUE(player);
            const auto membership = world.clans.MembershipOf(userId);
            ASSERT_TRUE(membership);
            EXPECT_EQ(membership->clanId, owls);
            JsonValue& pvp = player->features["pvp"];
            pvp.Set("trophies", 650);
            pvp.Set("allTimeHigh", 650);
            pvp.Set("collected", JsonValue::Array({"feature-weekly"}));
        }
    });
    WriteFileAtomically(folder / "squad.ready", "");

    // Both have played: the squad's weekly score is what its two members have between them.
    ASSERT_TRUE(awaitAll(".played")) << tails();
    standIn.WithWorld([&](backend::World& world) {
        std::int64_t members = 0;
        for (const std::string& userId : userIds) {
            const std::int64_t trophies = world.FindPlayer(userId)->features["pvp"]["trophies"].AsInt64();
            EXPECT_GE(trophies, 630) << "the match did not count";
            members += trophies;
        }
        EXPECT_EQ(world.rankings.ClanScore(owls, "arena").value_or(0), members);
        // The week closes: each last asked for the squad's prize in the week before this one.
        for (const std::string& userId : userIds) {
            JsonValue& pvp = world.FindPlayer(userId)->features["pvp"];
            ASSERT_TRUE(pvp.Contains("clanPrizeWeek")) << "the hub never asked for the squad's prize";
            pvp.Set("clanPrizeWeek", pvp["clanPrizeWeek"].AsInt64() - 1);
        }
    });
    std::vector<int> gemsBefore;
    standIn.WithWorld([&](backend::World& world) {
        for (const std::string& userId : userIds) gemsBefore.push_back(world.FindPlayer(userId)->info.gems);
    });
    WriteFileAtomically(folder / "week.closed", "");

    const std::vector<int> statuses = AwaitEnd(games);
    for (std::size_t index = 0; index < games.size(); ++index) {
        EXPECT_EQ(statuses[index], 0) << "the " << members[index] << " member's game ended so:\n"
                                      << Tail(folder / (members[index] + ".log"));
    }
    ASSERT_FALSE(HasFailure());

    // Each member was shown the squad's first place and collected its prize once, in his game and on the server.
    for (std::size_t index = 0; index < members.size(); ++index) {
        SCOPED_TRACE(members[index]);
        const JsonValue report = JsonValue::Parse(ReadFile(folder / (members[index] + ".json")));
        EXPECT_TRUE(report["titled"].AsBool());
        EXPECT_TRUE(report["placed"].AsBool());
        EXPECT_FALSE(report["shownAgain"].AsBool());
        EXPECT_EQ(report["gained"].AsInt(), report["squadPrize"].AsInt());
        EXPECT_GT(report["gained"].AsInt(), 0);
        EXPECT_EQ(report["later"].AsInt(), 0);
        standIn.WithWorld([&](backend::World& world) {
            EXPECT_EQ(world.FindPlayer(userIds[index])->info.gems - gemsBefore[index], report["squadPrize"].AsInt());
        });
        const JsonValue again = standIn.ActAs(userIds[index], "metagame.prizeHandler.retrieve",
                                              JsonValue::Object({{"type", "clan-arena"}}));
        EXPECT_EQ(again["id"].AsString(), "") << again.Dump();
    }
}

}  // namespace
}  // namespace karvex::pvp
