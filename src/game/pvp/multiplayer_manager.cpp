/*
 * Keeps the player's arena state: energy, the current event and its match count, skill, and a
 * prize waiting to be collected. Limits come from `PvpConfig` and are clamped to the regions and
 * levels that the profile really has. A finished match goes through `ApplyMatchResult`, which
 * updates the profile and saves. A prize goes from `SyncCurrentPrize` through `HoldPrize` to
 * `CollectCurrentPrize`, and `Save` and `Load` carry it over a restart in between.
 */
#include "game/pvp/multiplayer_manager.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

#include "base/enum.h"
#include "base/guard.h"
#include "base/strings.h"
#include "framework/core/app/region.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundle_names.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/campaign/model/level_data.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/clans/game_countries.h"
#include "game/level/scene/scenery_data.h"
#include "game/metagame/profile/player_holder.h"
#include "game/profile/profile.h"
#include "game/profilehub/ranking_reward.h"
#include "game/pvp/analytics/pvp_analytics.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/data/pvp_info_service.h"
#include "game/pvp/match/match_result.h"
#include "game/pvp/multiplayer_player_data.h"
#include "game/pvp/pvp_config.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/remoteconfig/eligibility_tool.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::pvp {

namespace {

// A value added to the save needs a tag here, a line in `Save` and one in `Load`.
KARVEX_ENUM(SaveTag, Energy, LastPvpEventId, PlayCount, TotalPlayCount, Mu, Sigma, PlayerRank, DidGiveUp,
            PendingReward);

}  // namespace

/// The arena's scenery and scenes, then the gear, its patterns and decals, the league badges, the arena's sounds and
/// the special bullets.
class MultiplayerBundleDownloader final : public bundles::IBundleDownloader {
public:
    // The list of bundles is fixed at this moment from what the bundle manager knows, which is why
    // `Downloader` may have to build a new object later.
    explicit MultiplayerBundleDownloader(const level::SceneryData* scenery)
        : _content(std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), ContentOf(scenery))) {}

    bool IsReady() const override { return _content->IsReady(); }
    bool IsCached() const override { return _content->IsCached(); }
    bundles::BundlesDownloadState DownloadState() const override { return _content->DownloadState(); }
    void UserCache() override { _content->UserCache(); }
    void Cache() override { _content->Cache(); }
    bool Request() override { return _content->Request(); }
    std::int64_t GetAvailableSize() const override { return _content->GetAvailableSize(); }

private:
    static bundles::BundleSet ContentOf(const level::SceneryData* scenery) {
        bundles::Bundles& manager = App::Bundles();
        // Without scenery only the arena's own bundles are missing; the shared sets below are
        // still added.
        bundles::BundleSet content = scenery ? manager.GetPvpBundles(*scenery) : bundles::BundleSet();
        for (const bundles::BundleSet& set :
             {manager.GetEquipmentBundle(), manager.GetEquipmentSkinsBundle(), manager.GetLeaguesBundle(),
              manager.GetPvPSoundsBundle(), manager.GetSpecialBulletsBundle()}) {
            std::ranges::copy(set, std::back_inserter(content));
        }
        return content;
    }

    std::shared_ptr<bundles::CompositeBundleDownloader> _content;
};

KARVEX_COMPONENT(MultiplayerManager);

// `OnCreate` and `EnergyItem` use the energy item and the level data without a null check, so both
// have to be set. The legacy countries may be absent and are checked where they are used.
void MultiplayerManager::Describe(Fields& fields) {
    fields.Required("energyItem", _energyItem);
    fields.Required("levelData", _levelData);
    fields("flagDatas", _flagDatas);
    fields.Required("defaultFlag", _defaultFlag);
    fields("legacyCountriesToFlag", _legacyCountriesToFlag);
}

bool MultiplayerManager::IsPvpArenaEnabled() const {
    return !PvpConfig::Get().ForceDisable;
}

bool MultiplayerManager::IsPlayButtonEnabled() const {
    return PvpConfig::Get().IsPlayButtonEnabled;
}

int MultiplayerManager::UnlockRegion() const {
    const int count = App::User().Regions().Count();
    // With 5 regions a configured 9 becomes 4 and -1 becomes 0. The inner `max` keeps the upper
    // bound at 0 when there are no regions, because `std::clamp` needs its bounds in order.
    return std::clamp(PvpConfig::Get().UnlockRegion, 0, std::max(0, count - 1));
}

int MultiplayerManager::UnlockSpecOps() const {
    const int count = App::User().Regions()[UnlockRegion()].SpecialLevels().Count();
    // An index among the special levels of the unlock region, not of the player's top region.
    return std::clamp(PvpConfig::Get().UnlockSpecOps, 0, std::max(0, count - 1));
}

// Progress or the eligibility tool can open the arena, but `ForceDisable` overrules both. For
// progress the special level is looked up in the unlock region itself: with region 2 and level 3
// required, a player in region 4 whose top special level in region 2 is 1 does not pass by
// progress.
bool MultiplayerManager::CanShow() const {
    if (!IsPvpArenaEnabled()) return false;
    const profile::RegionList& regions = App::User().Regions();
    const Ref<campaign::RegionData> top = regions.Top();
    if (top && top->Number() >= UnlockRegion()) {
        const Ref<campaign::LevelData> topSpecOps = regions[UnlockRegion()].SpecialLevels().Top();
        if (topSpecOps && topSpecOps->Number() >= UnlockSpecOps()) return true;
    }
    return App::EligibilityToolManager().PvpUnlocked();
}

// Throws instead of returning null, and `OnStart` already calls it, so an object set up without
// the component shows it at start.
MultiplayerRewardRepository& MultiplayerManager::RewardRepository() const {
    const Ref<MultiplayerRewardRepository> repository = GetComponent<MultiplayerRewardRepository>();
    if (!repository) throw MissingReferenceError("The PvP manager's object has no MultiplayerRewardRepository");
    return *repository;
}

store::TimeRechargeableItemData& MultiplayerManager::EnergyItem() const {
    return *_energyItem;
}

int MultiplayerManager::Energy() const {
    return EnergyItem().Amount();
}

void MultiplayerManager::SetEnergy(int energy) {
    // Out-of-range amounts are cut, not refused: -1 stores 0, and anything above the maximum
    // stores the maximum.
    EnergyItem().SetAmount(std::clamp(energy, 0, MaxEnergy()));
}

int MultiplayerManager::MaxEnergy() const {
    return EnergyItem().MaxQuantity();
}

std::vector<support::SimpleNotification> MultiplayerManager::Notifications() const {
    // Only a player who has played PvP is told when his energy refills, and only while it is not full.
    if (!IsPvpArenaEnabled() || _totalPlayCount <= 0 || Energy() >= MaxEnergy()) return {};
    return {{{},
             localization::Localization::Get(EnergyFullNotification),
             EnergyItem().FullRechargeDate(),
             EnergyFullNotification}};
}

bool MultiplayerManager::HasSubscriptionExtraFill() const {
    return App::MultiplayerSubscriptionInteractor().IsSubscriber();
}

bool MultiplayerManager::IsOnSubscriptionExtraFillGroup() const {
    return App::MultiplayerSubscriptionInteractor().IsEnabled();
}

std::shared_ptr<bundles::IBundleDownloader> MultiplayerManager::BundleDownloader() const {
    return App::BundleDownloaderFactory().CreateTextureDownloader(bundles::BundleNames::PvpScenes);
}

bundles::IBundleDownloader& MultiplayerManager::Downloader() {
    // One made before the manifest would hold nothing for good.
    if (!_contentDownloader || !_contentHasManifest) {
        // Noted before the downloader is built. If the manifest arrives in between, the cost is
        // one more rebuild; noting it afterwards could keep an empty downloader for the rest of
        // the run.
        _contentHasManifest = App::Bundles().ManifestReady();
        _contentDownloader =
            std::make_shared<MultiplayerBundleDownloader>(_levelData ? _levelData->Scenery().Get() : nullptr);
    }
    // Until the manifest is ready each call replaces the object, so a reference from an earlier
    // call must not be kept.
    return *_contentDownloader;
}

bool MultiplayerManager::ShouldScheduleDownload() const {
    const profile::RegionList& regions = App::User().Regions();
    // No region counts as unlocked until the profile's regions are read.
    const Ref<campaign::RegionData> top = regions.Top();
    if (!top) return false;
    const PvpConfig& config = PvpConfig::Get();
    // Capped at the unlock region, so the download is due no later than the region in which the
    // arena opens.
    const int region = std::clamp(config.BundleDownloadRegion, 0, UnlockRegion());
    // Any other region decides alone. With region 2 set, a top region of 3 says yes and 1 says no;
    // only an equal region goes on to its levels.
    if (top->Number() != region) return top->Number() > region;

    const campaign::RegionData& city = regions[region];
    int specOps = std::clamp(config.BundleDownloadSpecOps, 0, std::max(0, city.SpecialLevels().Count() - 1));
    // The unlock level is an index within the unlock region, so it can limit this one only when
    // both regions are the same.
    if (region == UnlockRegion()) specOps = std::min(specOps, UnlockSpecOps());
    const int normal = std::clamp(config.BundleDownloadNormalLevel, 0, std::max(0, city.NormalLevels().Count() - 1));
    const Ref<campaign::LevelData> topSpecOps = city.SpecialLevels().Top();
    const Ref<campaign::LevelData> topNormal = city.NormalLevels().Top();
    // Either kind of level is enough. A kind with no top level yet counts as not reached.
    return (topSpecOps && topSpecOps->Number() >= specOps) || (topNormal && topNormal->Number() >= normal);
}

Ref<campaign::LevelData> MultiplayerManager::MultiplayerLevelData() const {
    return _levelData;
}

int MultiplayerManager::CurrentEventId() const {
    const std::optional<DateTime> start = DateTime::TryParse(PvpConfig::Get().PvpStartDate);
    // The test below is written as `!(duration > 0)` so that NaN is turned away too, which
    // `duration <= 0` would let through.
    const double duration = PvpConfig::Get().PvpEventDuration;
    // "PvpConfig" is the server's: without a start date that reads, or with no duration, there are no events.
    if (!start || !(duration > 0)) return 0;
    const double elapsed = (core::TrustedClock::UtcNow() - *start).TotalSeconds();
    // With a duration of 100 seconds, 250 elapsed seconds give event 2. Before the start the
    // quotient is negative: 50 seconds early gives -1, where plain truncation would give 0, the
    // number of the first event.
    return static_cast<int>(std::floor(elapsed / duration));
}

// Not a plain getter: when the event's number differs from the remembered one, it reports the old
// event, resets the match count and announces the change. `SyncPlayerScore` calls it for this
// alone and ignores the time.
TimeSpan MultiplayerManager::PvpEventTimeLeft() {
    // Until the clock is validated no event may end, since a wrong time would close the current
    // one and lose its match count.
    if (!core::TrustedClock::IsSet() || !core::TrustedClock::Get().Validated()) return TimeSpan::Zero();
    const std::optional<DateTime> start = DateTime::TryParse(PvpConfig::Get().PvpStartDate);
    const double duration = PvpConfig::Get().PvpEventDuration;
    // As for the event's number: a configuration without events has no time left in one.
    if (!start || !(duration > 0)) return TimeSpan::Zero();
    const int event = CurrentEventId();
    // Event 2 of 100 seconds ends 300 seconds after the start, so at 250 there are 50 left.
    const DateTime end = *start + TimeSpan::FromSeconds(duration * (event + 1));
    const TimeSpan left = end - core::TrustedClock::UtcNow();
    if (left <= TimeSpan::Zero() || event != _lastPvpEventId) {
        // A new week: its matches count from 0.
        if (_lastPvpEventId != event) {
            // A negative number, such as the -1 that `Load` falls back to, means that no event was
            // remembered, so there is nothing to report.
            if (_lastPvpEventId >= 0) analytics::PvpAnalytics::PvpEventFinished(_lastPvpEventId, _playCount);
            // The number and the count change before the announcement, so whatever it runs sees
            // the new event, and asking for the time again from there does not repeat the change.
            _lastPvpEventId = event;
            _playCount = 0;
            OnPvpEventChanged();
        }
    }
    return left;
}

void MultiplayerManager::SetSkill(double mu, double sigma) {
    // Each value is judged by itself, so a NaN or infinite one keeps the old value without
    // stopping the other.
    if (std::isfinite(mu)) _mu = mu;
    if (std::isfinite(sigma) && sigma >= 0) _sigma = sigma;
}

int MultiplayerManager::WinStreak() const {
    return App::User().PvPWinStreak().Amount();
}

void MultiplayerManager::SyncPlayerScore(std::function<void(metagame::ServerResponseMsg)> callback) {
    PvpEventTimeLeft();
    // Without a rankings handler yet, the client answers at once with a generic error.
    _client.SyncPlayer([callback = std::move(callback)](const leaderboards::ISyncPlayerResponse& response) {
        if (callback) callback(response.ServerMsg());
    });
}

bool MultiplayerManager::DidGiveUp() {
    // Reading clears the flag, so only the first caller after a surrender gets true.
    return std::exchange(_didGiveUp, false);
}

Ref<clans::FlagData> MultiplayerManager::GetUserFlagByRegion() {
    return clans::GameCountries::GetFlagByCountryCode(ToUpper(core::Region::Id()));
}

float MultiplayerManager::GetMultiplierForWeapon(int weaponTier) {
    // Tier 1 gives 1.0, and each tier above adds a tenth: tier 4 gives 1.3.
    return 1 + static_cast<float>(weaponTier - 1) * 0.1F;
}

void MultiplayerManager::ApplyMatchResult(const MatchEndResult& result, const std::string& localPublicId) {
    profile::Profile& user = App::User();
    MultiplayerPlayerData& player = Player();
    // Points do not fall below 0: 10 points and a change of -25 leave 0. The profile and the PvP
    // player data both get the same value and have to stay equal.
    const int points = std::max(0, user.Rank() + result.scoreDelta);
    user.SetRank(points);
    player.SetPvpScore(points);

    const bool subscribed = App::MultiplayerSubscriptionInteractor().IsSubscriber();
    // The subscriber's total replaces the ordinary one and is not added to it.
    const int tokens = subscribed ? result.tokenRewardsSubscription.totalReward : result.tokenRewards.totalReward;
    if (tokens > 0) user.SetPVPCurrency(user.PVPCurrency() + tokens);

    // First rank alone is no win, because a draw can carry it too. A draw takes the other branch,
    // so it counts as a loss and ends the streak.
    const bool won = result.rank == 1 && !result.IsDrawFor(localPublicId);
    core::GenericItemData& streak = user.PvPWinStreak();
    if (won) {
        ++player.wins;
        streak.SetAmount(streak.Amount() + 1);
    } else {
        ++player.losses;
        streak.SetAmount(0);
    }
    // This one counts the matches of the current event and starts again with the next; the total
    // goes on, and decides whether the player gets energy notifications.
    ++_playCount;
    ++_totalPlayCount;
    App::SaveGame();
    // Comes last, so listeners find the points, tokens, streak and counts already updated and the
    // save already asked for.
    MatchResultApplied(result);
}

void MultiplayerManager::OnCreate() {
    // A new game starts with a full energy; a saved one overrides it.
    _energyItem->Refill();
    _levelData->SetLevelType(campaign::LevelType::Arena);
    _levelData->SetEnergyCost(1);
    // The arena stands in the first city.
    _levelData->SceneryProvider = [](const campaign::LevelData&) -> Ref<level::SceneryData> {
        // Looked up whenever the scenery is asked for, because the profile may have no regions yet
        // when this object is created. Until then the answer is null, which the content downloader
        // accepts.
        return App::IsValid() && App::User().Regions().Count() > 0 ? App::User().Regions()[0].Scenery() : nullptr;
    };
}

void MultiplayerManager::OnStart() {
    // The repository lies on this object and has applied the configuration's overrides by now; later ones are heard.
    MultiplayerRewardRepository& rewards = RewardRepository();
    rewards.OnRewardsChanged.Subscribe(this, &MultiplayerManager::UpdateRewardWeaponsAvailability);
    UpdateRewardWeaponsAvailability();
}

void MultiplayerManager::UpdateRewardWeaponsAvailability() {
    // Only ever sets the mark: a weapon that a later configuration drops from the rewards keeps
    // it.
    for (const Ref<weapons::WeaponData>& weapon : RewardRepository().AllWeapons()) weapon->SetForceAvailable(true);
}

MultiplayerManager::MultiplayerManager() : _player(std::make_unique<MultiplayerPlayerData>()) {}
MultiplayerManager::~MultiplayerManager() {
    // Flags made for unknown country codes were created by this manager, so it destroys them. The
    // configured flags are not its own and are left alone.
    for (const Ref<clans::FlagData>& flag : _flagsOfUnknownCodes) {
        if (flag) Destroy(flag);
    }
}

void MultiplayerManager::HoldPrize(const metagame::TournamentRewardResource& prize) {
    // The server answers a prize without an id when none is pending.
    if (prize.Id.empty()) return;
    // From here on `SyncCurrentPrize` answers from this copy and does not ask the server.
    _pendingReward = prize;
    _pendingRewardHandOut.Mark();
    // A tier outside the table takes its nearest end.
    _currentReward = RewardRepository().RewardForPosition(prize.Index);
    // `Index` chooses the tier in the reward table, while `Position` is the place to be shown with
    // it, so it is copied over separately.
    if (_currentReward) _currentReward->Position = prize.Position;
    // The server will not hand this prize out again, so it must reach the save before the player
    // collects it.
    App::SaveGame();
}

// Tries the prize already held, then the hub's fetched one, then the server. The first flag given
// to `done` tells success; the second is false on every path.
void MultiplayerManager::SyncCurrentPrize(std::function<void(bool, bool)> done, const std::string& tournamentType) {
    // The server hands a week's prize out once: the one kept is what waits, and asking again would find nothing.
    if (_pendingReward) {
        if (done) done(true, false);
        return;
    }
    // The hub's data may have fetched it already; that answer is the prize.
    if (tournamentType == "arena" && App::IsValid()) {
        IWeeklyCompetitionPrizeAsyncData& fetched =
            App::ServicesProvider().GetPvpInfoService().GetArenaWeeklyCompetitionPrizeAsyncData();
        if (fetched.HasPrize()) {
            // Copied before the fetched data is marked as collected, so the prize does not depend
            // on what the service does with its own afterwards.
            const metagame::TournamentRewardResource prize = *fetched.GetTournamentRewardResource();
            // Without this mark the next call after collecting would find the same prize here and
            // hold it again.
            fetched.SetPrizeAsCollected();
            HoldPrize(prize);
            if (done) done(true, false);
            return;
        }
    }
    // Before the metagame is set up there is nobody to ask, as for the rankings.
    metagame::PrizeHandler* prizes = _client.PrizeHandler();
    if (!prizes) {
        if (done) done(false, false);
        return;
    }
    // The guard drops an answer that arrives after this manager is gone, and `done` is not called
    // then.
    prizes->Retrieve(tournamentType, Guard(this, [this, done = std::move(done)](
                                                     bool success, const metagame::TournamentRewardResource& prize) {
                         // Success does not prove that a prize is waiting: an answer with an empty
                         // id is ignored by `HoldPrize`, yet `done` still gets true.
                         if (success) HoldPrize(prize);
                         if (done) done(success, false);
                     }));
}

// The reward is taken out of its member before it is granted, so a second call cannot grant it
// twice. With nothing pending the call still saves and reports true.
void MultiplayerManager::CollectCurrentPrize(std::function<void(bool)> done) {
    // Not always in full: the server put the prize into its balances as it handed it out, and a rebuild of the
    // profile since has brought them already.
    if (const Ref<profilehub::RankingReward> reward = std::exchange(_currentReward, nullptr))
        _pendingRewardHandOut.Collect(*reward);
    // Cleared before the save, or the next `Load` would bring the collected prize back.
    _pendingReward.reset();
    App::SaveGame();
    if (done) done(true);
}

void MultiplayerManager::OnUpdate() {
    _energyItem->CheckRecharge();
}

core::SaveValue MultiplayerManager::Save(const core::SaveDocument& document) {
    core::SaveObject saved;
    saved.Set(SaveTag::Energy, EnergyItem().Save(document));
    saved.Set(SaveTag::LastPvpEventId, _lastPvpEventId);
    saved.Set(SaveTag::PlayCount, _playCount);
    saved.Set(SaveTag::TotalPlayCount, _totalPlayCount);
    saved.Set(SaveTag::Mu, _mu);
    saved.Set(SaveTag::Sigma, _sigma);
    saved.Set(SaveTag::PlayerRank, _playerRank);
    saved.Set(SaveTag::DidGiveUp, _didGiveUp);
    // The pending prize is kept as the server told it, and read back through the reward table's own reader.
    if (_pendingReward) {
        saved.Set(SaveTag::PendingReward, MultiplayerRewardRepository::SaveRewardResource(*_pendingReward));
    }
    return saved;
}

void MultiplayerManager::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    const core::SaveObject& saved = value.AsObject();
    if (saved.Has(SaveTag::Energy)) EnergyItem().Load(saved[SaveTag::Energy], document);
    // A missing number must read as -1 and not 0, because 0 is a real event and would be reported
    // as finished at the next change.
    _lastPvpEventId = saved.Get(SaveTag::LastPvpEventId, -1).AsInt();
    _playCount = saved[SaveTag::PlayCount].AsInt();
    _totalPlayCount = saved[SaveTag::TotalPlayCount].AsInt();
    // A save without skill values starts at a mu of 25 and a sigma of 25/3, about 8.33.
    _mu = saved.Get(SaveTag::Mu, 25.0).AsDouble();
    _sigma = saved.Get(SaveTag::Sigma, 25.0 / 3).AsDouble();
    _playerRank = saved[SaveTag::PlayerRank].AsInt();
    _didGiveUp = saved[SaveTag::DidGiveUp].AsBool();
    // Cleared first, so loading over a running game does not keep the prize of the state being
    // replaced.
    _pendingReward.reset();
    _currentReward = nullptr;
    if (saved.Has(SaveTag::PendingReward)) {
        _pendingReward = MultiplayerRewardRepository::LoadRewardResource(saved[SaveTag::PendingReward]);
        if (_pendingReward) {
            // Repeats the steps of `HoldPrize` without its save; a change to one belongs in the
            // other.
            _pendingRewardHandOut.Mark();
            // The reward itself is not saved but looked up again by its tier, so it follows the
            // table as it is now. The reward repository therefore has to be on the object when a
            // save with a prize is loaded.
            _currentReward = RewardRepository().RewardForPosition(_pendingReward->Index);
            if (_currentReward) _currentReward->Position = _pendingReward->Position;
        }
    }
}

}  // namespace karvex::pvp
