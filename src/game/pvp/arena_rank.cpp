/*
 * Finds a patent and its bounds by doubling 500 until it reaches the points.
 */
#include "game/pvp/arena_rank.h"

namespace karvex::pvp {

namespace {

constexpr int FirstPatentRank = 500;

}  // namespace

Patent ArenaRank::RankToPatent(int rank) {
    int step = 0;
    while (step < static_cast<int>(Patent::GoldenSkull) && (FirstPatentRank << step) < rank) ++step;
    return static_cast<Patent>(step);
}

// 1200 points give step 2 and the bounds 1000 and 2000; step 0 begins at 0, not at 250.
RankBounds ArenaRank::RankToNextLevel(int rank) {
    const int step = static_cast<int>(RankToPatent(rank));
    const auto next = static_cast<float>(FirstPatentRank << step);
    return {step == 0 ? 0 : next / 2, next};
}

}  // namespace karvex::pvp
