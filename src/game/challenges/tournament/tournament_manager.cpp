#include "game/challenges/tournament/tournament_manager.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/guard.h"
#include "base/numbers.h"
#include "engine/device/preferences.h"
#include "engine/math/random.h"
#include "framework/core/app/runtime_info.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/time_utils.h"
#include "framework/localization/localization.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/tournament_analytics.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/campaign/model/level_list.h"
#include "game/campaign/model/region_data.h"
#include "game/challenges/tournament/tournament_client.h"
#include "game/challenges/tournament/tournament_config.h"
#include "game/challenges/tournament/tournament_week_data.h"
#include "game/liveevents/seasonal/zivazaru/zivaz_aru_event.h"
#include "game/metagame/profile/player_holder.h"
#include "game/mods/model/mod_manager.h"
#include "game/profile/profile.h"
#include "game/profile/region_list.h"
#include "game/pvp/multiplayer_manager.h"
#include "game/pvp/rewards/multiplayer_reward_repository.h"
#include "game/store/items/time_rechargeable_item_data.h"
#include "game/subscriptions/subscription_interactors.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::challenges {

KARVEX_COMPONENT(TournamentManager);

using core::TrustedClock;
using localization::Localization;

namespace {

bool ClockValidated() {
    return TrustedClock::IsSet() && TrustedClock::Get().Validated();
}

DateTime Now() {
    return TrustedClock::UtcNow();
}

}  // namespace

TournamentManager::TournamentManager() = default;
TournamentManager::~TournamentManager() = default;

void TournamentManager::Describe(Fields& fields) {
    fields.Required("_client", _client);
    fields.Required("_weeks", _weeks);
    fields("_tournamentLevelTimeDuration", _tournamentLevelTimeDuration);
    fields.Required("_energyItem", _energyItem);
    fields("_tournamentEnemiesScoreConfig", _tournamentEnemiesScoreConfig);
}

AbstractTournamentClient& TournamentManager::Client() const {
    return *_client;
}

// The period.

DateTime TournamentManager::FirstTournamentDate() const {
    if (!_firstTournamentDate) _firstTournamentDate = core::KarvexUtils::DateTimeParse(FirstTournamentDateText);
    return *_firstTournamentDate;
}

int TournamentManager::IdForTime(DateTime time) const {
    const int duration = TournamentConfig::Get().TournamentDuration;
    // Without a configured period there is no period to count: every time is in the first rather than divided by zero.
    if (duration < 1) return 0;
    const double seconds = (time - FirstTournamentDate()).TotalSeconds();
    return static_cast<int>(std::trunc(seconds / static_cast<double>(duration)));
}

void TournamentManager::CheckTournamentStatus() {
    const int duration = TournamentConfig::Get().TournamentDuration;
    if (duration < 1) return;
    const int id = IdForTime(Now());
    _tournamentStartDate =
        FirstTournamentDate() + TimeSpan::FromSeconds(static_cast<double>(static_cast<std::int64_t>(id) * duration));
    _tournamentEndDate = _tournamentStartDate + TimeSpan::FromSeconds(duration);
    _processedDates = true;
    _waitingForValidation = !ClockValidated();
    if (_waitingForValidation || !IdChanged(id)) return;

    analytics::TournamentAnalytics::TournamentEventEnded(std::to_string(_tournamentId), _playCount);
    WeekScore().ResetEarnings();
    _playCount = 0;
    WeekScore().LastGivenPrizeIndex = -1;
    _tournamentId = id;
    App::DeleteUnusedBundles();
    OnTournamentChanged();
}

TimeSpan TournamentManager::TournamentTimeLeft() {
    const TimeSpan left = _tournamentEndDate - Now();
    if (left <= TimeSpan::Zero()) CheckTournamentStatus();
    return left;
}

bool TournamentManager::HaveTournamentConfigAlreadyBeenLoaded() {
    return TournamentConfig::Get().TournamentDuration > 0;
}

bool TournamentManager::IsInCooldown() const {
    return (Now() - _tournamentStartDate).TotalSeconds() < TournamentCooldownTime();
}

int TournamentManager::TournamentCooldownTime() {
    return TournamentConfig::Get().TournamentCooldownTime;
}

int TournamentManager::RankUpdateTime() {
    return TournamentConfig::Get().TournamentRankUpdateTime;
}

bool TournamentManager::IsEnabled() {
    return TournamentConfig::Get().Enabled;
}

bool TournamentManager::IsPlayButtonEnabled() {
    return TournamentConfig::Get().PlayButtonEnabled;
}

DateTime TournamentManager::EstimatedServerReturn() {
    return core::KarvexUtils::DateTimeParse(TournamentConfig::Get().EstimatedServerReturn);
}

bool TournamentManager::CanShow() const {
    // Without a running App there is no profile to unlock the tournament with.
    if (!App::IsValid()) return false;
    const TournamentConfig& config = TournamentConfig::Get();
    const profile::RegionList& regions = App::User().Regions();
    const Ref<campaign::RegionData> top = regions.Top();
    const int topNumber = top ? top->Number() : 0;
    if (core::RuntimeInfo::IsChineseCompliant()) {
        if (topNumber < config.UnlockRegionChina) return false;
    } else {
        bool unlocked = topNumber >= config.UnlockRegion;
        if (!unlocked && config.UnlockSpecOps >= 0 && regions.Count() > 0) {
            const campaign::LevelList& specOps = regions[0].SpecialLevels();
            unlocked = config.UnlockSpecOps < specOps.Count() && specOps.IsLevelComplete(config.UnlockSpecOps);
        }
        if (!unlocked) {
            const mods::ModManager* mods = app::Holdings::Find<mods::ModManager>();
            unlocked = mods && !mods->OwnedMods().empty();
        }
        if (!unlocked) return false;
    }
    return config.Enabled;
}

// Levels and difficulty.

Ref<TournamentWeekData> TournamentManager::CurrentWeekData() const {
    return _weeks[WeekIndex];
}

Ref<level::SceneryData> TournamentManager::CurrentWeekScenery() const {
    return CurrentWeekData()->Scenery();
}

std::vector<Ref<TournamentRepetitionLevelData>> TournamentManager::Levels() const {
    return CurrentWeekData()->Levels();
}

std::vector<TournamentDifficultyData> TournamentManager::DifficultyDatas() const {
    std::vector<TournamentDifficultyData> difficulties;
    for (const Ref<TournamentRepetitionLevelData>& level : Levels()) {
        // A week level without random levels, or whose mission names no difficulty, has no difficulty to offer; it is
        // left out rather than offered empty.
        if (level->Levels().empty()) continue;
        if (const TournamentDifficultyData* difficulty = level->GetDifficulty(level->Levels()[0].MissionInfo())) {
            difficulties.push_back(*difficulty);
        }
    }
    return difficulties;
}

int TournamentManager::DifficultyCount() const {
    return static_cast<int>(DifficultyDatas().size());
}

std::optional<TournamentDifficultyData> TournamentManager::CurrentDifficultyData() const {
    // A saved choice beyond the week's difficulties (a week with fewer of them) answers none instead of reading past
    // the list.
    return GetDifficultyData(_difficultyLevel);
}

std::optional<TournamentDifficultyData> TournamentManager::GetDifficultyData(int level) const {
    const std::vector<TournamentDifficultyData> difficulties = DifficultyDatas();
    if (level < 0 || level >= static_cast<int>(difficulties.size())) return std::nullopt;
    return difficulties[static_cast<std::size_t>(level)];
}

int TournamentManager::GetScore(TournamentTargetType targetType) const {
    for (const TournamentTarget& target : _tournamentEnemiesScoreConfig) {
        if (target.targetType == targetType) return target.scoreAmount;
    }
    return 0;
}

bool TournamentManager::Request() {
    return CurrentWeekData()->Request();
}

bool TournamentManager::IsReady() const {
    return CurrentWeekData()->IsReady();
}

bool TournamentManager::IsCached() const {
    return CurrentWeekData()->IsCached();
}

void TournamentManager::Cache() {
    CurrentWeekData()->Cache();
}

void TournamentManager::InjectDownloader(bundles::BundleDownloadStatusView& downloadStatus) {
    CurrentWeekData()->InjectDownloader(downloadStatus);
}

void TournamentManager::PrepareLevels() {
    for (const Ref<TournamentWeekData>& week : _weeks) {
        const std::vector<Ref<TournamentRepetitionLevelData>>& levels = week->Levels();
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const Ref<TournamentRepetitionLevelData>& level = levels[i];
            level->SceneryProvider = [week = week](const campaign::LevelData&) { return week->Scenery(); };
            level->SetLevelType(campaign::LevelType::WorldTour);
            level->NumberProvider = [index = static_cast<int>(i)](const campaign::LevelData&) { return index; };
        }
    }
}

// Play and score.

void TournamentManager::StartLevel(std::function<void(bool)> callback) {
    if (IsEnabled() && !_isLiveEvent) {
        Client().StartLevel(std::move(callback));
    } else if (callback) {
        callback(false);
    }
}

void TournamentManager::IncrementPlayCount() {
    ++_playCount;
    ++_totalPlayCount;
}

void TournamentManager::ReportLevelResult(int headshots, int kills, bool won, const std::string& weaponId,
                                          std::function<void(bool, const LevelRewards&)> done) {
    const int difficulty = _difficultyLevel;
    CheckTournamentStatus();
    Client().ReportLevelResult(
        UnsyncedEarnedPoints(), headshots, kills, difficulty + 1, won, weaponId,
        Guard(this, [this, done = std::move(done)](bool success, const LevelRewards& levelRewards) {
            if (success) {
                ConcludeEarnings();
            } else {
                _lastEarnedPoints = 0;
            }
            SetUnsyncedEarnedPoints(0);
            App::SaveGame();
            if (done) done(success, levelRewards);
        }));
}

void TournamentManager::ReportZivazAruLiveEventLevelResult(int headshots, int kills, bool won,
                                                           const std::string& weaponId,
                                                           std::function<void(bool, const std::string&)> done) {
    App::ServicesProvider().GetZivazAruLiveEventService().ReportLevelResult(
        UnsyncedEarnedPoints(), headshots, kills, _difficultyLevel + 1, won, weaponId,
        Guard(this, [this, done = std::move(done)](bool success, const std::string& message) {
            SetUnsyncedEarnedPoints(0);
            App::SaveGame();
            if (done) done(success, message);
        }));
}

TournamentPlayerWeekScore& TournamentManager::WeekScore() {
    return _scorePerWeek[WeekIndex];
}

int TournamentManager::PlayerScore() {
    return WeekScore().Score();
}

TournamentPlayer& TournamentManager::Player() {
    if (!_player) CreatePlayer();
    return *_player;
}

int TournamentManager::PlayerPosition() {
    const int score = WeekScore().Score();
    const int rank = Player().Rank;
    for (const std::optional<TournamentRankData>& entry : CachedRankDatas()) {
        if (!entry) continue;
        if (entry->score < score && entry->position < rank && entry->position >= 1) return entry->position;
    }
    return std::max(rank, 0);
}

// Energy.

store::TimeRechargeableItemData& TournamentManager::EnergyItem() const {
    return *_energyItem;
}

int TournamentManager::Energy() const {
    return EnergyItem().Amount();
}

void TournamentManager::SetEnergy(int energy) {
    EnergyItem().SetAmount(std::clamp(energy, 0, MaxEnergy()));
}

int TournamentManager::MaxEnergy() const {
    return EnergyItem().MaxQuantity();
}

bool TournamentManager::IsTournamentEnergyFull() const {
    return EnergyItem().IsMaxedOut();
}

TimeSpan TournamentManager::TimeToNextEnergy() const {
    if (IsTournamentEnergyFull()) return TimeSpan::Zero();
    return EnergyItem().NextRechargeDate() - Now();
}

DateTime TournamentManager::TimeToFullRechargeEnergy() const {
    return EnergyItem().FullRechargeDate();
}

void TournamentManager::RefillEnergy() {
    EnergyItem().Refill();
}

bool TournamentManager::HasSubscriptionExtraFill() const {
    return App::MultiplayerSubscriptionInteractor().IsSubscriber();
}

bool TournamentManager::IsOnSubscriptionExtraFillGroup() const {
    return App::MultiplayerSubscriptionInteractor().IsEnabled();
}

// Prizes.

TournamentRewardRepository& TournamentManager::RewardRepository() const {
    const Ref<TournamentRewardRepository> repository = GetComponent<TournamentRewardRepository>();
    if (!repository) throw MissingReferenceError("TournamentManager has no TournamentRewardRepository beside it");
    return *repository;
}

int TournamentManager::LastPosition() const {
    return _pendingReward ? _pendingReward->Position : -1;
}

void TournamentManager::SyncCurrentPrize(std::function<void(bool, bool)> done) {
    if (_pendingReward) {
        if (done) done(true, false);
        return;
    }
    Client().GetRewards(
        App::MetagamePlayerHolder().Player().id,
        Guard(this, [this, done = std::move(done)](bool success, bool isProcessingReward,
                                                   const std::optional<TournamentRewardResource>& reward) {
            _pendingReward = success ? reward : std::nullopt;
            if (_pendingReward) {
                _pendingRewardHandOut.Mark();
                _currentReward = RewardRepository().RewardForPosition(_pendingReward->Index);
                if (_currentReward) _currentReward->Position = LastPosition();
                App::SaveGame();
            }
            if (done) done(success, isProcessingReward);
        }));
}

void TournamentManager::CollectCurrentPrize(std::function<void(bool)> done) {
    // Called with no prize pending, there is nothing to collect: it fails rather than read a prize that is not there.
    if (!_pendingReward) {
        if (done) done(false);
        return;
    }
    Client().CollectReward(App::MetagamePlayerHolder().Player().id, _pendingReward->Id,
                           Guard(this, [this, done = std::move(done)](bool success) {
                               if (success && _currentReward) {
                                   // Granted once: what a rebuild from the server has already brought is not
                                   // added again.
                                   _pendingRewardHandOut.Collect(*_currentReward);
                                   _pendingReward.reset();
                                   _currentReward = nullptr;
                                   App::SaveGame();
                               }
                               if (done) done(success);
                           }));
}

void TournamentManager::UpdateWeaponsAvailability() {
    // Runs from clock, configuration and campaign events as well as at start: an object that carries the manager
    // without its prize tables has no prize weapon to force, and answers nothing rather than throwing from a handler.
    const Ref<TournamentRewardRepository> repository = GetComponent<TournamentRewardRepository>();
    if (!repository) return;
    const bool enabled = IsEnabled();
    // A prize weapon that the PvP ranking also gives stays available while no tournament is on: the PvP manager keeps
    // it so, and clearing it here would hide it whenever this ran after the manager.
    std::vector<Ref<weapons::WeaponData>> pvpPrizes;
    if (!enabled && App::IsValid()) pvpPrizes = App::PvpManager().RewardRepository().AllWeapons();
    for (const Ref<weapons::WeaponData>& weapon : repository->AllWeapons()) {
        const bool pvpPrize = std::find(pvpPrizes.begin(), pvpPrizes.end(), weapon) != pvpPrizes.end();
        weapon->SetForceAvailable(enabled || pvpPrize);
    }
}

// Tutorials, notifications, the save.

bool TournamentManager::HasShowedScoreTutorial() {
    return Preferences::GetInt(CanShowScoreTutorialPrefsKey, 0) > 0;
}

void TournamentManager::SetHasShowedScoreTutorial(bool shown) {
    Preferences::SetInt(CanShowScoreTutorialPrefsKey, shown ? 1 : 0);
}

std::string TournamentManager::ReminderNotification() {
    return Localization::Get("TournamentReminderNotification");
}

std::vector<support::SimpleNotification> TournamentManager::Notifications() const {
    std::vector<support::SimpleNotification> notifications;
    const TournamentConfig& config = TournamentConfig::Get();
    if (!config.Enabled || !_processedDates || !PlayedThisWeek()) return notifications;
    auto& self = const_cast<TournamentManager&>(*this);
    const DateTime now = Now();
    const TimeSpan left = self.TournamentTimeLeft();
    if (left > TimeSpan::FromDays(1)) {
        notifications.push_back(
            {{}, ReminderNotification(), now + TimeSpan::FromDays(1), ReminderNotificationAnalyticsId()});
    }
    if (self.FireEngagedNotification()) {
        notifications.push_back(
            {{},
             Localization::Get(config.TournamentIsEndingMessageKey),
             now + self.TournamentTimeLeft() - TimeSpan::FromHours(config.HoursBeforeEndToShowNotification),
             config.TournamentIsEndingMessageKey});
    }
    if (Energy() < MaxEnergy()) {
        notifications.push_back({{},
                                 Localization::Get(config.TournamentEnergyFullMessageKey),
                                 EnergyItem().FullRechargeDate(),
                                 config.TournamentEnergyFullMessageKey});
    }
    notifications.push_back({{},
                             Localization::Get(config.TournamentHasEndedMessageKey),
                             _tournamentEndDate + TimeSpan::FromHours(Random::Range(1, 6)),
                             config.TournamentHasEndedMessageKey});
    return notifications;
}

core::SaveValue TournamentManager::Save(const core::SaveDocument& document) {
    core::SaveObject saved;
    if (_pendingReward) saved.Set(SaveTag::PendingReward, _pendingReward->Save(document));
    saved.Set(SaveTag::HasShowedTutorial, _hasShowedTutorial);
    saved.Set(SaveTag::LastTournamentIdInt, _tournamentId);
    saved.Set(SaveTag::PlayCount, _playCount);
    saved.Set(SaveTag::TotalPlayCount, _totalPlayCount);
    core::SaveObject weeks;
    for (const auto& [key, score] : _scorePerWeek) weeks.Set(std::to_string(key), score.Save());
    saved.Set(SaveTag::ScorePerWeek, weeks);
    return saved;
}

void TournamentManager::Load(const core::SaveValue& value, const core::SaveDocument& document) {
    if (!value.IsObject()) return;
    const core::SaveObject& saved = value.AsObject();
    const core::SaveObject& player = saved[SaveTag::Player].AsObject();
    if (saved.Has(SaveTag::PendingReward)) {
        TournamentRewardResource prize;
        prize.Load(saved[SaveTag::PendingReward], document);
        _pendingReward = prize;
        _pendingRewardHandOut.Mark();
        // Without prize tables beside the manager the prize has no table entry; the rest of the section still loads.
        if (const Ref<TournamentRewardRepository> repository = GetComponent<TournamentRewardRepository>()) {
            _currentReward = repository->RewardForPosition(prize.Index);
            // The collect popup shows the entry's position: it is taken from the saved prize, as after a fetch.
            if (_currentReward) _currentReward->Position = LastPosition();
        }
    }
    if (saved.Has(SaveTag::HasShowedTutorial)) _hasShowedTutorial = saved[SaveTag::HasShowedTutorial].AsBool();
    if (saved.Has(SaveTag::LastTournamentIdInt)) _tournamentId = saved[SaveTag::LastTournamentIdInt].AsInt();
    if (saved.Has(SaveTag::PlayCount)) _playCount = saved[SaveTag::PlayCount].AsInt();
    if (saved.Has(SaveTag::TotalPlayCount)) _totalPlayCount = saved[SaveTag::TotalPlayCount].AsInt();
    for (const auto& [name, entry] : saved[SaveTag::ScorePerWeek].AsObject()) {
        const std::optional<int> key = TryParseInt(name);
        // Entries are named by their week's number; any other name is not a week and is left out.
        if (!key) continue;
        TournamentPlayerWeekScore score;
        score.Load(entry);
        _scorePerWeek[*key] = score;
    }
    // Older saves kept the week's score elsewhere.
    if (saved.Has("LastGivenPrizeIndex")) SetLastGivenPrizeIndex(saved["LastGivenPrizeIndex"].AsInt());
    if (player.Has("UnsyncedEarnedPoints")) SetUnsyncedEarnedPoints(player["UnsyncedEarnedPoints"].AsInt());
    if (player.Has("ScoreIndex")) SetPlayerScoreIndex(player["ScoreIndex"].AsLong());
    if (player.Has("Score")) SetPlayerScore(player["Score"].AsInt());
}

void TournamentManager::Reset() {
    _player.reset();
    _pendingReward.reset();
    // The table entry goes with the prize it stands for: left behind, the window would offer a prize that is no longer
    // pending, and its collect would fail.
    _currentReward = nullptr;
    _scorePerWeek.clear();
    _playCount = 0;
    _totalPlayCount = 0;
}

// Lifecycle.

void TournamentManager::OnCreate() {
    PrepareLevels();
}

void TournamentManager::OnStart() {
    EnergyItem().AmountChanged.Subscribe(this,
                                         [this](int oldAmount, int newAmount) { EnergyChanged(oldAmount, newAmount); });
    EnergyItem().OnRechargeTimeChanged.Subscribe(this, [this](TimeSpan left) { EnergyRechargeTimeChanged(left); });
    remoteconfig::RemoteConfig::Changed().Subscribe(this, &TournamentManager::ProcessConfig);
    // The clock, the App's user and the prize tables are each heard only where they exist: a manager started before
    // the trusted clock is set, or outside a running App, still counts its periods and energy.
    if (TrustedClock::IsSet()) {
        TrustedClock::Get().OnValidationChanged().Subscribe(this, [this](bool) { OnClockValidationChanged(); });
    }
    if (App::IsValid()) {
        App::User().Regions().RegionLevelCompleted.Subscribe(this, [this](auto&&...) { UpdateWeaponsAvailability(); });
    }
    if (const Ref<TournamentRewardRepository> repository = GetComponent<TournamentRewardRepository>()) {
        repository->OnRewardsChanged.Subscribe(this, &TournamentManager::UpdateWeaponsAvailability);
    }
    UpdateWeaponsAvailability();
    CheckTournamentStatus();
    UpdateWeaponsAvailability();
}

void TournamentManager::OnClockValidationChanged() {
    CheckTournamentStatus();
    UpdateWeaponsAvailability();
}

void TournamentManager::OnUpdate() {
    _energyItem->CheckRecharge();
    // The game server's clock replaces the device's once there is one, after this manager has subscribed, and the
    // tournament's configuration may come after the clock's check. Left to those events, the manager would stay in the
    // saved period until the next level report, whose own check would then move it and drop the level's points as if
    // the period had just changed. So a check that had no period length, or stopped for an unchecked clock, is run
    // again as soon as what it lacked is there.
    if ((!_processedDates && HaveTournamentConfigAlreadyBeenLoaded()) || (_waitingForValidation && ClockValidated())) {
        CheckTournamentStatus();
    }
}

void TournamentManager::OnApplicationPause(bool paused) {
    // The trusted clock stays validated across a pause, so no validation change tells that the period ended meanwhile:
    // coming back looks again, before any screen reads the period's score.
    if (!paused) CheckTournamentStatus();
}

void TournamentManager::OnDestroy() {
    if (TrustedClock::IsSet()) TrustedClock::Get().OnValidationChanged().UnsubscribeAll(this);
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
    if (_energyItem) {
        _energyItem->AmountChanged.UnsubscribeAll(this);
        _energyItem->OnRechargeTimeChanged.UnsubscribeAll(this);
    }
    if (App::IsValid() && app::Holdings::Find<profile::Profile>()) {
        App::User().Regions().RegionLevelCompleted.UnsubscribeAll(this);
    }
    if (const Ref<TournamentRewardRepository> repository = GetComponent<TournamentRewardRepository>()) {
        repository->OnRewardsChanged.UnsubscribeAll(this);
    }
}

}  // namespace karvex::challenges
