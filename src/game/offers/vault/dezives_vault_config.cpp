#include "game/offers/vault/dezives_vault_config.h"

#include "base/strings.h"
#include "framework/remoteconfig/ab_test.h"

namespace karvex::offers {

void DezivesVaultConfig::Describe(Fields& fields) {
    fields("IsEnabled", IsEnabled);
    fields("IsFullExpireDays", IsFullExpireDays);
    fields("MinimumLevel", MinimumLevel);
    fields("FillPercentCanOpen", FillPercentCanOpen);
    fields("SoftToFillPointsRatio", SoftToFillPointsRatio);
    fields("HardToFillPointsRatio", HardToFillPointsRatio);
    fields("PvpToFillPointsRatio", PvpToFillPointsRatio);
    fields("ExtraIap", ExtraIap);
    fields("GetAPlus7Dezive", GetAPlus7Dezive);
    fields("GemCostToOpen", GemCostToOpen);
    fields("GemReward", GemReward);
    fields("BaseGoldReward", BaseGoldReward);
    fields("PvpTokensReward", PvpTokensReward);
    fields("NumberOfRandomWeapons", NumberOfRandomWeapons);
    fields("TotalFillPoints", TotalFillPoints);
    fields("MaxWeaponTier", MaxWeaponTier);
}

std::string DezivesVaultConfig::GetTestGroup() {
    for (const remoteconfig::Test& test : remoteconfig::ABTest::GetTests()) {
        if (ToLower(test.name).find("vault") != std::string::npos) return test.group;
    }
    return "Control";
}

}  // namespace karvex::offers
