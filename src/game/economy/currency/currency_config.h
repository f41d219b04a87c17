#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/ordered_map.h"

namespace karvex {
class Fields;
}

namespace karvex::economy {

/// The names of the profile's currencies, and of the one generic currency that the game itself knows.
struct CurrenciesConstants {
    static constexpr const char* SoftCurrencyCoinName = "SoftCurrency";
    static constexpr const char* HardCurrencyCoinName = "HardCurrency";
    static constexpr const char* PvpCurrencyCoinName = "PvpCurrency";
    static constexpr const char* LegacyTrophiesCurrencyName = "legacyTrophies";
};

/// The player's amount of one generic currency.
struct CurrencyValue {
    int value = 0;

    void Describe(Fields& fields);
};

using CurrencyValues = OrderedMap<std::string, CurrencyValue>;

/// The server's configuration of one generic currency. All of them are kept in the preferences.
// One type is both a currency's configuration and, through its static members, the process-wide registry of them all:
// `Instance` is the registry's enumerable instance, loaded on first use; its size is the count of configured
// currencies, which no caller asks for by itself.
struct CurrencyConfig {
    using Map = OrderedMap<std::string, CurrencyConfig>;

    /// The entry of the currency table that draws it, when that is not its own name.
    std::optional<std::string> spriteBundle;

    void Describe(Fields& fields);

    static const Map& Instance();
    /// Reads the stored configuration, unless one is held already. Every other member does so first.
    static void LoadCachedData();
    /// Null when the server has not configured that name.
    static const CurrencyConfig* GetCurrencyConfig(std::string_view name);
    /// Replaces them all, and stores them.
    static void SaveConfig(Map configs);
    /// All of them as one JSON object, as they are stored.
    static std::string ToJson();
};

}  // namespace karvex::economy
