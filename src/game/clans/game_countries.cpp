#include "game/clans/game_countries.h"

#include <algorithm>
#include <cctype>

#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/scene/engine.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/app/holdings.h"
#include "game/compliance/china_country_flag_policy.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::clans {

KARVEX_ASSET(CountriesData);
KARVEX_ASSET(LegacyCountriesToFlag);

namespace {

/// The catalogue ships with the game; only where no engine loads resources (records read before it runs) is it
/// missing, and every lookup then finds no country.
Ref<CountriesData> Catalogue() {
    return Resources::Load<CountriesData>("clans/Countries");
}

const CountriesData::Country* Known(std::string_view code) {
    const Ref<CountriesData> catalogue = Catalogue();
    if (!catalogue) return nullptr;
    for (const auto& country : catalogue->Countries()) {
        if (EqualsIgnoreCase(country.code, code)) return &country;
    }
    return nullptr;
}

/// Each country's flag picture is the texture of its code in this folder; a country without one has no picture.
constexpr std::string_view FlagPictures = "Textures/Flags/";

/// The flag's picture is the resource named by its code under the flags' folder, so the catalogue keeps no path for it.
FlagData FlagOf(const CountriesData::Country& country) {
    const std::string picture = std::string(FlagPictures) + country.code;
    return {country.code, Resources::Exists(picture) ? Sprite(picture) : Sprite(), country.name, country.continent};
}

/// The flags by code, then by legacy name, so that a legacy name equal to a code wins. Built again only when the
/// catalogue or the legacy table is another asset.
const std::map<std::string, FlagData>& FlagTable() {
    static struct {
        const CountriesData* catalogue = nullptr;
        const LegacyCountriesToFlag* legacy = nullptr;
        std::map<std::string, FlagData> flags;
    } table;
    // Records read before the engine runs (or without one) know only codes.
    if (!Engine::Exists()) {
        static const std::map<std::string, FlagData> none;
        return none;
    }
    const Ref<CountriesData> catalogue = Catalogue();
    const Ref<LegacyCountriesToFlag> legacy = Resources::Load<LegacyCountriesToFlag>("clans/LegacyCountriesToFlag");
    if (table.catalogue == catalogue.Get() && table.legacy == legacy.Get()) return table.flags;
    table.catalogue = catalogue.Get();
    table.legacy = legacy.Get();
    table.flags.clear();
    // Both tables ship with the game's resources, which every running engine reads.
    for (const auto& country : catalogue->Countries()) table.flags.insert_or_assign(country.code, FlagOf(country));
    legacy->FillDictionary(table.flags);
    return table.flags;
}

}  // namespace

std::string FlagData::ContinentName(Continent continent) {
    switch (continent) {
        case Continent::Europe: return "Europe";
        case Continent::AfricaMiddleEastAndIndia: return "Africa Middle East and India";
        case Continent::LatinAmericaAndTheCaribbean: return "Latin America and the Caribbean";
        case Continent::AsiaPacific: return "Asia Pacific";
        case Continent::UnitedStatesCanadaAndPuertoRico: return "United States, Canada and Puerto Rico";
        case Continent::Other: return "Other";
    }
    return "";
}

namespace {

/// Records read before the engine runs know no edition, and keep their own flags.
bool ChinaCompliant() {
    return Engine::Exists() && core::RuntimeInfo::IsChineseCompliant();
}

}  // namespace

FlagData FlagData::ChinaFlagDataOverrider() const {
    if (!ChinaCompliant()) return *this;
    return compliance::ChinaCountryFlagPolicy::GetChinaFlag().value_or(*this);
}

FlagData FlagData::Shown() const {
    if (!ChinaCompliant()) return *this;
    const FlagData china = ChinaFlagDataOverrider();
    return {CountryCode, china.Sprite, localization::Localization::Get(china.CountryName), china.FlagContinent};
}

std::vector<FlagData> FlagDataExtensions::OfContinent(const std::vector<FlagData>& items,
                                                      FlagData::Continent continent) {
    std::vector<FlagData> found;
    for (const FlagData& flag : items) {
        if (flag.ChinaFlagDataOverrider().FlagContinent == continent) found.push_back(flag);
    }
    return found;
}

std::optional<FlagData> FlagDataExtensions::Get(const std::vector<FlagData>& items, const std::string& countryCode) {
    std::string code = countryCode;
    for (char& letter : code) letter = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    for (const FlagData& flag : items) {
        if (flag.CountryCode == code) return flag;
    }
    return std::nullopt;
}

void CountriesData::Country::Describe(Fields& fields) {
    fields("name", name);
    fields("code", code);
    fields("continent", continent);
}

void CountriesData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("countries", _countries);
}

void LegacyCountriesToFlag::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("legacyCountryNames", _legacyCountryNames);
    fields("matchingFlagDatas", _matchingFlagDatas);
}

void LegacyCountriesToFlag::FillDictionary(std::map<std::string, FlagData>& flags) const {
    // Lists of different lengths (a slip in the asset) pair only as far as both run, and the slip is reported.
    const std::size_t count = std::min(_legacyCountryNames.size(), _matchingFlagDatas.size());
    if (count != _legacyCountryNames.size() || count != _matchingFlagDatas.size())
        Log::Warning("LegacyCountriesToFlag {}: {} names for {} flags", Name(), _legacyCountryNames.size(),
                     _matchingFlagDatas.size());
    for (std::size_t i = 0; i < count; ++i) {
        const CountriesData::Country* country = Known(_matchingFlagDatas[i]);
        if (!country) {
            Log::Warning("LegacyCountriesToFlag {}: \"{}\" names no known country", Name(), _matchingFlagDatas[i]);
            continue;
        }
        flags.insert_or_assign(_legacyCountryNames[i], FlagOf(*country));
    }
}

FlagData GameCountries::GetFlagByCountryCode(const std::string& countryCode) {
    const auto& flags = FlagTable();
    if (const auto found = flags.find(countryCode); found != flags.end()) return found->second.Shown();
    // A well-formed code that the catalogue lacks keeps its code rather than falling to the default flag: the code is
    // the player's country for the game server and names his regional chat room, and would otherwise be lost.
    if (countryCode.size() != 2) return FlagData{}.Shown();
    std::string code;
    for (const char letter : countryCode) {
        if (!std::isalpha(static_cast<unsigned char>(letter))) return FlagData{}.Shown();
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    if (const auto* country = Known(code)) return FlagOf(*country).Shown();
    return FlagData{code, {}, code, FlagData::Continent::Other}.Shown();
}

std::optional<FlagData> GameCountries::CatalogueFlag(const std::string& countryCode) {
    if (const auto* country = Known(countryCode)) return FlagOf(*country);
    return std::nullopt;
}

// Built at each call rather than once for the run: the player may pick another country during the run, and a list kept
// from the first call would go on putting the old one first. The own country is the entry named as the player's
// flag.
std::vector<FlagInfo> GameCountries::GetCountries() {
    std::vector<FlagInfo> countries;
    const Ref<CountriesData> catalogue = Catalogue();
    if (!catalogue) return countries;
    for (const auto& country : catalogue->Countries()) countries.emplace_back(FlagOf(country).Shown());
    const auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    if (pvp && !pvp->Player().countryCode.empty() && !countries.empty()) {
        const std::string ownName = GetFlagByCountryCode(pvp->Player().countryCode).CountryName;
        const auto own = std::find_if(countries.begin(), countries.end(),
                                      [&](const FlagInfo& country) { return country.CountryName == ownName; });
        if (own != countries.end()) std::iter_swap(countries.begin(), own);
    }
    return countries;
}

std::vector<FlagInfo> GameCountries::SearchCountries(const std::string& countryName) {
    std::vector<FlagInfo> countries = GetCountries();
    if (countryName.empty()) return countries;
    std::vector<FlagInfo> found;
    for (const FlagInfo& country : countries) {
        if (ContainsIgnoreCase(country.CountryName, countryName)) found.push_back(country);
    }
    return found.empty() ? countries : found;
}

std::optional<FlagInfo> GameCountries::SearchCountryByCountryCode(const std::string& countryCode) {
    for (const FlagInfo& country : GetCountries()) {
        if (EqualsIgnoreCase(country.CountryCode, countryCode)) return country;
    }
    return std::nullopt;
}

bool GameCountries::IsValidCountry(const std::optional<FlagInfo>& country) {
    if (!country) return false;
    const auto countries = GetCountries();
    return std::any_of(countries.begin(), countries.end(),
                       [&](const FlagInfo& known) { return known.CountryName == country->CountryName; });
}

std::optional<FlagInfo> GameCountries::China() {
    return SearchCountryByCountryCode("CN");
}

}  // namespace karvex::clans
