#pragma once

#include <map>
#include <string>
#include <string_view>

#include "engine/scene/global.h"
#include "engine/widgets/sprite.h"
#include "game/pvp/hub/data/league_progress.h"

namespace karvex::pvp {

/// What a step of the older league ladder shows: its league's name, its division, their texts and the division's
/// symbol, and the newer league that it belongs to.
struct LeagueUtils {
    /// 5 for "V" to 1 for "I", read from the step's name; -1 for Master, GrandMaster and a number that names no step.
    /// Kept in `_leagueEnumToIntCache` once read.
    static int LeagueEnumToDivision(PvpLeague league);
    /// "Steel" ... "GrandMaster".
    static std::string LeagueNameFromEnum(PvpLeague league);
    /// The league of such a name; Steel for a name that is none.
    static LeagueType GetLeagueType(std::string_view leagueName);
    /// The newer league of a step, from its name's league and its division (`NONE` for the top leagues). The server's
    /// `currentLeague` numbers are steps.
    static PlayerLeague GetPlayerLeague(PvpLeague league);
    /// GrandMaster stays itself.
    static PvpLeague GetNextLeague(PvpLeague league);
    static std::string ConvertDivisionToRoman(int divNumber);
    /// The league's name, from its base name ("Steel").
    static std::string GetLocalizedLeagueName(const std::string& baseName);
    /// The league's short name ("SteelShortFormat").
    static std::string GetLocalizedLeagueNameShort(const std::string& baseName);
    /// "Division III"; empty for Master and GrandMaster.
    static std::string GetLocalizedDivision(PvpLeague league);
    /// "DivisionAbbr" followed by the division's number ("DivisionAbbr3"); empty for Master and GrandMaster.
    static std::string GetLocalizationDivisionNumberShort(PvpLeague league);
    /// The numeral of the step's division as its language writes it ("III" of "Division III"); empty without one.
    static std::string GetLocalizedDivisionNumber(PvpLeague league);
    /// "Steel III", "Master".
    static std::string GetLocalizedLeagueNameWithDivision(const std::string& baseName, PvpLeague league);
    /// The league's short format ("SteelShortFormat") filled with the step's numeral: "Steel III", "Plat. V"; the top
    /// leagues' formats are given an empty numeral.
    static std::string GetShortLocalizedLeagueNameWithDivision(const std::string& baseName, PvpLeague league);
    /// "Best of 5" into another league, "Best of 3" within one; empty for GrandMaster.
    static std::string GetLocalizedBestOf(PvpLeague league);
    /// The division symbol of a step, the shipped texture "Leagues/Divisions/" followed by the division's number; none
    /// for Master and GrandMaster, nor when the picture is missing.
    static Ref<Texture> GetPvpLeagueDivisionSymbol(PvpLeague league);

private:
    static Global<std::map<PvpLeague, int>> _leagueEnumToIntCache;
};

}  // namespace karvex::pvp
