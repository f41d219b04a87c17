#include "backend/world.h"

#include <algorithm>
#include <chrono>
#include <set>

#include "backend/world/population.h"
#include "backend/world/store.h"
#include "base/fields.h"
#include "base/files.h"
#include "base/log.h"
#include "base/strings.h"

namespace karvex::backend {
namespace {

constexpr const char* FileName = "world.sqlite";
/// What the stand-in kept before it had a store; read once, into it.
constexpr const char* OldFileName = "backend.json";
constexpr std::int64_t TickSeconds = 60;
constexpr std::int64_t MostTicksAtOnce = 24 * 60;

DateTime MachineTime() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

std::filesystem::path StoreFile(const Options& options) {
    if (options.dataFolder.empty()) return {};
    std::filesystem::create_directories(options.dataFolder);
    const std::filesystem::path file = options.dataFolder / FileName;
    // The database's journal files take its permissions: only the user reads them.
    if (!std::filesystem::exists(file)) WriteFileAtomically(file, "", {.durable = false, .userOnly = true});
    return file;
}

// A static inside the function exists from the first call on, so other source files can register
// work while their own statics are set up, in whatever order. The map runs the works of one tick
// by name, not by registration.
std::map<std::string, ClockWork>& ClockWorks() {
    static std::map<std::string, ClockWork> works;
    return works;
}

/// The players and records as the stand-in once kept them in one file.
struct OldWorld {
    OrderedMap<std::string, Player> players;
    OrderedMap<std::string, OrderedMap<std::string, JsonValue>> records;

    void Describe(Fields& fields) {
        fields("players", players);
        fields("records", records);
    }
};

}  // namespace

// A name that is already taken keeps its first work, and the result is false.
bool AddClockWork(const std::string& name, ClockWork work) {
    return ClockWorks().emplace(name, work).second;
}

void ServePlayedConfiguration(World& world) {
    world.clientConfig.Set("AppRater", JsonValue::Object({{"Enabled", true}}));
    world.clientConfig.Set("SubscriptionBundleConfig", JsonValue::Object({{"IsEnabled", true}, {"Layout", "Control"}}));
    const auto group = [](const char* name, bool revamped) {
        const JsonValue popups = JsonValue::Object(
            {{"enableRevampedLoadingPopup", revamped}, {"enableRevampedEnergyRefillPopup", revamped}});
        return JsonValue::Object(
            {{"name", name}, {"share", 50}, {"sections", JsonValue::Object({{"popupRevampConfig", popups}})}});
    };
    world.experiments.Set(
        "PopupRevamp",
        JsonValue::Object(
            {{"version", 1}, {"groups", JsonValue::Array({group("Control", false), group("Revamped", true)})}}));
}

// The store comes first because the players and the parts after them are built from it; the
// options are moved last, since StoreFile still reads them. The order of the declarations in the
// class decides this, not the order of this list.
World::World(Options options)
    : _store(std::make_unique<Store>(StoreFile(options))),
      players(*_store),
      rankings(*_store, players),
      clans(*_store, players),
      claims(*_store, players),
      receipts(*_store, players),
      _options(std::move(options)) {
    if (!_options.clock) _options.clock = MachineTime;
    if (_options.rootFolder.empty()) {
        _options.rootFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    }
    players.beforeErase = [this](const std::string& userId) { clans.RemoveEverywhere(userId); };
    clientConfig = ReadFolder("backend/client_config");
    backendConfig = ReadFolder("backend/sections");
    experiments = Content("backend/experiments.json");
    if (!experiments.IsObject()) experiments = JsonValue::Object();
    for (const std::string& name : _options.switchedOn) {
        if (std::ranges::find(DailyRewardSections, name) == std::end(DailyRewardSections)) {
            const std::vector<std::string> names(std::begin(DailyRewardSections), std::end(DailyRewardSections));
            throw Error(fmt::format("there is no section \"{}\" to switch on; there are {}", name, Join(names, ", ")));
        }
        // Changes a copy and puts it back, so the section's other settings stay; a section that is
        // missing or no object starts empty.
        JsonValue section = backendConfig[name];
        if (!section.IsObject()) section = JsonValue::Object();
        backendConfig.Set(name, section.Set("enabled", true));
    }
    // Seed, clock mark and population go in together, so a start that fails halfway leaves no seed
    // behind and the next one begins anew.
    InTransaction(_store->database, [&] {
        if (const auto seed = _store->Fact("seed")) {
            _seed = std::stoull(*seed);
        } else {
            _seed = _options.seed;
            _store->SetFact("seed", std::to_string(_seed));
            // Without this mark MoveClock would take the current tick for the last one on each
            // call, and the world would never move.
            _store->SetFact("movedUntil", std::to_string(UnixNow() / TickSeconds));
            SeedPopulation(_options.population);
            players.WriteChanges();
            players.Forget();
        }
    });
    if (!_options.dataFolder.empty()) CarryOver(_options.dataFolder / OldFileName);
    LoadRecords();
}

// Defined here because the header only declares Store, and unique_ptr needs the complete type to
// delete it.
World::~World() = default;

DateTime World::Now() const {
    return _options.clock() + clockSkew;
}

// A file once found is kept, so later edits on disk go unseen. A missing file is not remembered:
// the next call looks again.
JsonValue World::Content(const std::string& path) {
    if (const auto known = _content.find(path); known != _content.end()) return known->second;
    const std::optional<std::string> text = TryReadFile(RootFolder() / "content" / path);
    return text ? _content[path] = JsonValue::Parse(*text) : JsonValue();
}

std::vector<JsonValue> World::WeaponData() {
    std::vector<JsonValue> weapons;
    std::error_code missing;
    for (const auto& file : std::filesystem::directory_iterator(RootFolder() / "content/resources/weapons", missing)) {
        if (file.path().extension() != ".json") continue;
        JsonValue data = Content("resources/weapons/" + file.path().filename().string());
        if (data["type"].AsString() == "WeaponData") weapons.push_back(std::move(data));
    }
    return weapons;
}

Player* World::FindPlayer(const std::string& userId) {
    return players.Find(userId);
}

std::uint64_t World::SeedOf(const Player& player) {
    // Apart from the seeds that make the population's players.
    constexpr std::uint64_t OwnDraws = 0xA0761D6478BD642FULL;
    return MixSeed(_seed ^ OwnDraws, players.RowOf(player.info.userId));
}

Player* World::FindPlayerByPublicId(const std::string& publicId) {
    return players.FindByPublicId(publicId);
}

void World::Save() {
    players.WriteChanges();
    WriteRecords();
}

// The clock moves inside the transaction: if the change throws, the mark of the last tick is
// rolled back too, and the next change runs those ticks again.
void World::Change(FunctionRef<void(World&)> change) {
    // Work left over from an earlier change that succeeded must not run when this one fails.
    _keptIfUndone.clear();
    _store->database.Begin();
    try {
        MoveClock();
        change(*this);
        Save();
        _store->database.Commit();
    } catch (...) {
        Undo();
        // Taken out of the list and run only after the rollback, in a transaction of its own, so
        // that what it writes outlives the failed change.
        const auto kept = std::exchange(_keptIfUndone, {});
        if (!kept.empty()) {
            try {
                InTransaction(_store->database, [&] {
                    for (const auto& work : kept) work(*this);
                    Save();
                });
            } catch (const std::exception& exception) {
                // A failure here is only logged, because the caller must get the exception that
                // undid the change, which the throw below passes on.
                Undo();
                Log::Exception(exception, "what an undone change keeps");
            }
            players.Forget();
        }
        throw;
    }
    players.Forget();
}

void World::KeepIfUndone(std::function<void(World&)> work) {
    _keptIfUndone.push_back(std::move(work));
}

void World::Undo() {
    _store->database.Rollback();
    players.Forget();
    records = _writtenRecords;
}

// A clock that stands still or was set back runs nothing, and ticks already run are not repeated
// when it catches up.
void World::MoveClock() {
    const std::int64_t now = UnixNow() / TickSeconds;
    const std::int64_t moved = std::stoll(_store->Fact("movedUntil").value_or(std::to_string(now)));
    if (now <= moved) return;
    // With the mark at 100 and now at 103, ticks 101 to 103 run. With now at 5000 the start is
    // max(100, 3560) + 1, so 3561 to 5000 run, 1440 in all; the earlier ones are skipped for good,
    // as the mark becomes 5000.
    for (std::int64_t index = std::max(moved, now - MostTicksAtOnce) + 1; index <= now; ++index) {
        const Tick tick{index, DateTime::FromUnixMilliseconds(index * TickSeconds * 1000), MixSeed(_seed, index)};
        for (const auto& [name, work] : ClockWorks()) {
            // An exception ends only this work for this tick; the other works and the later ticks
            // go on.
            try {
                work(*this, tick);
            } catch (const std::exception& exception) {
                Log::Exception(exception, "the clock's work " + name);
            }
        }
    }
    _store->SetFact("movedUntil", std::to_string(now));
}

JsonValue World::ReadFolder(const std::string& path) {
    std::error_code missing;
    // A directory lists its files in no fixed order; the set sorts them, so they are added in the
    // same order each time.
    std::set<std::filesystem::path> names;
    for (const auto& file : std::filesystem::directory_iterator(RootFolder() / "content" / path, missing)) {
        if (file.path().extension() == ".json") names.insert(file.path().filename());
    }
    JsonValue files = JsonValue::Object();
    for (const std::filesystem::path& name : names) files.Set(name.stem().string(), Content(path / name));
    return files;
}

// Reading by rowid keeps the records in the order in which they were first stored. A value that
// does not parse becomes null instead of stopping the start.
void World::LoadRecords() {
    records.clear();
    Statement& all = _store->database.Prepare("SELECT kind, id, value FROM records ORDER BY rowid");
    all.With();
    while (all.Step()) {
        records[all.Text(0)].insert_or_assign(all.Text(1), JsonValue::TryParse(all.Text(2)).value_or(JsonValue()));
    }
    _writtenRecords = records;
}

// If the written copy holds a and b, and records now holds a changed a and a new c, then a is
// updated, c inserted and b deleted. The copy is brought into step along the way.
void World::WriteRecords() {
    Database& database = _store->database;
    for (const auto& [kind, entries] : records) {
        OrderedMap<std::string, JsonValue>& written = _writtenRecords[kind];
        for (const auto& [id, value] : entries) {
            const JsonValue* before = written.Find(id);
            if (before && *before == value) continue;
            // The upsert keeps an existing row's rowid, so a changed record holds its place in
            // LoadRecords; deleting and inserting it again could move it.
            database
                .Prepare(
                    "INSERT INTO records (kind, id, value) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (kind, id) DO UPDATE SET value = ?3")
                .With(kind, id, value.Dump())
                .Run();
            written.insert_or_assign(id, value);
        }
    }
    for (auto& [kind, written] : _writtenRecords) {
        const auto* entries = records.Find(kind);
        for (const std::string& id : written.Keys()) {
            if (entries && entries->contains(id)) continue;
            database.Prepare("DELETE FROM records WHERE kind = ?1 AND id = ?2").With(kind, id).Run();
            written.erase(id);
        }
    }
}

void World::CarryOver(const std::filesystem::path& file) {
    const std::optional<std::string> text = TryReadFile(file);
    if (!text) return;
    OldWorld old;
    if (!ReadJsonText(*text, old)) {
        Log::Warning("{} is damaged; it is set aside and not carried into the world", file.string());
        RenameFile(file, file.string() + ".damaged");
        return;
    }
    InTransaction(_store->database, [&] {
        for (auto& [userId, player] : old.players) players.emplace(userId, std::move(player));
        players.WriteChanges();
        players.Forget();
        // Starts from what the table holds, so an old record replaces a stored one of the same
        // kind and id, and the others stay.
        LoadRecords();
        for (auto& [kind, entries] : old.records) {
            for (auto& [id, value] : entries) records[kind].insert_or_assign(id, std::move(value));
        }
        WriteRecords();
    });
    Log::Info("{} is carried into {}", file.string(), (_options.dataFolder / FileName).string());
    // Renamed only after the transaction, so a failure before that leaves the file in place for
    // the next start.
    RenameFile(file, file.string() + ".carried");
}

// Reached only for a new world, inside the constructor's transaction; a count of 0 adds nobody.
void World::SeedPopulation(int count) {
    if (count > 0) _store->WithoutSearchIndexes([&] { Populate(*this, count); });
}

}  // namespace karvex::backend
