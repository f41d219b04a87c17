#include "game/clans/game_countries.h"

#include <cctype>

namespace karvex::clans {

FlagData GameCountries::GetFlagByCountryCode(const std::string& countryCode) {
    if (countryCode.size() != 2) return {};
    std::string code;
    for (const char letter : countryCode) {
        if (!std::isalpha(static_cast<unsigned char>(letter))) return {};
        code += static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
    }
    return {code, {}};
}

}  // namespace karvex::clans
