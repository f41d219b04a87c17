#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "backend/player.h"
#include "base/date_time.h"
#include "base/enum.h"
#include "base/json.h"

namespace karvex::backend {

/// The web services. The game chooses its headers by host, so each has a loopback address of its own, from 127.0.0.1
/// up.
KARVEX_ENUM(Host, Game, Accounts, Metrics, Logs, Store, Configuration, Experiments);

struct Options {
    /// Where "backend.json" keeps the players; when empty they last only as long as the stand-in.
    std::filesystem::path dataFolder;
    /// Holds `content` and `generated`; the parent of the program's folder when empty.
    std::filesystem::path rootFolder;
    /// UTC; the machine's when empty. It is called from the stand-in's threads.
    std::function<DateTime()> clock;
    /// 0 takes any free port.
    int socketPort = 0;
    int matchPort = 0;
    int httpPort = 0;
};

/// What the stand-in knows: its players, its clock, and the content that it serves.
class World {
public:
    explicit World(Options options);

    DateTime Now() const;
    std::int64_t UnixNow() const { return Now().ToUnixSeconds(); }
    const std::filesystem::path& RootFolder() const { return _options.rootFolder; }

    /// A JSON file below `content/`, read once; null when there is none.
    JsonValue Content(const std::string& path);
    /// Null for an unknown player.
    Player* FindPlayer(const std::string& userId);
    /// Writes the players and the records, if they have changed.
    void Save();

    /// By user id, with dashes.
    OrderedMap<std::string, Player> players;
    /// What is kept apart from the players (accounts, cloud saves), by kind and then by id.
    OrderedMap<std::string, OrderedMap<std::string, JsonValue>> records;

    /// The client configuration: at first, the files of `content/backend/client_config/`, each under its name.
    JsonValue clientConfig;
    /// The game server's configuration: likewise from `content/backend/sections/`.
    JsonValue backendConfig;
    /// How far the stand-in's time is ahead of its clock.
    TimeSpan clockSkew;

    void Describe(Fields& fields);

private:
    JsonValue ReadFolder(const std::string& path);
    void Load();

    Options _options;
    std::map<std::string, JsonValue> _content;
    std::string _savedText;
};

}  // namespace karvex::backend
