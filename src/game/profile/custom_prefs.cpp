/*
 * Keeps small settings as key-value pairs in three maps, one per value type, behind static calls.
 * Getters and setters work on memory alone, apart from one getter that falls back to the device's
 * preferences. Save turns the maps into one object with a member per type, and Load merges such an
 * object back over them, then fills in a key that may exist only in the device's preferences.
 */
#include "game/profile/custom_prefs.h"

#include "base/errors.h"
#include "base/ordered_map.h"
#include "engine/device/preferences.h"

namespace karvex::profile {

namespace {

using SaveTag = CustomPrefs::SaveTag;

template <class T>
using Entries = CustomPrefs::Entries<T>;

// Looks up with find rather than operator[], so reading a missing key never adds an entry that
// would then be saved.
template <class T>
T ValueOr(const Entries<T>& entries, const std::string& key, const T& defaultValue) {
    const auto entry = entries.find(key);
    return entry == entries.end() ? defaultValue : entry->second;
}

template <class T>
core::SaveObject SaveEntries(const Entries<T>& entries) {
    core::SaveObject save;
    for (const auto& [key, value] : entries) save.Set(key, value);
    return save;
}

// Loaded values replace those under the same key, and keys the section lacks stay. `read` is the
// SaveValue accessor that matches T.
template <class T, class Read>
void MergeEntries(const core::SaveObject& section, SaveTag tag, Entries<T>& entries, Read read) {
    if (!section.Has(tag)) return;
    if (!section[tag].IsObject()) throw FormatError(fmt::format("CustomPrefs: {} is not an object", EnumName(tag)));
    for (const auto& [key, value] : section[tag].AsObject()) entries[key] = (value.*read)();
}

}  // namespace

// The engine's process-wide slot: the instance outlives a restart through the reset scene, and ends with the engine.
Global<CustomPrefs> CustomPrefs::_instance{[] { return CustomPrefs(); }};

CustomPrefs& CustomPrefs::Instance() {
    return *_instance;
}

CustomPrefs::Entries<int>& CustomPrefs::Ints() {
    return Instance()._ints;
}

CustomPrefs::Entries<std::string>& CustomPrefs::Strings() {
    return Instance()._strings;
}

CustomPrefs::Entries<float>& CustomPrefs::Floats() {
    return Instance()._floats;
}

// The maps are independent, so one key may stand in several of them; a hit in one is enough.
bool CustomPrefs::HasKey(const std::string& key) {
    return Ints().contains(key) || Strings().contains(key) || Floats().contains(key);
}

int CustomPrefs::GetInt(const std::string& key, int defaultValue) {
    return ValueOr(Ints(), key, defaultValue);
}

void CustomPrefs::SetInt(const std::string& key, int value) {
    Ints()[key] = value;
}

// The preference is read on each call, even when the map holds the key, and is not copied into the
// map.
int CustomPrefs::GetIntOrPreference(const std::string& key, int defaultValue) {
    return GetInt(key, Preferences::GetInt(key, defaultValue));
}

// Only positive numbers count as true: a stored 2 gives true, 0 and -1 give false.
bool CustomPrefs::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) > 0;
}

void CustomPrefs::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

std::string CustomPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return ValueOr(Strings(), key, defaultValue);
}

void CustomPrefs::SetString(const std::string& key, std::string value) {
    Strings()[key] = std::move(value);
}

float CustomPrefs::GetFloat(const std::string& key, float defaultValue) {
    return ValueOr(Floats(), key, defaultValue);
}

void CustomPrefs::SetFloat(const std::string& key, float value) {
    Floats()[key] = value;
}

core::SaveValue CustomPrefs::Save() {
    core::SaveObject section;
    section.Set(SaveTag::Ints, SaveEntries(Ints()));
    section.Set(SaveTag::Strings, SaveEntries(Strings()));
    section.Set(SaveTag::Floats, SaveEntries(Floats()));
    return section;
}

void CustomPrefs::Migrate() {
    const std::string key = "ShowedControlsPopup";
    // Runs after the merges, so a loaded value wins over the device's; once set, the key makes
    // later calls do nothing.
    if (!HasKey(key)) SetInt(key, Preferences::GetInt(key, 0));
}

// A save without the section keeps the preferences as they are; one whose section is damaged fails its load.
void CustomPrefs::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    MergeEntries(value.AsObject(), SaveTag::Ints, Ints(), &core::SaveValue::AsInt);
    MergeEntries(value.AsObject(), SaveTag::Strings, Strings(), &core::SaveValue::AsString);
    MergeEntries(value.AsObject(), SaveTag::Floats, Floats(), &core::SaveValue::AsFloat);
    Migrate();
}

}  // namespace karvex::profile
