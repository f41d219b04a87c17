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

std::optional<Sprite> At(const std::vector<std::string>& table, int index) {
    if (index < 0 || index >= static_cast<int>(table.size()) || table[static_cast<std::size_t>(index)].empty())
        return std::nullopt;
    return Sprite(table[static_cast<std::size_t>(index)]);
}

}  // namespace

void RankingSpriteTables::Describe(Fields& fields) {
    fields("leagues", leagues);
    fields("divisions", divisions);
    fields("medals", medals);
    fields("clanEmblems", clanEmblems);
}

LeagueSpriteProvider::LeagueSpriteProvider() : _tables(LoadTables()) {}

std::optional<Sprite> LeagueSpriteProvider::GetLeagueSprite(LeagueType leagueType) const {
    return _tables ? At(_tables->leagues, static_cast<int>(leagueType)) : std::nullopt;
}

std::optional<Sprite> LeagueSpriteProvider::GetDivisionSprite(LeagueDivisionType divisionType) const {
    if (divisionType == LeagueDivisionType::NONE || !_tables) return std::nullopt;
    return At(_tables->divisions, static_cast<int>(divisionType) - 1);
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
    : _table(Resources::Load<LeagueBigSpriteTable>("Tables/LeagueBigSpriteTable")) {}

const LeagueBigSpriteTable::LeagueSpritePair* LeagueBigSpriteProvider::Find(LeagueType leagueType) const {
    if (!_table) return nullptr;
    for (const auto& pair : _table->leagueSpritePairs) {
        if (pair.League == leagueType) return &pair;
    }
    return nullptr;
}

std::optional<Sprite> LeagueBigSpriteProvider::GetLeagueSprite(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    if (!pair || pair->LeagueSprite.empty()) return std::nullopt;
    return Sprite(pair->LeagueSprite);
}

Gradient LeagueBigSpriteProvider::GetCloudGradient(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    return pair ? pair->CloudColor : Gradient::Between(Color::White, Color::White);
}

Gradient LeagueBigSpriteProvider::GetRayGradient(LeagueType leagueType) const {
    const auto* pair = Find(leagueType);
    return pair ? pair->RayColor : Gradient::Between(Color::White, Color::White);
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
    : _table(Resources::Load<FeatureSpriteTable>("Tables/FeatureSpriteTable")) {}

std::optional<Sprite> FeatureSpriteProvider::GetFeatureBigSprite(UnlockableFeature::FeatureType featureType) const {
    if (!_table) return std::nullopt;
    for (const auto& pair : _table->featureSpritePairs) {
        if (pair.Feature == featureType)
            return pair.FeatureBigSprite.empty() ? std::nullopt : std::optional<Sprite>(Sprite(pair.FeatureBigSprite));
    }
    return std::nullopt;
}

std::optional<Sprite> FeatureSpriteProvider::GetFeatureIconSprite(UnlockableFeature::FeatureType featureType) const {
    if (!_table) return std::nullopt;
    for (const auto& pair : _table->featureSpritePairs) {
        if (pair.Feature == featureType)
            return pair.FeatureIconSprite.empty() ? std::nullopt
                                                  : std::optional<Sprite>(Sprite(pair.FeatureIconSprite));
    }
    return std::nullopt;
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
    : _table(Resources::Load<CurrencySpriteTable>("Tables/CurrencySpriteTable")) {}

std::optional<Sprite> CurrencySpriteProvider::GetCurrencySprite(store::CurrencyType currencyType,
                                                                CurrencySpriteType spriteType) const {
    if (!_table) return std::nullopt;
    for (const auto& pair : _table->currencySpritePairs) {
        if (pair.Currency == currencyType && pair.SpriteType == spriteType)
            return pair.CurrencySprite.empty() ? std::nullopt : std::optional<Sprite>(Sprite(pair.CurrencySprite));
    }
    return std::nullopt;
}

RankingSpriteProvider::RankingSpriteProvider() : _tables(LoadTables()) {}

std::optional<Sprite> RankingSpriteProvider::GetRankingMedalSprite(int position) const {
    if (position < 1) throw ArgumentError("Position must be greater than 0");
    if (!_tables || _tables->medals.empty()) return std::nullopt;
    return At(_tables->medals, std::min(position, static_cast<int>(_tables->medals.size())) - 1);
}

ClanSpriteProvider::ClanSpriteProvider() : _tables(LoadTables()) {}

std::optional<Sprite> ClanSpriteProvider::GetClanSprite(clans::ClanEmblem clanEmblem) const {
    return _tables ? At(_tables->clanEmblems, static_cast<int>(clanEmblem) - 1) : std::nullopt;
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
