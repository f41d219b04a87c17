#include "game/pvp/hub/screens/ranking_sprites.h"

#include <algorithm>

#include "base/errors.h"
#include "base/fields.h"
#include "engine/content/resources.h"
#include "framework/localization/localization.h"

namespace karvex::pvp {

KARVEX_ASSET(RankingSpriteTables);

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
    fields("medals", medals);
    fields("clanEmblems", clanEmblems);
}

LeagueSpriteProvider::LeagueSpriteProvider() : _tables(LoadTables()) {}

std::optional<Sprite> LeagueSpriteProvider::GetLeagueSprite(LeagueType leagueType) const {
    return _tables ? At(_tables->leagues, static_cast<int>(leagueType)) : std::nullopt;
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

std::string LeagueLocalization::GetDivisionDescription(LeagueDivisionType divisionType) const {
    constexpr const char* Keys[] = {"PvpDivisionOneNumeral", "PvpDivisionTwoNumeral", "PvpDivisionThreeNumeral",
                                    "PvpDivisionFourNumeral", "PvpDivisionFiveNumeral"};
    const int division = static_cast<int>(divisionType);
    if (divisionType == LeagueDivisionType::NONE) return {};
    if (division < 1 || division > 5) return "NONE";
    return localization::Localization::Get(Keys[division - 1]);
}

}  // namespace karvex::pvp
