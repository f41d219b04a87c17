#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"

namespace karvex::clans {

/// The emblems a clan can choose; `None` for a clan without one.
KARVEX_ENUM(ClanEmblem, None, Emblem1, Emblem2, Emblem3, Emblem4, Emblem5, Emblem6, Emblem7, Emblem8, Emblem9, Emblem10,
            Emblem11, Emblem12, Emblem13, Emblem14, Emblem15, Emblem16, Emblem17, Emblem18, Emblem19, Emblem20,
            Emblem21, Emblem22, Emblem23, Emblem24, Emblem25, Emblem26, Emblem27, Emblem28, Emblem29, Emblem30,
            Emblem31, Emblem32, Emblem33, Emblem34, Emblem35, Emblem36, Emblem37, Emblem38, Emblem39, Emblem40,
            Emblem41, Emblem42, Emblem43, Emblem44);

/// A country's flag: its code, name, continent and picture. The fields hold the catalogue's own values; `Shown` gives
/// them as players see them, which differs only in the China-compliant edition. A flag is a plain record built from
/// an entry of the countries' catalogue ("clans/Countries") rather than an asset of its own per country, and its
/// picture is found by its code (see `GameCountries`) rather than by a path kept with it.
struct FlagData {
    KARVEX_ENUM(Continent, Europe, AfricaMiddleEastAndIndia, LatinAmericaAndTheCaribbean, AsiaPacific,
                UnitedStatesCanadaAndPuertoRico, Other);

    /// Upper-case ISO code; "" for the default flag.
    std::string CountryCode;
    /// None: no picture. The widgets draw a sprite as they draw a texture, so the flag has no texture of its own.
    Sprite Sprite;
    std::string CountryName;
    Continent FlagContinent = Continent::Other;

    const std::string& Code() const { return CountryCode; }
    /// A fixed text for each continent; empty for a value outside them.
    static std::string ContinentName(Continent continent);
    /// China's flag in the China-compliant edition, where every flag reads as China's; else this flag.
    FlagData ChinaFlagDataOverrider() const;
    /// As players see the flag: in the China-compliant edition China's localized name, continent and picture under
    /// this flag's own code.
    FlagData Shown() const;
};

/// Helpers over lists of flags.
struct FlagDataExtensions {
    /// The flags of a continent, in order; the China-compliant edition judges each by China's continent. Collected at
    /// once rather than followed lazily: a caller may pass a list that its own getter returns, which a lazy view would
    /// outlive.
    static std::vector<FlagData> OfContinent(const std::vector<FlagData>& items, FlagData::Continent continent);
    /// The first flag whose code equals the given one in upper case.
    static std::optional<FlagData> Get(const std::vector<FlagData>& items, const std::string& countryCode);
};

/// A country of the squad form's picker.
struct FlagInfo {
    std::string CountryName;
    std::string CountryCode;
    karvex::Sprite CountryIcon;

    FlagInfo() = default;
    explicit FlagInfo(const FlagData& flag)
        : CountryName(flag.CountryName), CountryCode(flag.CountryCode), CountryIcon(flag.Sprite) {}
};

/// The countries that players and squads can name: "clans/Countries".
class CountriesData : public Asset {
public:
    struct Country {
        std::string name;
        std::string code;
        FlagData::Continent continent = FlagData::Continent::Other;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    const std::vector<Country>& Countries() const { return _countries; }

private:
    std::vector<Country> _countries;
};

/// The names by which earlier versions of the game stored a player's country, each with the flag it stands for:
/// "clans/LegacyCountriesToFlag". The two lists run side by side.
class LegacyCountriesToFlag : public Asset {
public:
    void Describe(Fields& fields) override;

    /// Sets each legacy name's flag in the table, in list order, replacing an entry of the same key.
    void FillDictionary(std::map<std::string, FlagData>& flags) const;
    /// How many legacy names the asset lists, for the countries' tests.
    int LegacyCountryNamesCount() const { return static_cast<int>(_legacyCountryNames.size()); }

private:
    std::vector<std::string> _legacyCountryNames;
    /// The country codes of the flags, at the same places as their names: a country is an entry of the catalogue
    /// rather than an asset of its own, so a flag is named by its code.
    std::vector<std::string> _matchingFlagDatas;
};

/// The countries of the squad forms and the flags of players and squads. The table of flags by code and legacy name,
/// and the list of all flags, are kept here over the countries' catalogue rather than on the PvP manager: records
/// loaded with the save, before the PvP manager is made, read their flags too, so a flag is always answered (the
/// default flag at worst) and never none.
struct GameCountries {
    /// The flag of a known code or legacy country name; else the flag of a code of two letters, or the default flag
    /// for a missing or malformed code.
    static FlagData GetFlagByCountryCode(const std::string& countryCode);
    /// Every known country, the local player's first. The list's one read-out: it is built at each call, so there is
    /// no kept `CountryFlags` list beside it to read.
    static std::vector<FlagInfo> GetCountries();
    /// All countries for an empty text; else those whose names hold the text, ignoring case, or all when none does.
    static std::vector<FlagInfo> SearchCountries(const std::string& countryName);
    static std::optional<FlagInfo> SearchCountryByCountryCode(const std::string& countryCode);
    /// A known country of exactly that name.
    static bool IsValidCountry(const std::optional<FlagInfo>& country);
    /// Looked up in the list at each call, as the list itself is built at each call.
    static std::optional<FlagInfo> China();
    /// The flag of a code as the catalogue has it, without the China-compliant edition's override.
    static std::optional<FlagData> CatalogueFlag(const std::string& countryCode);
};

}  // namespace karvex::clans
