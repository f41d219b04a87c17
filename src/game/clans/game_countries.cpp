/*
 * Tells what country a flag stands for, and finds countries by continent, code or part of a name.
 * The name, continent and picture of a FlagData go through one override, which can put China's
 * flag in place of the flag's own data. The searches in GameCountries ask the MultiplayerManager
 * for its list on each call, and work on an empty list when there is no manager.
 * LegacyCountriesToFlag pairs old country names with flags by position.
 */
#include "game/clans/game_countries.h"

#include <algorithm>

#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/app/holdings.h"
#include "game/compliance/china_country_flag_policy.h"
#include "game/pvp/multiplayer_manager.h"

namespace karvex::clans {

KARVEX_ASSET(FlagData);
KARVEX_ASSET(LegacyCountriesToFlag);

namespace {

/// Records read without a running engine know no edition, and keep their own flags.
bool ChinaCompliant() {
    return Engine::Exists() && core::RuntimeInfo::IsChineseCompliant();
}

pvp::MultiplayerManager* PvpManager() {
    // The engine is tested before the holdings are asked, so callers get null, not a lookup, when
    // no engine runs.
    return Engine::Exists() ? app::Holdings::Find<pvp::MultiplayerManager>() : nullptr;
}

}  // namespace

void FlagData::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("_countryName", _countryName);
    fields("_countryCode", _countryCode);
    fields("_continent", _continent);
    fields("_spritePath", _spritePath);
}

std::string FlagData::ContinentName(Continent continent) {
    switch (continent) {
        case Continent::Europe: return "Europe";
        case Continent::AfricaMiddleEastAndIndia: return "Africa Middle East and India";
        case Continent::LatinAmericaAndTheCaribbean: return "Latin America and the Caribbean";
        case Continent::AsiaPacific: return "Asia Pacific";
        case Continent::UnitedStatesCanadaAndPuertoRico: return "United States, Canada and Puerto Rico";
        case Continent::Other: return "Other";
    }
    // Reached only by a number outside the enumerators, such as one cast from stored data.
    return "";
}

const FlagData& FlagData::ChinaFlagDataOverrider() const {
    // In the compliant edition each flag answers with China's data, and falls back to its own if
    // the policy has no flag to give.
    if (!ChinaCompliant()) return *this;
    const Ref<FlagData> china = compliance::ChinaCountryFlagPolicy::GetChinaFlag();
    return china ? *china : *this;
}

std::string FlagData::CountryName() const {
    if (!ChinaCompliant()) return _countryName;
    // Here the stored name serves as a localization key, while the other branch returns it
    // untranslated. The field is read directly, since calling CountryName on the China flag would
    // translate twice.
    return localization::Localization::Get(ChinaFlagDataOverrider()._countryName);
}

FlagData::Continent FlagData::FlagContinent() const {
    return ChinaFlagDataOverrider()._continent;
}

karvex::Sprite FlagData::Sprite() const {
    const std::string& path = ChinaFlagDataOverrider()._spritePath;
    // A path with no picture behind it (or none at all) is a flag without one, which the views leave out.
    if (path.empty() || !Resources::Exists(path)) return {};
    return karvex::Sprite(path);
}

Ref<karvex::Texture> FlagData::Texture() const {
    const std::string& path = ChinaFlagDataOverrider()._spritePath;
    if (path.empty() || !Resources::Exists(path)) return nullptr;
    return Resources::Load<karvex::Texture>(path);
}

void FlagData::SetCountry(std::string countryName, std::string countryCode, Continent continent) {
    // The picture path is left as it was, so a flag given a new country keeps its old picture.
    _countryName = std::move(countryName);
    _countryCode = std::move(countryCode);
    _continent = continent;
}

std::vector<Ref<FlagData>> FlagDataExtensions::OfContinent(const std::vector<Ref<FlagData>>& items,
                                                           FlagData::Continent continent) {
    std::vector<Ref<FlagData>> found;
    for (const Ref<FlagData>& flag : items) {
        // FlagContinent includes the override: when China's flag stands in, all flags share its
        // continent, and the result is either each non-null flag or none.
        if (flag && flag->FlagContinent() == continent) found.push_back(flag);
    }
    return found;
}

Ref<FlagData> FlagDataExtensions::Get(const std::vector<Ref<FlagData>>& items, const std::string& countryCode) {
    // Only the argument is raised to upper case: "cn" finds a flag whose Code is "CN", but a Code
    // with lower-case letters would never match.
    const std::string code = ToUpper(countryCode);
    for (const Ref<FlagData>& flag : items) {
        if (flag && flag->Code() == code) return flag;
    }
    return nullptr;
}

void LegacyCountriesToFlag::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("_legacyCountryNames", _legacyCountryNames);
    fields("_matchingFlagDatas", _matchingFlagDatas);
}

void LegacyCountriesToFlag::FillDictionary(std::map<std::string, Ref<FlagData>>& flags) const {
    // Lists of different lengths (a slip in the asset) pair only as far as both run, and the slip is reported.
    const std::size_t count = std::min(_legacyCountryNames.size(), _matchingFlagDatas.size());
    if (count != _legacyCountryNames.size() || count != _matchingFlagDatas.size())
        Log::Warning("LegacyCountriesToFlag {}: {} names for {} flags", Name(), _legacyCountryNames.size(),
                     _matchingFlagDatas.size());
    // A name that is already in the map, from this asset or an earlier one, takes the later flag,
    // so the order of calls matters.
    for (std::size_t i = 0; i < count; ++i) flags.insert_or_assign(_legacyCountryNames[i], _matchingFlagDatas[i]);
}

Ref<FlagData> GameCountries::GetFlagByCountryCode(const std::string& countryCode) {
    pvp::MultiplayerManager* manager = PvpManager();
    return manager ? manager->GetFlagByCountryCode(countryCode) : nullptr;
}

std::vector<FlagInfo> GameCountries::GetCountries() {
    pvp::MultiplayerManager* manager = PvpManager();
    return manager ? manager->GetAllFlags() : std::vector<FlagInfo>();
}

std::vector<FlagInfo> GameCountries::SearchCountries(const std::string& countryName) {
    std::vector<FlagInfo> countries = GetCountries();
    if (countryName.empty()) return countries;
    std::vector<FlagInfo> found;
    for (const FlagInfo& country : countries) {
        if (ContainsIgnoreCase(country.CountryName, countryName)) found.push_back(country);
    }
    // A text that matches nothing gives the full list, the same as an empty text, so a caller
    // cannot tell from the result that nothing was found.
    return found.empty() ? countries : found;
}

std::optional<FlagInfo> GameCountries::SearchCountryByCountryCode(const std::string& countryCode) {
    for (const FlagInfo& country : GetCountries()) {
        // Returned as a copy, because the list is a temporary that ends with the loop.
        if (EqualsIgnoreCase(country.CountryCode, countryCode)) return country;
    }
    return std::nullopt;
}

bool GameCountries::IsValidCountry(const std::optional<FlagInfo>& country) {
    if (!country) return false;
    // Kept in a local so that both iterators belong to one list.
    const auto countries = GetCountries();
    return std::any_of(countries.begin(), countries.end(),
                       [&](const FlagInfo& known) { return known.CountryName == country->CountryName; });
}

std::optional<FlagInfo> GameCountries::China() {
    // Empty when the list has no such code, which includes the case of no manager.
    return SearchCountryByCountryCode("CN");
}

}  // namespace karvex::clans
