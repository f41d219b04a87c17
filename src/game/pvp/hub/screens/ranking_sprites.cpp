#include "game/pvp/hub/screens/ranking_sprites.h"

#include <algorithm>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/content/resources.h"
#include "framework/localization/localization.h"

namespace karvex::pvp {

KARVEX_ASSET(RankingSpriteTables);
KARVEX_ASSET(LeagueBigSpriteTable);
KARVEX_ASSET(FeatureSpriteTable);
KARVEX_ASSET(CurrencySpriteTable);

namespace {

Ref<RankingSpriteTables> LoadTables() {
    return Resources::Load<RankingSpriteTables>();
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

void RankingSpriteTables::Describe(Fields& fields) {
    fields("leagues", leagues);
    fields("divisions", divisions);
    fields("medals", medals);
    fields("clanEmblems", clanEmblems);
}

LeagueSpriteProvider::LeagueSpriteProvider() : _tables(LoadTables()) {
    if (!_tables) return;
    _leagues = SpritesOf(_tables->leagues);
    _divisions = SpritesOf(_tables->divisions);
}

const std::optional<Sprite>& LeagueSpriteProvider::GetLeagueSprite(LeagueType leagueType) const {
    return At(_leagues, static_cast<int>(leagueType));
}

const std::optional<Sprite>& LeagueSpriteProvider::GetDivisionSprite(LeagueDivisionType divisionType) const {
    if (divisionType == LeagueDivisionType::NONE) return None();
    return At(_divisions, static_cast<int>(divisionType) - 1);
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

LeagueBigSpriteProvider::LeagueBigSpriteProvider()
    : _table(Resources::Load<LeagueBigSpriteTable>("Tables/LeagueBigSpriteTable")) {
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

FeatureSpriteProvider::FeatureSpriteProvider()
    : _table(Resources::Load<FeatureSpriteTable>("Tables/FeatureSpriteTable")) {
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

CurrencySpriteProvider::CurrencySpriteProvider()
    : _table(Resources::Load<CurrencySpriteTable>("Tables/CurrencySpriteTable")) {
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

RankingSpriteProvider::RankingSpriteProvider() : _tables(LoadTables()) {
    if (_tables) _medals = SpritesOf(_tables->medals);
}

const std::optional<Sprite>& RankingSpriteProvider::GetRankingMedalSprite(int position) const {
    if (position < 1) throw ArgumentError("Position must be greater than 0");
    if (_medals.empty()) return None();
    return At(_medals, std::min(position, static_cast<int>(_medals.size())) - 1);
}

ClanSpriteProvider::ClanSpriteProvider() : _tables(LoadTables()) {
    if (_tables) _emblems = SpritesOf(_tables->clanEmblems);
}

const std::optional<Sprite>& ClanSpriteProvider::GetClanSprite(clans::ClanEmblem clanEmblem) const {
    return At(_emblems, static_cast<int>(clanEmblem) - 1);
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
