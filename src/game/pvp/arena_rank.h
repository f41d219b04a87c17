#pragma once

#include "base/enum.h"

namespace karvex::pvp {

/// The insignia of a step of PvP rank.
KARVEX_ENUM(Patent, CopperRaven, SilverRaven, GoldenRaven, CopperScorpion, SilverScorpion, GoldenScorpion, CopperWolf,
            SilverWolf, GoldenWolf, CopperBear, SilverBear, GoldenBear, CopperLion, SilverLion, GoldenLion, CopperSkull,
            SilverSkull, GoldenSkull);

/// The rank points at which a patent begins and ends.
struct RankBounds {
    float previousRank = 0;
    float nextRank = 0;
};

/// Rank points to patents: the first reaches to 500, and each later one twice as far.
struct ArenaRank {
    static Patent RankToPatent(int rank);
    static RankBounds RankToNextLevel(int rank);
};

}  // namespace karvex::pvp
