/*
 * Keeps small typed values in a map in memory and mirrors them to a JSON file. The static
 * Preferences calls forward to one global store, which loads the file when it is constructed.
 * Changes only mark the store as changed; the file is written by an explicit save, when the pause
 * state changes, or when the store is destroyed. A file that cannot be used is renamed rather than
 * overwritten, and the store then starts empty.
 */
#include "engine/device/preferences.h"

#include <filesystem>
#include <map>
#include <utility>
#include <variant>

#include "base/errors.h"
#include "base/files.h"
#include "base/json.h"
#include "base/log.h"
#include "engine/device/data_folder.h"
#include "engine/scene/application.h"
#include "engine/scene/global.h"

namespace karvex {
namespace {

using Value = std::variant<int, float, std::string>;

// Looks at the entry itself and does not follow links, so a link to nothing still counts as
// existing. An error while looking counts as absent.
bool Exists(const std::filesystem::path& path) {
    std::error_code ignored;
    return std::filesystem::exists(std::filesystem::symlink_status(path, ignored));
}

// An integer is a JSON number and a text a JSON string; a float is wrapped, as {"float": 1}, to stay one.
JsonValue ToJsonValue(const Value& value) {
    if (const auto* number = std::get_if<float>(&value)) return JsonValue::Object({{"float", *number}});
    if (const auto* number = std::get_if<int>(&value)) return *number;
    return std::get<std::string>(value);
}

// The wrapped float has to be told apart first: {"float": 1} comes back as 1.0F, while a bare 1 is
// an integer.
Value FromJsonValue(const JsonMember& member) {
    if (member.value.Contains("float")) return member.value["float"].AsFloat();
    if (const auto number = member.value.TryInt()) return *number;
    if (const auto text = member.value.TryString()) return *text;
    throw FormatError("\"" + member.key + "\" is no integer, float or text");
}

/// The preferences in memory, with the file that they come from.
class PreferenceStore : public Tracked {
public:
    PreferenceStore() : _file(DataFolder::Path() / "preferences.json") {
        Load();
        Application::PauseChanged().Subscribe(this, &PreferenceStore::Save);
    }

    ~PreferenceStore() override { Save(); }

    // The type of the fallback picks the alternative, and nothing is converted: a key holding the
    // integer 3, read with a float fallback, gives the fallback.
    template <class T>
    T Get(std::string_view key, T fallback) const {
        const auto found = _values.find(key);
        const T* value = found == _values.end() ? nullptr : std::get_if<T>(&found->second);
        return value ? *value : fallback;
    }

    void Set(std::string_view key, Value value) {
        const auto [entry, added] = _values.try_emplace(std::string(key));
        // A new entry starts as the integer 0, so storing 0 under a new key would look like no
        // change without `added`. Setting an equal value again leaves the store unchanged and
        // spares a write; a change of type alone, such as 0 to 0.0F, counts as a change.
        _changed |= added || entry->second != value;
        entry->second = std::move(value);
    }

    bool Has(std::string_view key) const { return _values.contains(key); }
    void Delete(std::string_view key) { _changed |= _values.erase(std::string(key)) > 0; }
    // Clearing a store that is already empty is no change, so it causes no write.
    void Clear() { _changed |= !std::exchange(_values, {}).empty(); }

    bool Save() {
        if (!_changed) return true;
        try {
            JsonValue document = JsonValue::Object();
            for (const auto& [key, value] : _values) document.Set(key, ToJsonValue(value));
            // The user id is kept here, and is the player's credential.
            WriteFileAtomically(_file, document.Dump(1), {.durable = false, .userOnly = true});
            // Reached only once the write has succeeded. After an exception the mark stays, which
            // makes this call answer false and the next save try again.
            _changed = false;
        } catch (const std::exception& error) {
            Log::Error("Cannot save the preferences: {}", error.what());
        }
        return !_changed;
    }

private:
    void Load() {
        // No file at all is the normal first run: the store stays empty and nothing is logged.
        if (!FileExists(_file)) {
            // A folder or the like in its place would make every save of the preferences fail.
            if (Exists(_file)) {
                Log::Error("{} is not a file; it is set aside as {}", _file.string(), SetAside().filename().string());
            }
            return;
        }
        try {
            const JsonValue document = JsonValue::Parse(ReadFile(_file));
            if (!document.IsObject()) throw FormatError("expected an object");
            for (const JsonMember& member : document.Members()) _values.emplace(member.key, FromJsonValue(member));
        } catch (const Error& error) {
            // Members read before the faulty one are dropped too, so the store never holds half a
            // file.
            _values.clear();
            // The parser goes on to quote what it read, which may be the credential.
            const std::string_view problem = error.what();
            // The rename happens inside SetAside, called here as an argument of the log message;
            // without it the next save would replace the damaged file. When the message has no ";
            // last read" part, substr keeps all of it.
            Log::Error("{}: {}; it is set aside as {}", _file.string(), problem.substr(0, problem.find("; last read")),
                       SetAside().filename().string());
        }
    }

    std::filesystem::path SetAside() const {
        std::filesystem::path aside = _file.string() + ".damaged";
        // Earlier damaged files are kept: the names tried are "preferences.json.damaged", then
        // ".damaged2", ".damaged3" and so on.
        for (int number = 2; Exists(aside); ++number) aside = _file.string() + ".damaged" + std::to_string(number);
        Log::Catching([&] { RenameFile(_file, aside); });
        return aside;
    }

    std::filesystem::path _file;
    // The transparent comparison lets a string_view be looked up without building a string.
    std::map<std::string, Value, std::less<>> _values;
    bool _changed = false;
};

Global<PreferenceStore> store;

}  // namespace

int Preferences::GetInt(std::string_view key, int fallback) {
    return store->Get(key, fallback);
}
float Preferences::GetFloat(std::string_view key, float fallback) {
    return store->Get(key, fallback);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) {
    // The fallback becomes a std::string because its type selects the alternative that Get looks
    // for.
    return store->Get(key, std::string(fallback));
}

void Preferences::SetInt(std::string_view key, int value) {
    store->Set(key, value);
}
void Preferences::SetFloat(std::string_view key, float value) {
    store->Set(key, value);
}
void Preferences::SetString(std::string_view key, std::string value) {
    store->Set(key, std::move(value));
}
bool Preferences::HasKey(std::string_view key) {
    return store->Has(key);
}
void Preferences::DeleteKey(std::string_view key) {
    store->Delete(key);
}
void Preferences::DeleteAll() {
    store->Clear();
}
bool Preferences::Save() {
    return store->Save();
}

}  // namespace karvex
