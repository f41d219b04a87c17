#include "backend/world.h"

#include <chrono>
#include <set>

#include "base/fields.h"
#include "base/files.h"
#include "base/log.h"

namespace karvex::backend {
namespace {

constexpr const char* FileName = "backend.json";

DateTime MachineTime() {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return DateTime::FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count());
}

}  // namespace

World::World(Options options) : _options(std::move(options)) {
    if (!_options.clock) _options.clock = MachineTime;
    if (_options.rootFolder.empty()) {
        _options.rootFolder = std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
    }
    clientConfig = ReadFolder("backend/client_config");
    backendConfig = ReadFolder("backend/sections");
    Load();
}

DateTime World::Now() const {
    return _options.clock() + clockSkew;
}

JsonValue World::Content(const std::string& path) {
    if (const auto known = _content.find(path); known != _content.end()) return known->second;
    const std::optional<std::string> text = TryReadFile(RootFolder() / "content" / path);
    return text ? _content[path] = JsonValue::Parse(*text) : JsonValue();
}

Player* World::FindPlayer(const std::string& userId) {
    return players.Find(userId);
}

void World::Save() {
    if (_options.dataFolder.empty()) return;
    std::string text = ToJson(*this).Dump(1);
    if (text == _savedText) return;
    WriteFileAtomically(_options.dataFolder / FileName, text, {.durable = false, .userOnly = true});
    _savedText = std::move(text);
}

void World::Describe(Fields& fields) {
    fields("players", players);
    fields("records", records);
}

JsonValue World::ReadFolder(const std::string& path) {
    std::error_code missing;
    std::set<std::filesystem::path> names;
    for (const auto& file : std::filesystem::directory_iterator(RootFolder() / "content" / path, missing)) {
        if (file.path().extension() == ".json") names.insert(file.path().filename());
    }
    JsonValue files = JsonValue::Object();
    for (const std::filesystem::path& name : names) files.Set(name.stem().string(), Content(path / name));
    return files;
}

void World::Load() {
    if (_options.dataFolder.empty()) return;
    const std::filesystem::path file = _options.dataFolder / FileName;
    const std::optional<std::string> text = TryReadFile(file);
    if (!text || ReadJsonText(*text, *this)) return;
    Log::Warning("{} is damaged; it is set aside and the stand-in starts without players", file.string());
    RenameFile(file, file.string() + ".damaged");
}

}  // namespace karvex::backend
