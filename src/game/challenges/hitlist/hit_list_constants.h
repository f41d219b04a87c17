#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "base/time_span.h"
#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"
#include "framework/remoteconfig/typed_config.h"
#include "framework/ui/toasts/toaster.h"
#include "game/challenges/hitlist/hit_list_records.h"
#include "game/remoteconfig/backend_configs.h"

namespace karvex {
class Image;
}
namespace karvex::metagame {
struct IAPItems;
}

namespace karvex::challenges::hitlist {

/// How often the hit list tells the server that it is open.
struct HitListHeartBeatRemoteConfig {
    /// Carried; the heart-beat beats whatever it says.
    bool Enabled = false;
    int TimerDelayInSeconds = 10;

    bool operator==(const HitListHeartBeatRemoteConfig&) const = default;
};

struct HitListRemoteConfig;

/// The section `hitList` as the game server writes it.
struct HitListRemoteConfigPayload : remoteconfig::BaseRemoteConfigPayload<HitListRemoteConfig> {
    bool enabled = false;
    std::optional<remoteconfig::HitListHeartBeatRemoteConfigPayload> heartBeat;
    std::string refreshTime;

    void Describe(Fields& fields);
    HitListRemoteConfig Convert() const override;
};

/// The hit list's section of the backend configuration, published under "hit-list".
struct HitListRemoteConfig : remoteconfig::BackendConfig<HitListRemoteConfig, "hit-list"> {
    using Payload = HitListRemoteConfigPayload;

    bool Enabled = false;
    std::string RefreshTime;
    HitListHeartBeatRemoteConfig HeartBeat;

    bool IsDifferent(const remoteconfig::BaseRemoteConfig* otherRemoteConfig) const override;
    bool operator==(const HitListRemoteConfig&) const = default;
};

KARVEX_ENUM(HitListChallengeType, Fallback = 0, DailyDealsFreeGiftCollectedTimes = 1, TimeSpentPlayingInSeconds = 2,
            UpgradeWeapon = 3, UpgradeWeaponTier = 4, MissionsWithoutFailing = 5, CompleteMission = 6,
            PlayShootingRange = 7, PlayPvp = 8, KillPlayersOnPvp = 9, HeadShotsInTheCampaign = 10, RankTopInPvp = 11,
            PvpWins = 12, OpenSupplyCache = 13, UseAnySpecialBulletInBattle = 14, UseAnyPatternOrDecalInBattle = 15,
            PlayArenaChallenge = 16, ActivateSubscriptionFreeTrial = 17);

/// On which screens a scheduled toast may show, as the designers write it: the toaster service's
/// `ToasterBehaviourConfig` with its saved form. The service's record is read by the service alone and has no saved
/// form of its own; each mission configuration holds its behaviour in place, so there is no separate asset of it, and
/// a behaviour that the configuration leaves out is the record's own default, both lists empty.
struct ToasterBehaviourData : ui::ToasterBehaviourConfig {
    void Describe(Fields& fields);
};

/// What the designers say about one mission type.
struct HitListMissionConfig {
    /// The challenge type it configures.
    std::string Id;
    HitListChallengeType Type = HitListChallengeType::Fallback;
    bool OnlyShowToasterIfCompleted = false;
    ToasterBehaviourData toasterBehaviourConfig;
    Sprite Icon;

    void Describe(Fields& fields);
};

/// "HitListMissionConfigs" of the bundle "hit-list-remote".
class HitListMissionConfigs : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The first of that id, else the fallback.
    const HitListMissionConfig& operator[](std::string_view key) const;
    /// The first of that id; null without one. The service's lookup, which must tell a missing entry from the fallback.
    const HitListMissionConfig* Find(std::string_view key) const;

    std::vector<HitListMissionConfig> MissionConfigs;
    HitListMissionConfig MissionConfigFallback;
};

/// The hit list's names, its corrections of every list it receives, its mission texts and its durations.
struct HitListConstants {
    static constexpr std::string_view LocalizationPrefixFormat = "HitListMission{0}";
    static constexpr std::string_view GoldCurrencyName = "SoftCurrency";
    static constexpr std::string_view GemCurrencyName = "HardCurrency";
    static constexpr std::string_view TokenCurrencyName = "PvpCurrency";
    static constexpr std::string_view TimeSpentPlayingInSecondsMissionName = "timeSpentPlayingInSeconds";
    static constexpr std::string_view AnalyticsCollectReward = "HitListCollectReward";
    static constexpr std::string_view HIT_LIST_ASSET_BUNDLE_NAME = "hit-list-remote";
    static constexpr std::string_view MISSION_CONFIG_ASSET_NAME = "HitListMissionConfigs";

    /// Sets the shown target and progress (minutes for the time mission) and the multiplied currencies, in place.
    static HitListResponse& ApplyHitListSpecializations(HitListResponse& hitListResponse);
    /// The text of the types that need their own; false leaves it untouched.
    static bool ApplyMissionNameSpecialization(std::string& missionNamedLocalized, const Challenge& challenge);

    static std::string FormatDate(TimeSpan span, std::string_view days, std::string_view hours,
                                  std::string_view minutes, std::string_view seconds);
    static std::string FormatDateLocalized(TimeSpan span, std::string_view dayLocalizedKey,
                                           std::string_view hoursLocalizedKey, std::string_view minutesLocalizedKey,
                                           std::string_view secondsLocalizedKey);
    /// "1D 2H 3M ": the countdowns of the hit list and its home card.
    static std::string FormatDateLocalizedNoSecondsToUpper(TimeSpan span);
    /// The first `count` whole characters of `text` as a typewriter shows them; of a text shaped to be shown right to
    /// left, whose reading starts at its end, the last ones.
    static std::string Typed(std::string_view text, std::size_t count);

    /// After `delay` seconds, shows the challenge's toast at once when there is a toaster. Nothing in the game calls
    /// it: the service schedules its toasts itself as the progress moves, and no screen asks for a late one.
    static void WaitAndCallShowToaster(int delay, const Challenge& progressedMission);
};

struct HitListExtensions {
    /// The daily challenges, then the weekly ones, by id; the first of a repeated id stays.
    static std::map<std::string, Challenge> ToDictionary(const HitListResponse* hitListResponse);
    /// The same ids, in that order.
    static std::vector<std::string> OrderedIds(const HitListResponse* hitListResponse);
    static std::vector<HitListMissionRewardEntry> ToRewardEntries(const Reward& reward);
    /// The same for an offer's items, with its loot boxes at the end.
    static std::vector<HitListMissionRewardEntry> ToRewardEntries(const metagame::IAPItems& items);
    /// Fits a texture's aspect into its parent, less the padding; 0 × 0 without a texture. Nothing in the game calls
    /// it: the hit list's pictures are sized by their templates' rectangles and ratio fitters.
    static Vector2 SizeToParent(Image& image, float padding);
};

}  // namespace karvex::challenges::hitlist
