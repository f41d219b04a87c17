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

/// The server's configuration of one generic currency.
struct CurrencyConfig {
    /// The entry of the currency table that draws it, when that is not its own name.
    std::optional<std::string> spriteBundle;

    void Describe(Fields& fields);
};

namespace configs {

/// The process-wide registry of the server's configurations of the generic currencies, by name. It is read from the
/// preferences the first time any of its members is used, and replaced whole, and stored, by every successful fetch.
class CurrencyConfig {
public:
    using Map = OrderedMap<std::string, economy::CurrencyConfig>;

    /// The registry, made on first use; it enumerates the (name, configuration) pairs.
    static const CurrencyConfig& Instance();
    /// Reads the stored configuration, unless one is held already.
    static void LoadCachedData();
    /// Null when the server has not configured that name.
    static const economy::CurrencyConfig* GetCurrencyConfig(std::string_view name);
    /// Replaces them all, and stores them.
    static void SaveConfig(Map configs);
    /// All of them as one JSON object, as they are stored.
    static std::string ToJson();
    /// How many currencies the server configures.
    static int Count();

    Map::const_iterator begin() const { return _configs->begin(); }
    Map::const_iterator end() const { return _configs->end(); }

private:
    std::optional<Map> _configs;
};

}  // namespace configs

}  // namespace karvex::economy
