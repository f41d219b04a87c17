#pragma once

#include <string>

#include "base/enum.h"
#include "engine/widgets/sprite.h"

namespace karvex::clans {

/// The emblems a clan can choose; `None` for a clan without one.
KARVEX_ENUM(ClanEmblem, None, Emblem1, Emblem2, Emblem3, Emblem4, Emblem5, Emblem6, Emblem7, Emblem8, Emblem9, Emblem10,
            Emblem11, Emblem12, Emblem13, Emblem14, Emblem15, Emblem16, Emblem17, Emblem18, Emblem19, Emblem20,
            Emblem21, Emblem22, Emblem23, Emblem24, Emblem25, Emblem26, Emblem27, Emblem28, Emblem29, Emblem30,
            Emblem31, Emblem32, Emblem33, Emblem34, Emblem35, Emblem36, Emblem37, Emblem38, Emblem39, Emblem40,
            Emblem41, Emblem42, Emblem43, Emblem44);

/// A country's flag. The edition ships no flag pictures, so a flag shows its country code.
struct FlagData {
    /// Upper-case ISO code; "" for the default flag.
    std::string CountryCode;
    /// None: no picture.
    Sprite Sprite;
};

struct GameCountries {
    /// The flag of a code of two letters, or the default flag for a missing or malformed code.
    static FlagData GetFlagByCountryCode(const std::string& countryCode);
};

}  // namespace karvex::clans
