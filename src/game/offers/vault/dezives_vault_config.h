#pragma once

#include <string>
#include <vector>

#include "framework/remoteconfig/typed_config.h"

namespace karvex::offers {

/// The vault's client configuration: whether it exists, when it unlocks and opens, how spending fills it, and its
/// tiers. `GemCostToOpen` has one entry per tier; the other lists are read at the same index.
struct DezivesVaultConfig : remoteconfig::ClientConfig<DezivesVaultConfig, "DezivesVaultConfig"> {
    bool IsEnabled = false;
    int IsFullExpireDays = 1;
    /// Unlocks past this number of the first city's furthest normal mission.
    int MinimumLevel = 9;
    float FillPercentCanOpen = 50;
    float SoftToFillPointsRatio = 0.0038F;
    float HardToFillPointsRatio = 1;
    float PvpToFillPointsRatio = 0.0167F;
    bool ExtraIap = false;
    bool GetAPlus7Dezive = false;
    std::vector<int> GemCostToOpen = {15,   150,  330,  500,   850,   1250,  1700,  2500,
                                      3500, 4400, 6200, 10000, 14000, 23000, 32000, 50000};
    std::vector<int> GemReward = {23,   200,  420,  600,   1000,  1400,  1850,  2600,
                                  3600, 4500, 6300, 10000, 14000, 23000, 32000, 45000};
    std::vector<int> BaseGoldReward = {1000,   5000,   11000,  17000,  28500,  42000,  57000,   83500,
                                       117000, 147000, 207000, 333500, 467000, 767000, 1067000, 1667000};
    std::vector<int> PvpTokensReward = {200,   500,   1100,  1700,  2850,  4200,  5700,   8350,
                                        11700, 14700, 20700, 33350, 46700, 76700, 106700, 166700};
    std::vector<int> NumberOfRandomWeapons = {1, 1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 5, 6, 7};
    std::vector<int> TotalFillPoints = {30,  34,   60,   90,   150,  333,  466,  616,
                                        866, 1200, 1500, 2100, 3333, 4666, 7666, 10666};
    int MaxWeaponTier = 21;

    void Describe(Fields& fields);

    /// The built-in values above, one shared record.
    static const DezivesVaultConfig& Default();
    /// The configured record, re-read at each change of the configuration; `Default()` while the key is missing or is
    /// not a record, rather than what an earlier document left in the configured one.
    static const DezivesVaultConfig& Get();

    /// The group of the first A/B test whose name holds "vault" in any case; "Control" when none does.
    static std::string GetTestGroup();
};

}  // namespace karvex::offers
