#include "game/pvp/hub/screens/ranking_sprites.h"

#include <algorithm>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/content/resources.h"
#include "framework/localization/localization.h"
#include "game/pvp/hub/screens/asset_table_loader.h"

namespace karvex::pvp {

KARVEX_ASSET(LeagueSpriteTable);
KARVEX_ASSET(ClanSpriteTable);
KARVEX_ASSET(RankingSpriteTable);
KARVEX_ASSET(LeagueBigSpriteTable);
KARVEX_ASSET(FeatureSpriteTable);
KARVEX_ASSET(CurrencySpriteTable);

namespace {

/// A table of "Tables" in the built-in resources.
template <class T>
Ref<T> LoadTable() {
    return AssetTableLoader<T>(std::string(T::AssetName), "Tables").GetAssetTable();
}

std::optional<Sprite> SpriteOf(std::string_view name) {
    return name.empty() ? std::nullopt : std::optional<Sprite>(std::string(name));
}

const std::optional<Sprite>& None() {
    static const std::optional<Sprite> none;
    return none;
}

/// A sprite for each name, none for an empty one.
std::vector<std::optional<Sprite>> SpritesOf(const std::vector<std::string>& names) {
    std::vector<std::optional<Sprite>> sprites;
    sprites.reserve(names.size());
    for (const std::string& name : names) sprites.push_back(name.empty() ? std::nullopt : std::optional<Sprite>(name));
    return sprites;
}

const std::optional<Sprite>& At(const std::vector<std::optional<Sprite>>& sprites, int index) {
    if (index < 0 || index >= static_cast<int>(sprites.size())) return None();
    return sprites[static_cast<std::size_t>(index)];
}

const Gradient& EvenWhite() {
    static const Gradient white = Gradient::Between(Color::White, Color::White);
    return white;
}

}  // namespace

void LeagueSpriteTable::LeagueSpritePair::Describe(Fields& fields) {
    fields("league", League);
    fields("leagueSprite", LeagueSprite);
}

void LeagueSpriteTable::DivisionSpritePair::Describe(Fields& fields) {
    fields("division", Division);
    fields("divisionSprite", DivisionSprite);
}

void LeagueSpriteTable::Describe(Fields& fields) {
    fields("leagueSpritePairs", leagueSpritePairs);
    fields("divisionSpritePairs", divisionSpritePairs);
}

std::string_view LeagueSpriteTable::GetLeagueSprite(LeagueType leagueType) const {
    for (const LeagueSpritePair& pair : leagueSpritePairs) {
        if (pair.League == leagueType) return pair.LeagueSprite;
    }
    return {};
}

std::string_view LeagueSpriteTable::GetDivisionSprite(LeagueDivisionType divisionType) const {
    for (const DivisionSpritePair& pair : divisionSpritePairs) {
        if (pair.Division == divisionType) return pair.DivisionSprite;
    }
    return {};
}

void ClanSpriteTable::ClanSpritePair::Describe(Fields& fields) {
    fields("clanEmblem", ClanEmblem);
    fields("clanSprite", ClanSprite);
}

void ClanSpriteTable::Describe(Fields& fields) {
    fields("clanSpritePairs", clanSpritePairs);
}

std::string_view ClanSpriteTable::GetClanSprite(clans::ClanEmblem clanEmblem) const {
    for (const ClanSpritePair& pair : clanSpritePairs) {
        if (pair.ClanEmblem == clanEmblem) return pair.ClanSprite;
    }
    return {};
}

void RankingSpriteTable::Describe(Fields& fields) {
    fields("rankingMedalSprites", rankingMedalSprites);
}

std::string_view RankingSpriteTable::GetRankingMedalSprite(int position) const {
    if (position < 1) throw ArgumentError("Position must be greater than 0");
    if (rankingMedalSprites.empty()) throw OutOfRangeError("The ranking table has no medals");
    const auto count = static_cast<int>(rankingMedalSprites.size());
    return rankingMedalSprites[static_cast<std::size_t>(std::min(position, count) - 1)];
}

LeagueSpriteProvider::LeagueSpriteProvider() : _cachedReference(LoadTable<LeagueSpriteTable>()) {
    if (!_cachedReference) return;
    for (const LeagueType league : EnumValues<LeagueType>())
        _leagues.push_back(SpriteOf(_cachedReference->GetLeagueSprite(league)));
    for (const LeagueDivisionType division : EnumValues<LeagueDivisionType>())
        _divisions.push_back(SpriteOf(_cachedReference->GetDivisionSprite(division)));
}

const std::optional<Sprite>& LeagueSpriteProvider::GetLeagueSprite(LeagueType leagueType) const {
    return At(_leagues, static_cast<int>(leagueType));
}

const std::optional<Sprite>& LeagueSpriteProvider::GetDivisionSprite(LeagueDivisionType divisionType) const {
    return At(_divisions, static_cast<int>(divisionType));
}

void LeagueBigSpriteTable::LeagueSpritePair::Describe(Fields& fields) {
    fields("league", League);
    fields("leagueSprite", LeagueSprite);
    fields("cloudColor", CloudColor);
    fields("rayColor", RayColor);
}

void LeagueBigSpriteTable::Describe(Fields& fields) {
    fields("leagueSpritePairs", leagueSpritePairs);
}

std::string_view LeagueBigSpriteTable::GetLeagueSprite(LeagueType leagueType) const {
    for (const LeagueSpritePair& pair : leagueSpritePairs) {
        if (pair.League == leagueType) return pair.LeagueSprite;
    }
    return {};
}

const Gradient* LeagueBigSpriteTable::GetCloudGradient(LeagueType leagueType) const {
    for (const LeagueSpritePair& pair : leagueSpritePairs) {
        if (pair.League == leagueType) return &pair.CloudColor;
    }
    return nullptr;
}

const Gradient* LeagueBigSpriteTable::GetRayGradient(LeagueType leagueType) const {
    for (const LeagueSpritePair& pair : leagueSpritePairs) {
        if (pair.League == leagueType) return &pair.RayColor;
    }
    return nullptr;
}

LeagueBigSpriteProvider::LeagueBigSpriteProvider() : _table(LoadTable<LeagueBigSpriteTable>()) {
    if (!_table) return;
    for (const auto& pair : _table->leagueSpritePairs) {
        _sprites.push_back(pair.LeagueSprite.empty() ? std::nullopt : std::optional<Sprite>(pair.LeagueSprite));
    }
}

const LeagueBigSpriteTable::LeagueSpritePair* LeagueBigSpriteProvider::Find(LeagueType leagueType) const {
    if (!_table) return nullptr;
    for (const auto& pair : _table->leagueSpritePairs) {
        if (pair.League == leagueType) return &pair;
    }
    return nullptr;
}

const std::optional<Sprite>& LeagueBigSpriteProvider::GetLeagueSprite(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    return pair ? _sprites[static_cast<std::size_t>(pair - _table->leagueSpritePairs.data())] : None();
}

const Gradient& LeagueBigSpriteProvider::GetCloudGradient(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    return pair ? pair->CloudColor : EvenWhite();
}

const Gradient& LeagueBigSpriteProvider::GetRayGradient(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    return pair ? pair->RayColor : EvenWhite();
}

void FeatureSpriteTable::FeatureSpritePair::Describe(Fields& fields) {
    fields("feature", Feature);
    fields("featureBigSprite", FeatureBigSprite);
    fields("featureIconSprite", FeatureIconSprite);
}

void FeatureSpriteTable::Describe(Fields& fields) {
    fields("featureSpritePairs", featureSpritePairs);
}

std::string_view FeatureSpriteTable::GetBigSprite(UnlockableFeature::FeatureType featureType) const {
    for (const FeatureSpritePair& pair : featureSpritePairs) {
        if (pair.Feature == featureType) return pair.FeatureBigSprite;
    }
    return {};
}

std::string_view FeatureSpriteTable::GetIconSprite(UnlockableFeature::FeatureType featureType) const {
    for (const FeatureSpritePair& pair : featureSpritePairs) {
        if (pair.Feature == featureType) return pair.FeatureIconSprite;
    }
    return {};
}

FeatureSpriteProvider::FeatureSpriteProvider() : _table(LoadTable<FeatureSpriteTable>()) {
    if (!_table) return;
    for (const auto& pair : _table->featureSpritePairs) {
        _big.push_back(pair.FeatureBigSprite.empty() ? std::nullopt : std::optional<Sprite>(pair.FeatureBigSprite));
        _icons.push_back(pair.FeatureIconSprite.empty() ? std::nullopt : std::optional<Sprite>(pair.FeatureIconSprite));
    }
}

const std::optional<Sprite>& FeatureSpriteProvider::GetFeatureBigSprite(
    UnlockableFeature::FeatureType featureType) const {
    if (!_table) return None();
    for (std::size_t row = 0; row < _table->featureSpritePairs.size(); ++row) {
        if (_table->featureSpritePairs[row].Feature == featureType) return _big[row];
    }
    return None();
}

const std::optional<Sprite>& FeatureSpriteProvider::GetFeatureIconSprite(
    UnlockableFeature::FeatureType featureType) const {
    if (!_table) return None();
    for (std::size_t row = 0; row < _table->featureSpritePairs.size(); ++row) {
        if (_table->featureSpritePairs[row].Feature == featureType) return _icons[row];
    }
    return None();
}

void CurrencySpriteTable::CurrencySpritePair::Describe(Fields& fields) {
    fields("currency", Currency);
    fields("spriteType", SpriteType);
    fields("currencySprite", CurrencySprite);
}

void CurrencySpriteTable::Describe(Fields& fields) {
    fields("currencySpritePairs", currencySpritePairs);
}

std::string_view CurrencySpriteTable::GetSprite(store::CurrencyType currencyType, CurrencySpriteType spriteType) const {
    for (const CurrencySpritePair& pair : currencySpritePairs) {
        if (pair.Currency == currencyType && pair.SpriteType == spriteType) return pair.CurrencySprite;
    }
    return {};
}

CurrencySpriteProvider::CurrencySpriteProvider() : _table(LoadTable<CurrencySpriteTable>()) {
    if (!_table) return;
    for (const auto& pair : _table->currencySpritePairs) {
        _sprites.push_back(pair.CurrencySprite.empty() ? std::nullopt : std::optional<Sprite>(pair.CurrencySprite));
    }
}

const std::optional<Sprite>& CurrencySpriteProvider::GetCurrencySprite(store::CurrencyType currencyType,
                                                                       CurrencySpriteType spriteType) const {
    if (!_table) return None();
    for (std::size_t row = 0; row < _table->currencySpritePairs.size(); ++row) {
        const auto& pair = _table->currencySpritePairs[row];
        if (pair.Currency == currencyType && pair.SpriteType == spriteType) return _sprites[row];
    }
    return None();
}

RankingSpriteProvider::RankingSpriteProvider() : _cachedReference(LoadTable<RankingSpriteTable>()) {
    if (_cachedReference) _medals = SpritesOf(_cachedReference->rankingMedalSprites);
}

const std::optional<Sprite>& RankingSpriteProvider::GetRankingMedalSprite(int position) const {
    if (position < 1) throw ArgumentError("Position must be greater than 0");
    if (_medals.empty()) return None();
    return At(_medals, std::min(position, static_cast<int>(_medals.size())) - 1);
}

ClanSpriteProvider::ClanSpriteProvider() : _cachedReference(LoadTable<ClanSpriteTable>()) {
    if (!_cachedReference) return;
    for (const clans::ClanEmblem emblem : EnumValues<clans::ClanEmblem>())
        _emblems.push_back(SpriteOf(_cachedReference->GetClanSprite(emblem)));
}

const std::optional<Sprite>& ClanSpriteProvider::GetClanSprite(clans::ClanEmblem clanEmblem) const {
    return At(_emblems, static_cast<int>(clanEmblem));
}

std::string LeagueLocalization::GetLeagueName(LeagueType leagueType) const {
    constexpr const char* Keys[] = {"SteelShort",    "CopperShort", "SilverShort",     "GoldShort",
                                    "PlatinumShort", "MasterShort", "GrandMasterShort"};
    const int league = static_cast<int>(leagueType);
    if (league < 0 || league > 6) return "NONE";
    return localization::Localization::Get(Keys[league]);
}

std::string LeagueLocalization::GetLeagueAndDivisionName(const PlayerLeague& playerLeague) const {
    constexpr const char* Keys[] = {"Steel", "Copper", "Silver", "Gold", "Platinum", "Master", "GrandMaster"};
    const int league = static_cast<int>(playerLeague.league);
    const std::string name = league < 0 || league > 6 ? std::string() : localization::Localization::Get(Keys[league]);
    std::string text = name + " " + GetDivisionDescription(playerLeague.division);
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

std::string LeagueLocalization::GetDivisionDescription(LeagueDivisionType divisionType) const {
    constexpr const char* Keys[] = {"PvpDivisionOneNumeral", "PvpDivisionTwoNumeral", "PvpDivisionThreeNumeral",
                                    "PvpDivisionFourNumeral", "PvpDivisionFiveNumeral"};
    const int division = static_cast<int>(divisionType);
    if (divisionType == LeagueDivisionType::NONE) return {};
    if (division < 1 || division > 5) return "NONE";
    return localization::Localization::Get(Keys[division - 1]);
}

}  // namespace karvex::pvp
