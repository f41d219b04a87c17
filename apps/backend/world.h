#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "backend/player.h"
#include "backend/world/chat_rooms.h"
#include "backend/world/claims.h"
#include "backend/world/clans.h"
#include "backend/world/players.h"
#include "backend/world/rankings.h"
#include "base/date_time.h"
#include "base/enum.h"
#include "base/function_ref.h"
#include "base/json.h"

namespace karvex::backend {

class Store;

/// The web services. The game chooses its headers by host, so each has a loopback address of its own, from 127.0.0.1
/// up.
KARVEX_ENUM(Host, Game, Accounts, Metrics, Logs, Store, Configuration, Experiments, Social);

/// The sections that the content leaves off and `karvex-backend` switches on unless told otherwise: the achievements,
/// the daily login rewards and the battle pass.
inline constexpr std::string_view DailyRewardSections[] = {"achievements", "loginRewards", "battlePass"};

struct Options {
    /// Where "world.sqlite" keeps the world; when empty it lasts only as long as the stand-in. A "backend.json" found
    /// there is carried into it once.
    std::filesystem::path dataFolder;
    /// Holds `content` and `generated`; the parent of the program's folder when empty.
    std::filesystem::path rootFolder;
    /// UTC; the machine's when empty. It is called from the stand-in's threads.
    std::function<DateTime()> clock;
    /// 0 takes any free port.
    int socketPort = 0;
    int matchPort = 0;
    int httpPort = 0;
    /// The UDP port of the SNTP answers.
    int ntpPort = 0;
    /// How many other players a new world is seeded with, and from which seed; the same seed makes the same players.
    /// A world that already exists keeps its own.
    int population = 0;
    std::uint64_t seed = 1;
    /// "host:port" of the chat's MQTT broker; empty for none, and then the chat is unavailable.
    std::string chatBroker;
    /// How long a PvP search waits for another player before a bot takes the place, and how long a match lasts once
    /// its countdown is over, in seconds of the stand-in's clock.
    double arenaBotWaitSeconds = 3;
    double arenaMatchSeconds = 60;
    /// How many players a PvP match holds: people who search at the same time share one, and bots who play other
    /// players of the world take the places left when the wait is over.
    int arenaPlayers = 2;
    /// Which of the `DailyRewardSections` are switched on, the rest of each section as the content has it; none unless
    /// named. The world throws on a name that is not among them.
    std::set<std::string> switchedOn;
};

class World;

/// What the played game's remote configuration has beyond the content's: it asks for a rating, as the live
/// configuration has it, and Premium's offers after a defeat or an upgrade wait for that question; before a currency
/// pack it offers Premium with a gift of that currency, once a day, in the control group's look. It runs the popups'
/// revamp as an experiment, "PopupRevamp": half the devices ("Control") meet the older energy and loading popups, the
/// other half ("Revamped") the newer ones. `karvex-backend` and `karvex-drive` serve it; a stand-in in a test does not.
void ServePlayedConfiguration(World& world);

/// One step of the world's clock: each minute of the stand-in's time is one, numbered from the Unix epoch.
struct Tick {
    std::int64_t index = 0;
    DateTime at;
    /// Drawn from the world's seed and the index: the same tick of the same world always has the same.
    std::uint64_t random = 0;
};

/// What a feature does to its own state as the world's clock moves, once for each tick, in the order of the ticks.
using ClockWork = void (*)(World& world, const Tick& tick);

/// In a source file: `KARVEX_CLOCK_WORK("chat", MoveChat);`. The work runs at the start of each change of the world,
/// for the ticks passed since the last, a day of them at most.
bool AddClockWork(const std::string& name, ClockWork work);
#define KARVEX_CLOCK_WORK(name, work) \
    [[maybe_unused]] static const bool isMoved##work = ::karvex::backend::AddClockWork(name, work)

/// What the stand-in knows: its players and the rest of its world, its clock, and the content that it serves. All of
/// its state but the configuration is kept in its store, and each change of it is one transaction (`Change`).
class World {
    std::unique_ptr<Store> _store;

public:
    explicit World(Options options);
    ~World();

    DateTime Now() const;
    std::int64_t UnixNow() const { return Now().ToUnixSeconds(); }
    const std::filesystem::path& RootFolder() const { return _options.rootFolder; }
    std::uint64_t Seed() const { return _seed; }
    const Options& StartOptions() const { return _options; }

    /// A JSON file below `content/`, read once; null when there is none.
    JsonValue Content(const std::string& path);
    /// The game's weapons: each file of `content/resources/weapons/` whose type is "WeaponData", in the folder's order.
    std::vector<JsonValue> WeaponData();
    /// Serves `value` as that file from now on, for a test that needs other content.
    void SetContent(const std::string& path, JsonValue value) { _content[path] = std::move(value); }
    /// Null for an unknown player.
    Player* FindPlayer(const std::string& userId);
    Player* FindPlayerByPublicId(const std::string& publicId);
    /// The seed of a player's own draws, such as what their boxes hold: drawn from the world's seed and the order in
    /// which the player joined, never from their user id, which the game makes up at random. The same player always
    /// has the same, and so has the player who joins a new world of the same seed at the same place.
    std::uint64_t SeedOf(const Player& player);
    /// Writes what has changed so far into the transaction, which the end of the change commits.
    void Save();

    /// Runs the change as one transaction, after moving the world on its clock: committed when it returns, and
    /// undone, the players and records included, when it throws. Not reentrant.
    void Change(FunctionRef<void(World&)> change);
    /// Should the change under way be undone, runs the work afterwards in a change of its own: for what a refusal
    /// must not take back, such as a note that a charge was handled.
    void KeepIfUndone(std::function<void(World&)> work);

    /// By user id, with dashes: the game's players and the population alike.
    Players players;
    /// What is kept apart from the players (accounts, cloud saves), by kind and then by id.
    OrderedMap<std::string, OrderedMap<std::string, JsonValue>> records;
    Rankings rankings;
    Clans clans;
    Claims claims;
    Receipts receipts;
    ChatRooms chat;

    /// The client configuration: at first, the files of `content/backend/client_config/`, each under its name.
    JsonValue clientConfig;
    /// The game server's configuration: likewise from `content/backend/sections/`.
    JsonValue backendConfig;
    /// The experiments that place each device in a group, by name: at first `content/backend/experiments.json`.
    JsonValue experiments;
    /// How far the stand-in's time is ahead of its clock.
    TimeSpan clockSkew;

    /// The ticks up to now that the world has not yet moved by; runs the clock's work for them.
    void MoveClock();
    /// The tables themselves, for the world's own parts.
    Store& Tables() { return *_store; }

private:
    JsonValue ReadFolder(const std::string& path);
    void Undo();
    void LoadRecords();
    void WriteRecords();
    void CarryOver(const std::filesystem::path& file);
    void SeedPopulation(int count);

    Options _options;
    std::uint64_t _seed = 1;
    std::map<std::string, JsonValue> _content;
    OrderedMap<std::string, OrderedMap<std::string, JsonValue>> _writtenRecords;
    std::vector<std::function<void(World&)>> _keptIfUndone;
};

}  // namespace karvex::backend
