// The PvP manager's flags: the countries' list, the default flag and the legacy country names.
#include <algorithm>
#include <cctype>
#include <optional>

#include "game/clans/game_countries.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/multiplayer_player_data.h"

namespace karvex::pvp {

namespace {

/// Two letters, in upper case; none for anything else.
std::optional<std::string> WellFormedCode(const std::string& text) {
    if (text.size() != 2) return std::nullopt;
    std::string code;
    for (const char letter : text) {
        if (!std::isalpha(static_cast<unsigned char>(letter))) return std::nullopt;
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return code;
}

}  // namespace

Ref<clans::FlagData> MultiplayerManager::GetFlagByCountryCode(const std::string& countryCode) {
    if (!_flagsBuilt) {
        _flagsBuilt = true;
        // Every flag under its code, then the legacy names, so that a legacy name equal to a code wins.
        for (const Ref<clans::FlagData>& flag : _flagDatas) {
            if (flag) _flagsByCode.insert_or_assign(flag->Code(), flag);
        }
        if (_legacyCountriesToFlag) _legacyCountriesToFlag->FillDictionary(_flagsByCode);
    }
    if (const auto found = _flagsByCode.find(countryCode); found != _flagsByCode.end() && found->second)
        return found->second;
    // A well-formed code that the list lacks keeps its code rather than falling to the default flag: the code is the
    // player's country for the game server and names his regional chat room, and would otherwise be lost. Its flag,
    // made once, has the code for its name and no picture.
    const std::optional<std::string> code = WellFormedCode(countryCode);
    if (!code) return _defaultFlag;
    if (const auto found = _flagsByCode.find(*code); found != _flagsByCode.end() && found->second) return found->second;
    const Ref<clans::FlagData> made = CreateAsset<clans::FlagData>();
    made->SetName(*code);
    made->SetCountry(*code, *code, clans::FlagData::Continent::Other);
    _flagsOfUnknownCodes.push_back(made);
    _flagsByCode.insert_or_assign(*code, made);
    return made;
}

// Built at each call rather than once for the run: the player may pick another country during the run, and a list kept
// from the first call would go on putting the old one first.
std::vector<clans::FlagInfo> MultiplayerManager::GetAllFlags() {
    std::vector<clans::FlagInfo> flags;
    for (const Ref<clans::FlagData>& flag : _flagDatas) {
        if (flag) flags.emplace_back(*flag);
    }
    const std::string& own = Player().countryCode;
    if (own.empty() || flags.empty()) return flags;
    const Ref<clans::FlagData> ownFlag = GetFlagByCountryCode(own);
    if (!ownFlag) return flags;
    const std::string ownName = ownFlag->CountryName();
    const auto entry = std::find_if(flags.begin(), flags.end(),
                                    [&](const clans::FlagInfo& flag) { return flag.CountryName == ownName; });
    if (entry != flags.end()) std::iter_swap(flags.begin(), entry);
    return flags;
}

}  // namespace karvex::pvp
