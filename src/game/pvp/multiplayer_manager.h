#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ref.h"
#include "base/signal.h"
#include "base/time_span.h"
#include "engine/scene/component.h"
#include "framework/core/save/saveable.h"
#include "game/bundles/bundle_downloader.h"
#include "game/metagame/handlers/progress_handlers.h"
#include "game/profile/profile_interfaces.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/multiplayer_client.h"
#include "game/support/notification_scheduler.h"

namespace karvex::clans {
class FlagData;
class LegacyCountriesToFlag;
struct FlagInfo;
}  // namespace karvex::clans
namespace karvex::campaign {
class LevelData;
}
namespace karvex::profilehub {
class RankingReward;
}

namespace karvex::store {
class TimeRechargeableItemData;
}

namespace karvex::pvp {

struct MatchEndResult;
struct MultiplayerPlayerData;
class MultiplayerRewardRepository;

/// The player's side of PvP: whether it is open to him, its energy and level, who he is there, what his matches taught
/// the matchmaker about him, and what a match's result changes.
class MultiplayerManager : public Component,
                           public core::ISaveable,
                           public profile::IEnergyHolder,
                           public support::INotificationScheduler,
                           public bundles::IBackgroundDownloadScheduler {
public:
    /// The key and analytics id of the reminder that the arena's energy is full again.
    static constexpr const char* EnergyFullNotification = "ArenaEnergyFullNotification";

    /// A new weekly PvP event began.
    Signal<> OnPvpEventChanged;
    /// After a match's result has been applied.
    Signal<const MatchEndResult&> MatchResultApplied;

    MultiplayerManager();
    ~MultiplayerManager() override;

    void Describe(Fields& fields) override;

    /// The player's record of the current environment, which the metagame's player holder keeps and saves.
    MultiplayerPlayerData& Player() const { return *_player; }
    /// The arena's rankings, through the rankings handler that the metagame gives it.
    MultiplayerClient& Client() { return _client; }

    // Who may play.
    /// False when the configuration forces PvP off; else whether the player has reached the unlock city and its spec
    /// ops, or the eligibility tool has unlocked PvP for him.
    bool CanShow() const;
    /// True unless the configuration forces PvP off.
    bool IsPvpArenaEnabled() const;
    bool IsPlayButtonEnabled() const;
    /// The configuration's unlock city, limited to the cities there are.
    int UnlockRegion() const;
    /// The configuration's unlock spec ops, limited to those of the unlock city.
    int UnlockSpecOps() const;

    // Energy ("arena").
    store::TimeRechargeableItemData& EnergyItem() const;
    int Energy() const override;
    /// Kept between 0 and the maximum.
    void SetEnergy(int energy) override;
    int MaxEnergy() const override;
    bool HasSubscriptionExtraFill() const override;
    bool IsOnSubscriptionExtraFillGroup() const override;
    /// For a player who has played a match and spent energy since: the moment it is full again.
    std::vector<support::SimpleNotification> Notifications() const override;

    // The arena.
    /// The level that a match plays.
    Ref<campaign::LevelData> MultiplayerLevelData() const;
    /// The arena's content ships with the game, so it is always on the device and ready.
    bool IsCached() const { return true; }
    bool IsReady() const { return true; }
    void Cache() {}
    void Request() {}
    /// The arena's scenes, as one download for the views that wait on them.
    std::shared_ptr<bundles::IBundleDownloader> BundleDownloader() const;

    // A source of background downloads: the arena's content with all that a match shows of its players, once the
    // player's campaign comes near PvP.
    bundles::IBundleDownloader& Downloader() override;
    int Priority() const override { return BackgroundDownloadPriority; }
    bool ShouldScheduleDownload() const override;

    // The weekly event.
    /// From the trusted now to the end of the current weekly event; zero while the clock is not validated. Once it has
    /// run out it moves to the next event, and answers the span it found, which may be negative.
    TimeSpan PvpEventTimeLeft();
    int LastPvpEventId() const { return _lastPvpEventId; }
    /// Checks the weekly event (a new one starts its count of matches), then syncs the player with the ranking on the
    /// server and answers with the server's word on it.
    void SyncPlayerScore(std::function<void(metagame::ServerResponseMsg)> callback);

    // What the matches tell.
    /// Matches played this week, and ever.
    int PlayCount() const { return _playCount; }
    int TotalPlayCount() const { return _totalPlayCount; }
    /// The matchmaker's estimate of the player's skill: its mean and deviation.
    double Mu() const { return _mu; }
    double Sigma() const { return _sigma; }
    void SetSkill(double mu, double sigma);
    /// The player's place in the global PvP ranking; 0 when unknown.
    /// The weekly competition's prize tiers, on the same object.
    MultiplayerRewardRepository& RewardRepository() const;
    int PlayerRank() const { return _playerRank; }
    void SetPlayerRank(int rank) { _playerRank = rank; }
    /// Consecutive wins.
    int WinStreak() const;
    // The weekly ranking's prize.
    /// The row of the ranking's table that the pending prize grants, with the player's place; none when none waits.
    const Ref<profilehub::RankingReward>& CurrentReward() const { return _currentReward; }
    const std::optional<metagame::TournamentRewardResource>& PendingReward() const { return _pendingReward; }
    /// Fetches the player's pending prize of the kind (here "arena"). A prize that waits becomes `CurrentReward` and
    /// is saved, so that it is still there after a restart until it is collected.
    void SyncCurrentPrize(std::function<void(bool success, bool isProcessing)> done, const std::string& tournamentType);
    /// Keeps a prize that the server has handed out as the pending one and saves it; an empty id is no prize.
    void HoldPrize(const metagame::TournamentRewardResource& prize);
    /// Grants the current reward when there is one, without what a rebuild of the profile from the server since its
    /// hand-out has brought, forgets it and its saved copy, saves; always answers true.
    void CollectCurrentPrize(std::function<void(bool)> done);

    /// Whether the player left his last match before its end; reading clears it.
    bool DidGiveUp();
    void SetDidGiveUp(bool gaveUp) { _didGiveUp = gaveUp; }
    /// The PvP coins' factor of a weapon's tier: 1 + (tier - 1) x 0.1.
    static float GetMultiplierForWeapon(int weaponTier);
    /// The flag of the device's region, or the default flag.
    static Ref<clans::FlagData> GetUserFlagByRegion();

    /// The flag of a country code or of a legacy country name; the default flag for anything else.
    Ref<clans::FlagData> GetFlagByCountryCode(const std::string& countryCode);
    /// Every flag of the list, the local player's own first.
    std::vector<clans::FlagInfo> GetAllFlags();

    /// Adds the rank points and the PvP coins of a finished match, counts it, and saves.
    void ApplyMatchResult(const MatchEndResult& result, const std::string& localPublicId);

    core::SaveValue Save(const core::SaveDocument& document) override;
    void Load(const core::SaveValue& value, const core::SaveDocument& document) override;

private:
    static constexpr int BackgroundDownloadPriority = 55;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    int CurrentEventId() const;
    /// The ranking's prize weapons can be won, so the arsenal and the Nest show them, also those of a limited event.
    void UpdateRewardWeaponsAvailability();

    MultiplayerClient _client;
    Ref<store::TimeRechargeableItemData> _energyItem;
    Ref<campaign::LevelData> _levelData;
    /// Made once the manifest is there.
    std::shared_ptr<bundles::IBundleDownloader> _contentDownloader;
    bool _contentHasManifest = false;
    int _lastPvpEventId = -1;
    int _playCount = 0;
    int _totalPlayCount = 0;
    double _mu = 25;
    double _sigma = 25.0 / 3;
    int _playerRank = 0;
    std::unique_ptr<MultiplayerPlayerData> _player;
    bool _didGiveUp = false;
    std::optional<metagame::TournamentRewardResource> _pendingReward;
    Ref<profilehub::RankingReward> _currentReward;
    profilehub::PrizeHandOut _pendingRewardHandOut;
    std::vector<Ref<clans::FlagData>> _flagDatas;
    Ref<clans::FlagData> _defaultFlag;
    Ref<clans::LegacyCountriesToFlag> _legacyCountriesToFlag;
    /// The flags by code and legacy name, made on first use.
    std::map<std::string, Ref<clans::FlagData>> _flagsByCode;
    bool _flagsBuilt = false;
    /// Flags made for codes of two letters that the list lacks; they go with the manager.
    std::vector<Ref<clans::FlagData>> _flagsOfUnknownCodes;
};

}  // namespace karvex::pvp
