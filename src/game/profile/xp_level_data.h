#pragma once

#include <vector>

#include "engine/content/asset.h"
#include "engine/math/curve.h"
#include "game/economy/reward_info.h"

namespace karvex::profile {

// The two entry records belong to the level table but stand beside it rather than inside it, so that the profile's
// headers can declare them ahead without the table. Their fields are read directly; no properties stand over them.

/// What it takes to leave one experience level, and what that pays.
struct XPLevelInfo {
    int level = 0;
    int xpToNextLevel = 0;
    economy::RewardInfo levelUpRewards;

    void Describe(Fields& fields);
};

/// The rule for the levels that are not listed one by one; both curves run over the level number.
struct XPLevelInfoAuto {
    economy::RewardInfo initialRewards;
    Curve xpToNextLevelCurve;
    Curve rewardsMultiplierCurve;

    void Describe(Fields& fields);
    XPLevelInfo operator[](int level) const;
};

/// The table of experience levels.
class XPLevelData : public Asset {
public:
    using XPLevelInfo = profile::XPLevelInfo;
    using XPLevelInfoAuto = profile::XPLevelInfoAuto;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;

    int MaxXPLevel() const { return _maxXPLevel; }
    XPLevelInfo GetXPLevelInfo(int level) const;

private:
    std::vector<XPLevelInfo> _xpLevels;
    XPLevelInfoAuto _xpLevelsAuto;
    int _maxXPLevel = 1;
};

}  // namespace karvex::profile
