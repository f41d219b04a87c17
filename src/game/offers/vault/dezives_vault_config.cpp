#include "game/offers/vault/dezives_vault_config.h"

#include "base/strings.h"
#include "framework/remoteconfig/ab_test.h"
#include "framework/remoteconfig/remote_config.h"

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

const DezivesVaultConfig& DezivesVaultConfig::Default() {
    static const DezivesVaultConfig defaults;
    return defaults;
}

const DezivesVaultConfig& DezivesVaultConfig::Get() {
    // The typed record keeps what it last read when a later document drops the key; a missing key stands for the
    // built-in record instead. A record set over the configuration (a tester's) wins over both.
    const auto& factory = DefaultFactory();
    if (!factory.Override && !remoteconfig::RemoteConfig::Section(ConfigKey).IsObject()) return Default();
    return factory.Get();
}

std::string DezivesVaultConfig::GetTestGroup() {
    for (const remoteconfig::Test& test : remoteconfig::ABTest::GetTests()) {
        if (ToLower(test.name).find("vault") != std::string::npos) return test.group;
    }
    return "Control";
}

}  // namespace karvex::offers
