#include "game/profile/custom_prefs.h"

#include "base/errors.h"
#include "base/ordered_map.h"
#include "engine/device/preferences.h"
#include "engine/scene/global.h"

namespace karvex::profile {

namespace {

KARVEX_ENUM(SaveTag, Ints, Strings, Floats);

template <class T>
using Entries = CustomPrefs::Entries<T>;

Global<Entries<int>> ints;
Global<Entries<std::string>> strings;
Global<Entries<float>> floats;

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

template <class T, class Read>
void MergeEntries(const core::SaveObject& section, SaveTag tag, Entries<T>& entries, Read read) {
    if (!section.Has(tag)) return;
    if (!section[tag].IsObject()) throw FormatError(fmt::format("CustomPrefs: {} is not an object", EnumName(tag)));
    for (const auto& [key, value] : section[tag].AsObject()) entries[key] = (value.*read)();
}

void Migrate() {
    const std::string key = "ShowedControlsPopup";
    if (!CustomPrefs::HasKey(key)) CustomPrefs::SetInt(key, Preferences::GetInt(key, 0));
}

}  // namespace

CustomPrefs::Entries<int>& CustomPrefs::Ints() {
    return *ints;
}

CustomPrefs::Entries<std::string>& CustomPrefs::Strings() {
    return *strings;
}

CustomPrefs::Entries<float>& CustomPrefs::Floats() {
    return *floats;
}

bool CustomPrefs::HasKey(const std::string& key) {
    return ints->contains(key) || strings->contains(key) || floats->contains(key);
}

int CustomPrefs::GetInt(const std::string& key, int defaultValue) {
    return ValueOr(*ints, key, defaultValue);
}

void CustomPrefs::SetInt(const std::string& key, int value) {
    (*ints)[key] = value;
}

int CustomPrefs::GetIntOrPreference(const std::string& key, int defaultValue) {
    return GetInt(key, Preferences::GetInt(key, defaultValue));
}

bool CustomPrefs::GetBool(const std::string& key, bool defaultValue) {
    return GetInt(key, defaultValue ? 1 : 0) > 0;
}

void CustomPrefs::SetBool(const std::string& key, bool value) {
    SetInt(key, value ? 1 : 0);
}

std::string CustomPrefs::GetString(const std::string& key, const std::string& defaultValue) {
    return ValueOr(*strings, key, defaultValue);
}

void CustomPrefs::SetString(const std::string& key, std::string value) {
    (*strings)[key] = std::move(value);
}

float CustomPrefs::GetFloat(const std::string& key, float defaultValue) {
    return ValueOr(*floats, key, defaultValue);
}

void CustomPrefs::SetFloat(const std::string& key, float value) {
    (*floats)[key] = value;
}

core::SaveValue CustomPrefs::Save() {
    core::SaveObject section;
    section.Set(SaveTag::Ints, SaveEntries(*ints));
    section.Set(SaveTag::Strings, SaveEntries(*strings));
    section.Set(SaveTag::Floats, SaveEntries(*floats));
    return section;
}

void CustomPrefs::Load(const core::SaveValue& value) {
    if (!value.IsObject()) return;
    MergeEntries(value.AsObject(), SaveTag::Ints, *ints, &core::SaveValue::AsInt);
    MergeEntries(value.AsObject(), SaveTag::Strings, *strings, &core::SaveValue::AsString);
    MergeEntries(value.AsObject(), SaveTag::Floats, *floats, &core::SaveValue::AsFloat);
    Migrate();
}

}  // namespace karvex::profile
