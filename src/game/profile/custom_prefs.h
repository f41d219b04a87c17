#pragma once

#include <string>

#include "base/enum.h"
#include "base/ordered_map.h"
#include "engine/scene/global.h"
#include "framework/core/save/save_value.h"

namespace karvex::profile {

/// Small settings that travel in the save document. They last through a restart, and reach storage with the next save.
/// There is one instance, made on first use and kept for the life of the process; every call is static and acts on it.
class CustomPrefs {
public:
    /// In the order the keys were first set, which is the order they are saved in.
    template <class T>
    using Entries = OrderedMap<std::string, T>;

    /// The members of the save section.
    KARVEX_ENUM(SaveTag, Ints, Strings, Floats);

    /// The single instance, made with three empty maps on the first call.
    static CustomPrefs& Instance();

    /// The live maps.
    static Entries<int>& Ints();
    static Entries<std::string>& Strings();
    static Entries<float>& Floats();

    static bool HasKey(const std::string& key);
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    /// For a setting that older versions kept in the device's preferences.
    static int GetIntOrPreference(const std::string& key, int defaultValue);
    static bool GetBool(const std::string& key, bool defaultValue = false);
    static void SetBool(const std::string& key, bool value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, std::string value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);

    static core::SaveValue Save();
    /// Merges the section over what is in memory.
    static void Load(const core::SaveValue& value);

private:
    CustomPrefs() = default;

    /// Copies once what older versions kept in the device's preferences, so that after a load the key exists.
    static void Migrate();

    static Global<CustomPrefs> _instance;

    Entries<int> _ints;
    Entries<std::string> _strings;
    Entries<float> _floats;
};

}  // namespace karvex::profile
