#pragma once

namespace karvex::offers {

/// Decides whether the PvP currency is shown and sold at all.
class BattleTokensInteractor {
public:
    bool ShouldShow() const;
};

}  // namespace karvex::offers
