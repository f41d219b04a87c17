#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/date_time.h"
#include "base/enum.h"
#include "base/signal.h"
#include "base/tracked.h"
#include "engine/content/asset.h"
#include "framework/remoteconfig/typed_config.h"
#include "game/challenges/hitlist/hit_list_records.h"
#include "game/metagame/records/rewards.h"

namespace karvex::bundles {
class AssetBundleConfig;
}

namespace karvex::achievements {

class BattlePassService;

/// One milestone of a pass as the server sends it.
struct BattlePassMilestonePayload {
    int index = 0;
    std::string type;
    std::string lane;
    int pointsToReach = 0;
    bool claimed = false;
    metagame::IAPItems reward;

    void Describe(Fields& fields);
};

/// A pass as the server sends it.
struct BattlePassPayload {
    std::string id;
    std::int64_t startDate = 0;
    std::int64_t endDate = 0;
    bool paidForPremium = false;
    int currentExperience = 0;
    std::string theme;
    std::vector<BattlePassMilestonePayload> milestones;

    void Describe(Fields& fields);
};

/// A reward of the pass, reached with experience; 0 points marks an instant reward.
class MilestoneData : public Tracked {
public:
    KARVEX_ENUM(MilestoneType, None = 0, Free = 1, Premium = 2, GrandReward = 3);
    KARVEX_ENUM(MilestoneLane, None = 0, Free = 1, Premium = 2);

    Signal<> OnCollected;
    Signal<> OnReached;

    /// Counted from 1 after the instant rewards.
    int Number = 0;
    /// The server's index, sent with the claim.
    int Index = 0;
    MilestoneType Type = MilestoneType::None;
    MilestoneLane Lane = MilestoneLane::None;
    bool Collected = false;
    /// Its lane is open to the player.
    bool Unlocked = false;
    bool Reached = false;
    int PointsToReach = 0;
    metagame::IAPItems Reward;

    bool PendingToCollect() const { return Unlocked && Reached && !Collected; }
    /// The first reward as the hit list's entries show it, where a milestone is drawn with one reward; none without.
    std::optional<challenges::hitlist::HitListMissionRewardEntry> GetHitListRewardEntry() const;
    void SetCollected();
    void SetReached();
};

/// The current pass: its milestones, the player's experience and the premium lane. Rebuilt from each answer.
class BattlePassData : public Tracked {
public:
    Signal<> CurrentExperienceChanged;
    Signal<> PremiumActivated;

    std::string ID;
    /// Not capped. The service sets it from the server's pushed total and marks the milestones that the total
    /// reaches before it raises CurrentExperienceChanged itself, so it does not go through SetCurrentExperience.
    int CurrentExperience = 0;
    std::vector<std::shared_ptr<MilestoneData>> Milestones;
    bool PaidForPremium = false;
    DateTime StartDate;
    DateTime EndDate;
    std::string Theme;

    /// Null when a milestone's type or lane is no known name: such an answer is not a pass that the game knows.
    static std::shared_ptr<BattlePassData> FromPayload(const BattlePassPayload& payload);

    /// Those with points, in order.
    std::vector<std::shared_ptr<MilestoneData>> GetMilestones() const;
    std::vector<std::shared_ptr<MilestoneData>> GetInstantRewards() const;
    /// The last milestone with points; null without one.
    std::shared_ptr<MilestoneData> GrandReward() const;
    int TotalExperience() const;
    int CurrentExperienceCapped() const { return std::min(CurrentExperience, TotalExperience()); }
    /// The fill of the whole track, each milestone an equal share.
    float Progress() const { return GetProgress(); }
    float GetProgress() const;
    float GetProgressWithinNextMilestone() const;
    std::pair<std::shared_ptr<MilestoneData>, std::shared_ptr<MilestoneData>> GetLastAndNextMilestone() const;
    std::shared_ptr<MilestoneData> GetNextMilestone() const;
    /// Between its dates, by the trusted clock.
    bool IsRunning() const;
    /// Sets the experience, then raises CurrentExperienceChanged.
    void SetCurrentExperience(int xp);
    void ActivatePremium();
    bool HasPendingRewards() const;
    /// The milestone at that place in the list, which is where the server's milestone index points; null past its end.
    std::shared_ptr<MilestoneData> MilestoneAt(int index) const;
};

/// The backend configuration's switch "battlePass". It describes no values of its own (its payload does), so the
/// backend record's IsDifferent counts any other record as different, and only the record itself as the same.
struct BattlePassRemoteConfig : remoteconfig::BackendConfig<BattlePassRemoteConfig, "battlePass"> {
    /// The section as the game server writes it.
    struct BattlePassRemoteConfigPayload : remoteconfig::BaseRemoteConfigPayload<BattlePassRemoteConfig> {
        bool enabled = false;

        void Describe(Fields& fields) { fields("enabled", enabled); }
        BattlePassRemoteConfig Convert() const override {
            BattlePassRemoteConfig config;
            config.Enabled = enabled;
            return config;
        }
    };
    using Payload = BattlePassRemoteConfigPayload;

    bool Enabled = false;

    bool operator==(const BattlePassRemoteConfig&) const = default;
};

/// The content bundles of each pass theme, and of its translated pictures. "BattlePassSkinBundleConfig".
class BattlePassSkinBundleConfig : public Asset {
public:
    void Describe(Fields& fields) override;

    static Ref<BattlePassSkinBundleConfig> Instance();
    /// The services provider's battle-pass service, kept, and taken again when the kept one is gone or disposed;
    /// null without an application, or when the provider's own service is disposed.
    static achievements::BattlePassService* BattlePassService();
    /// Null while there is no service or no pass.
    static std::shared_ptr<BattlePassData> CurrentBattlePass();
    /// The theme's bundle, or its translation's when that holds the picture; null for a theme without a bundle.
    static Ref<bundles::AssetBundleConfig> GetSelectedBundleForAsset(const std::string& assetName);
    /// The choice itself for a given theme and language, which the static above makes with the current pass's theme and
    /// the language in use; apart from them it needs no running application.
    Ref<bundles::AssetBundleConfig> SelectBundle(const std::string& theme, const std::string& language,
                                                 const std::string& assetName) const;

    std::vector<Ref<bundles::AssetBundleConfig>> ThemesAssetBundles;
};

}  // namespace karvex::achievements
