#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"
#include "game/clans/game_countries.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex::pvp {

/// The pictures of ranking screens: one for each league (in `LeagueType` order), the medals of the first positions
/// (the last serves every position beyond), and one for each clan emblem from `Emblem1` on. Sprite names of the theme.
class RankingSpriteTables : public Asset {
public:
    void Describe(Fields& fields) override;

    std::vector<std::string> leagues;
    std::vector<std::string> medals;
    std::vector<std::string> clanEmblems;
};

class LeagueSpriteProvider {
public:
    LeagueSpriteProvider();
    /// None when the table has none for the league.
    std::optional<Sprite> GetLeagueSprite(LeagueType leagueType) const;

private:
    Ref<RankingSpriteTables> _tables;
};

class RankingSpriteProvider {
public:
    RankingSpriteProvider();
    /// The medal of a position from 1; throws ArgumentError for a position below 1.
    std::optional<Sprite> GetRankingMedalSprite(int position) const;

private:
    Ref<RankingSpriteTables> _tables;
};

class ClanSpriteProvider {
public:
    ClanSpriteProvider();
    /// None for `None` and for an emblem the table lacks.
    std::optional<Sprite> GetClanSprite(clans::ClanEmblem clanEmblem) const;

private:
    Ref<RankingSpriteTables> _tables;
};

class LeagueLocalization {
public:
    /// "" for no division, the numeral's text for divisions 1 to 5, else "NONE".
    std::string GetDivisionDescription(LeagueDivisionType divisionType) const;
};

struct LeagueUtils {
    /// A ladder number's league and division, as the server sends it in `currentLeague`.
    static PlayerLeague GetPlayerLeague(int pvpLeague) { return PlayerLeague::FromLadder(pvpLeague); }
};

}  // namespace karvex::pvp
