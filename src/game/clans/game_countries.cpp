#include "game/clans/game_countries.h"

#include <algorithm>
#include <cctype>

#include "base/fields.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "game/app/holdings.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::clans {

KARVEX_ASSET(CountriesData);

namespace {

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

FlagData FlagOf(const CountriesData::Country& country) {
    return {country.code, {}, country.name, country.continent};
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

void CountriesData::Country::Describe(Fields& fields) {
    fields("name", name);
    fields("code", code);
    fields("continent", continent);
}

void CountriesData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("countries", _countries);
}

FlagData GameCountries::GetFlagByCountryCode(const std::string& countryCode) {
    if (countryCode.size() != 2) return {};
    std::string code;
    for (const char letter : countryCode) {
        if (!std::isalpha(static_cast<unsigned char>(letter))) return {};
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    if (const auto* country = Known(code)) return FlagOf(*country);
    return {code, {}, code, FlagData::Continent::Other};
}

std::vector<FlagInfo> GameCountries::GetCountries() {
    std::vector<FlagInfo> countries;
    const Ref<CountriesData> catalogue = Catalogue();
    if (!catalogue) return countries;
    for (const auto& country : catalogue->Countries()) countries.emplace_back(FlagOf(country));
    const auto* pvp = app::Holdings::Find<pvp::MultiplayerManager>();
    if (pvp && !countries.empty()) {
        const auto own = std::find_if(countries.begin(), countries.end(), [&](const FlagInfo& country) {
            return EqualsIgnoreCase(country.CountryCode, pvp->Player().countryCode);
        });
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
