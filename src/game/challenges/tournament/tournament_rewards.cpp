/*
 * Turns tournament results into prizes: it keeps the rank, squad and score reward tables, picks
 * the entries a position or score earns, and pays them into the profile while logging them to
 * analytics. Amounts and items come from the content, then remote configuration is laid over the
 * rank and squad tables, and the current event's weapon may replace the first rank prize's item.
 * Score rewards rely on being sorted by score and numbered by place in the table, which is why
 * numbering runs at creation and again before the content check. A rank prize is granted in one of
 * two ways, depending on whether the profile was rebuilt from the server after the hand-out was
 * marked.
 */
#include "game/challenges/tournament/tournament_rewards.h"
#include "game/app/holdings.h"
#include "game/challenges/events/time_limited_event_data.h"
#include "game/challenges/events/time_limited_event_interactor.h"

#include <algorithm>

#include "base/numbers.h"
#include "engine/content/content_check.h"
#include "engine/routines/waits.h"
#include "framework/remoteconfig/remote_config.h"
#include "game/analytics/analytics.h"
#include "game/analytics/economy_analytics.h"
#include "game/app/app.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/profile/inventory.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::profilehub {

KARVEX_ASSET(RankingReward);

void RankingReward::Describe(Fields& fields) {
    fields("_currency", _currency);
    fields("_weapon", _weapon);
    fields("_rewardMode", _rewardMode);
    fields("_rankRange", _rankRange);
    fields("_rankPercentageRange", _rankPercentageRange);
    fields("_useThumbAsView", _useThumbAsView);
}

// The slot can hold an item that is not a weapon; the cast then gives null, so callers read such a
// prize as having no weapon.
Ref<weapons::WeaponData> RankingReward::Weapon() const {
    return _weapon ? Ref<weapons::WeaponData>(dynamic_cast<weapons::WeaponData*>(_weapon.Get())) : nullptr;
}

// Negative amounts and an empty id mean "keep the present value", while 0 is a real override that
// removes the currency. The thumbnail flag has no such neutral value and is written on every call.
void RankingReward::Override(int diamonds, std::int64_t coins, const std::string& itemId, bool useThumbAsView) {
    if (diamonds >= 0) SetDiamonds(diamonds);
    if (coins >= 0) SetCoins(coins);
    if (!itemId.empty()) {
        // An id the inventory does not know replaces the item with the profile's do-nothing item,
        // so the prize does not go on offering its earlier one.
        const Ref<core::ItemData> item = App::User().Inventory().FindUniqueId(itemId);
        SetItem(item ? item : Ref<core::ItemData>(&App::User().DoNothingItem()));
    }
    SetUseThumbAsView(useThumbAsView);
}

// Pays the currency, then the weapon, then logs both. The amounts logged are the prize's full ones
// even when `heldByServer` reduces what is added here, so analytics sees the same prize on either
// path.
void RankingReward::Grant(std::string_view source, bool logsTokens, std::string_view feature, std::string_view origin,
                          bool heldByServer) {
    using analytics::Analytics;
    profile::Profile& user = App::User();
    // A copy, because zeroing fields for a server-held prize must not alter the reward's own
    // amounts, which are read again for the logs below.
    economy::RewardInfo granted = _currency;
    // A profile rebuilt from the server since the prize was handed out already holds the gems and tokens the server
    // credited with it; only what the device alone grants is added, so nothing is counted twice.
    if (heldByServer) {
        granted.hardCurrency = 0;
        granted.pvpCurrency = 0;
    }
    // Comes before the logging, since the currency variations below report the balance after the
    // prize next to the amount gained. Soft currency is still added for a server-held prize.
    user.ApplyReward(granted);
    const Ref<weapons::WeaponData> weapon = Weapon();
    if (weapon) {
        // A server-held prize adds the weapon only if the player has none: an amount of 0 becomes
        // 1, while 2 stays 2. On the ordinary path 2 becomes 3.
        if (!heldByServer || weapon->Amount() == 0) weapon->SetAmount(weapon->Amount() + 1);
        Analytics::LogItemRewarded(*weapon);
    }
    Analytics::CurrencyVariation("Soft", source, Coins(), user.SoftCurrency());
    Analytics::CurrencyVariation("Hard", source, Diamonds(), user.HardCurrency());
    // `logsTokens` governs this entry only; the economy transaction below carries the tokens
    // either way.
    if (logsTokens) Analytics::CurrencyVariation("Pvp", source, BattleTokens(), user.PVPCurrency());
    analytics::EconomyAnalytics& economy = Analytics::Economy();
    economy.StartTransaction();
    economy.Setup(feature, "CollectedEventReward", origin, true);
    economy.CurrencyVariation("Soft", Coins());
    economy.CurrencyVariation("Hard", Diamonds());
    economy.CurrencyVariation("Pvp", BattleTokens());
    if (weapon) economy.AddWeapon(*weapon);
    economy.EndTransaction();
}

// Remembers how many server rebuilds the profile has had, to be called when the prize is handed
// out and before `Collect`. With no profile the mark is 0.
void PrizeHandOut::Mark() {
    const profile::Profile* user = app::Holdings::Find<profile::Profile>();
    _rebuildsAtMark = user ? user->RebuildsFromServer() : 0;
}

// True once the count has grown past the mark: marked at 2, a count of 3 means the profile was
// rebuilt in between, and a count of 2 means it was not. Without a profile the answer is false,
// which leads to the ordinary grant.
bool PrizeHandOut::HeldByServer() const {
    const profile::Profile* user = app::Holdings::Find<profile::Profile>();
    return user && user->RebuildsFromServer() > _rebuildsAtMark;
}

// The choice is made at collection time, not when marking, so a rebuild that happens while the
// prize waits to be collected is taken into account.
void PrizeHandOut::Collect(RankingReward& reward) const {
    if (HeldByServer()) {
        reward.ApplyHeldByServer();
    } else {
        reward.Apply();
    }
}

}  // namespace karvex::profilehub

namespace karvex::challenges {

KARVEX_ASSET(TournamentReward);
KARVEX_COMPONENT(TournamentRewardRepository);

using analytics::Analytics;

void TournamentReward::Apply() {
    Grant("TournamentRankingReward", false, "ZivazAru.Reward", "ZivazAru");
}

// Same labels as `Apply`, so both paths appear in analytics as one source; only the last argument
// differs.
void TournamentReward::ApplyHeldByServer() {
    Grant("TournamentRankingReward", false, "ZivazAru.Reward", "ZivazAru", true);
}

void TournamentScoreRewardCurrency::Describe(Fields& fields) {
    fields("_softCurrency", _softCurrency);
    fields("_hardCurrency", _hardCurrency);
    fields("_energy", _energy);
}

// Energy is left out because it does not go through the profile: `TournamentScoreReward::Apply`
// adds it to the tournament manager instead.
economy::RewardInfo TournamentScoreRewardCurrency::ToInfo() const {
    economy::RewardInfo info;
    info.softCurrency = _softCurrency;
    info.hardCurrency = _hardCurrency;
    return info;
}

// Takes over the amounts only; neither the score nor the index is set from the level's rewards.
TournamentScoreReward::TournamentScoreReward(const metagame::LevelRewards& levelRewards)
    : _currency(levelRewards.rewards.gold, levelRewards.rewards.gems, levelRewards.rewards.zivazAruEnergy) {}

void TournamentScoreReward::Describe(Fields& fields) {
    fields("_score", _score);
    fields("_currency", _currency);
}

// Pays in two places, coins and diamonds to the profile and energy to the tournament manager. Both
// are done before logging, so the balances reported already include the reward.
void TournamentScoreReward::Apply() const {
    profile::Profile& user = App::User();
    user.ApplyReward(_currency.ToInfo());
    TournamentManager& manager = App::TournamentManager();
    manager.SetEnergy(manager.Energy() + _currency.Energy());
    Analytics::CurrencyVariation("Soft", "TournamentPointsReward", _currency.SoftCurrency(), user.SoftCurrency());
    Analytics::CurrencyVariation("Hard", "TournamentPointsReward", _currency.HardCurrency(), user.HardCurrency());
    analytics::EconomyAnalytics& economy = Analytics::Economy();
    economy.StartTransaction();
    economy.Setup("ZivazAru.Reward", "CollectedMilestoneReward", "ZivazAru", true);
    economy.CurrencyVariation("Soft", _currency.SoftCurrency());
    economy.CurrencyVariation("Hard", _currency.HardCurrency());
    economy.CurrencyVariation("Energy", _currency.Energy());
    economy.EndTransaction();
}

TournamentRewardResource::TournamentRewardResource(const metagame::TournamentRewardResource& answer)
    : Id(answer.Id),
      Index(answer.Index),
      Position(answer.Position),
      TournamentId(answer.TournamentId),
      CurrencyReward(answer.Reward),
      WeaponId(answer.WeaponId) {}

// The currency and the weapon id are not written, so after a `Load` those two fields still hold
// whatever the object had before.
core::SaveValue TournamentRewardResource::Save(const core::SaveDocument& /*document*/) const {
    core::SaveObject saved;
    saved.Set(SaveTag::Id, Id);
    saved.Set(SaveTag::Index, Index);
    saved.Set(SaveTag::Position, Position);
    saved.Set(SaveTag::TournamentId, TournamentId);
    return saved;
}

// Tolerates partial data: a value that is not an object changes nothing, and each absent key
// leaves its field as it was.
void TournamentRewardResource::Load(const core::SaveValue& value, const core::SaveDocument& /*document*/) {
    if (!value.IsObject()) return;
    const core::SaveObject& saved = value.AsObject();
    if (saved.Has(SaveTag::Id)) Id = saved[SaveTag::Id].AsString();
    if (saved.Has(SaveTag::Index)) Index = saved[SaveTag::Index].AsInt();
    if (saved.Has(SaveTag::Position)) Position = saved[SaveTag::Position].AsInt();
    if (saved.Has(SaveTag::TournamentId)) TournamentId = saved[SaveTag::TournamentId].AsString();
}

void TournamentRewardRepository::TournamentRewardsConfig::TournamentRewardVO::Describe(Fields& fields) {
    fields("OverrideRank", OverrideRank);
    fields("WeaponId", WeaponId);
    fields("SoftCurrency", SoftCurrency);
    fields("HardCurrency", HardCurrency);
    fields("UseThumbnail", UseThumbnail);
}

// Built on first use and then shared, so the returned reference stays valid for later callers of
// `Config`.
const TournamentRewardRepository::TournamentRewardsConfig&
TournamentRewardRepository::TournamentRewardsConfig::Default() {
    static const TournamentRewardsConfig defaults;
    return defaults;
}

void TournamentRewardRepository::TournamentRewardsConfig::Describe(Fields& fields) {
    fields("Rewards", Rewards);
    fields("ClanRewards", ClanRewards);
    fields("GetEventWeaponForPrize", GetEventWeaponForPrize);
}

void TournamentRewardRepository::Describe(Fields& fields) {
    fields("_rewards", _rewards);
    fields("_clanRewards", _clanRewards);
    fields("_scoreRewards", _scoreRewards);
}

// The index is the entry's place in the table, counted from 0. `GetScoreRewards` compares it with
// the largest index already earned, so it must be set before any such query.
void TournamentRewardRepository::NumberScoreRewards() {
    for (std::size_t i = 0; i < _scoreRewards.size(); ++i) _scoreRewards[i].Index = static_cast<int>(i);
}

// Numbers the entries itself rather than count on `OnCreate` having run, because the sample
// queries below compare indexes.
void TournamentRewardRepository::CheckContent(ContentReport& report) {
    NumberScoreRewards();
    // Equal neighbours count as sorted, so 100, 100, 200 passes and 100, 90 does not.
    // `GetTierForScore`, `GetPreviousReward` and `GetNextReward` walk the table in order and give
    // wrong answers if the scores fall anywhere.
    const auto rises = [this](auto value) { return std::ranges::is_sorted(_scoreRewards, {}, value); };
    if (!rises(&TournamentScoreReward::Score)) report.Error("Score rewards should be ordered by score");
    if (!rises([](const TournamentScoreReward& reward) { return reward.Currency().SoftCurrency(); })) {
        report.Error("Score rewards should have crescent soft currency");
    }
    if (!rises([](const TournamentScoreReward& reward) { return reward.Currency().HardCurrency(); })) {
        report.Error("Score rewards should have crescent hard currency");
    }
    // Runs the real query and compares the indexes exactly, including their order and number.
    const auto takes = [this](int score, int largestRewardEarnedIndex, std::vector<int> indexes) {
        std::vector<int> taken;
        for (const TournamentScoreReward& reward : GetScoreRewards(score, largestRewardEarnedIndex)) {
            taken.push_back(reward.Index);
        }
        return taken == indexes;
    };
    // A player exactly on the first score with nothing earned (-1) must get entry 0 alone. This
    // also catches what the sorting test lets through: if entries 0 and 1 both needed 100 points,
    // the query would return 0 and 1.
    if (!_scoreRewards.empty() && !takes(_scoreRewards[0].Score(), -1, {0})) {
        report.Error("User with score " + std::to_string(_scoreRewards[0].Score()) +
                     " and largest reward earned index -1 should take 1 prize");
    }
    // With entries 0 and 1 already earned, reaching the fifth score must give 2, 3 and 4. Shorter
    // tables have no fifth entry to read, hence the size test.
    if (_scoreRewards.size() >= 5 && !takes(_scoreRewards[4].Score(), 1, {2, 3, 4})) {
        report.Error("User with score " + std::to_string(_scoreRewards[4].Score()) +
                     " and largest reward earned index 1 should take 3 prizes");
    }
}

// Gives the three tables their indexes. An empty slot is skipped but still uses up its number, so
// a band's index remains its place in the table.
void TournamentRewardRepository::OnCreate() {
    NumberScoreRewards();
    for (std::size_t i = 0; i < _rewards.size(); ++i) {
        if (_rewards[i]) _rewards[i]->Index = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < _clanRewards.size(); ++i) {
        if (_clanRewards[i]) _clanRewards[i]->Index = static_cast<int>(i);
    }
}

void TournamentRewardRepository::OnStart() {
    StartRoutine(UpdateAtStart());
}

// Later configuration changes reapply the overrides while the repository is enabled. `OnDisable`
// must drop the subscription, or a change would still call into a disabled repository.
void TournamentRewardRepository::OnEnable() {
    remoteconfig::RemoteConfig::Changed().Subscribe(this,
                                                    &TournamentRewardRepository::UpdatePrizesWithRemoteConfigData);
}

void TournamentRewardRepository::OnDisable() {
    remoteconfig::RemoteConfig::Changed().UnsubscribeAll(this);
}

// Puts the first application off until the end of the following frame; the tables hold the
// content's own prizes until then, unless a configuration change arrives sooner.
Routine TournamentRewardRepository::UpdateAtStart() {
    co_await NextFrame();
    co_await EndOfFrame();
    UpdatePrizesWithRemoteConfigData();
}

const TournamentRewardRepository::TournamentRewardsConfig& TournamentRewardRepository::Config() {
    // The typed record keeps the last values it read when a later configuration drops the key; a missing key stands
    // for the built-in values, not for what an earlier document said.
    if (remoteconfig::RemoteConfig::Section(TournamentRewardsConfig::ConfigKey).IsNull())
        return TournamentRewardsConfig::Default();
    return TournamentRewardsConfig::Get();
}

Ref<TournamentReward> TournamentRewardRepository::RewardForPosition(int position) const {
    return profilehub::BandAt(_rewards, position);
}

Ref<TournamentReward> TournamentRewardRepository::RewardForClanPosition(int position) const {
    return profilehub::BandAt(_clanRewards, position);
}

// Tiers count down as the score rises, with 1 the best. With scores 100, 200, 300, 400 and 500, a
// score of 250 last reaches index 1 and gives 5 - 1 = 4, and 500 gives 1. A score below 100 gives
// 5, the same as the first milestone; an empty table gives 0.
int TournamentRewardRepository::GetTierForScore(int score) const {
    const int count = static_cast<int>(_scoreRewards.size());
    int reached = -1;
    for (int i = 0; i < count; ++i) {
        if (_scoreRewards[static_cast<std::size_t>(i)].Score() <= score) reached = i;
    }
    return reached < 0 ? count : count - reached;
}

// The last milestone reached, a score equal to the requirement included; before the first one the
// result is `Zero()` rather than an empty optional.
TournamentScoreReward TournamentRewardRepository::GetPreviousReward(int currentScore) const {
    TournamentScoreReward previous = TournamentScoreReward::Zero();
    for (const TournamentScoreReward& reward : _scoreRewards) {
        if (reward.Score() <= currentScore) previous = reward;
    }
    return previous;
}

// Strictly above the score, so that a milestone just reached counts as previous and not as next:
// with 100 and 200, a score of 100 has 200 next, and 200 has none.
std::optional<TournamentScoreReward> TournamentRewardRepository::GetNextReward(int currentScore) const {
    for (const TournamentScoreReward& reward : _scoreRewards) {
        if (reward.Score() > currentScore) return reward;
    }
    return std::nullopt;
}

// The milestones reached but not yet paid, as copies. Pass -1 when nothing has been earned;
// passing the largest index paid keeps earlier milestones from being granted twice.
std::vector<TournamentScoreReward> TournamentRewardRepository::GetScoreRewards(int currentScore,
                                                                               int largestRewardEarnedIndex) const {
    std::vector<TournamentScoreReward> earned;
    for (const TournamentScoreReward& reward : _scoreRewards) {
        if (reward.Index > largestRewardEarnedIndex && reward.Score() <= currentScore) earned.push_back(reward);
    }
    // Lowest milestone first, an order `CheckContent` relies on when it compares the result with
    // its expected list.
    std::stable_sort(earned.begin(), earned.end(), [](const auto& a, const auto& b) { return a.Index < b.Index; });
    return earned;
}

// Needs all three of "id", "index" and "rank"; a null dictionary or a missing key gives no
// resource. The tournament id, currency and weapon id are not filled in here.
std::optional<TournamentRewardResource> TournamentRewardRepository::CreateRewardResource(
    const std::map<std::string, std::string>* dictionary) {
    if (!dictionary) return std::nullopt;
    const auto id = dictionary->find("id");
    const auto index = dictionary->find("index");
    const auto rank = dictionary->find("rank");
    if (id == dictionary->end() || index == dictionary->end() || rank == dictionary->end()) return std::nullopt;
    TournamentRewardResource resource;
    resource.Id = id->second;
    // A value that is not a number reads as 0: the first tier and position, rather than no prize at all.
    resource.Index = TryParseInt(index->second).value_or(0);
    resource.Position = TryParseInt(rank->second).value_or(0);
    return resource;
}

// Rank prizes only, in table order, without the squads' table. A weapon offered by two bands
// appears twice.
std::vector<Ref<weapons::WeaponData>> TournamentRewardRepository::AllWeapons() const {
    std::vector<Ref<weapons::WeaponData>> weapons;
    for (const Ref<TournamentReward>& reward : _rewards) {
        if (reward && reward->Weapon()) weapons.push_back(reward->Weapon());
    }
    return weapons;
}

// Called at start and on each configuration change. Without an App it returns before touching the
// tables and before `OnRewardsChanged`.
void TournamentRewardRepository::UpdatePrizesWithRemoteConfigData() {
    // The overrides look weapons up in the player's inventory; without a running App there is none to look in.
    if (!App::IsValid()) return;
    const TournamentRewardsConfig& overrides = Config();
    profilehub::ApplyOverrides(overrides.Rewards, _rewards);
    profilehub::ApplyOverrides(overrides.ClanRewards, _clanRewards);
    const Ref<TimeLimitedEventData> event = App::TimeLimitedEventInteractor().CurrentEvent();
    // The table should hold at least one entry; an empty one (or an empty first slot) has no first prize to give the
    // event's weapon to, and is passed over rather than read past.
    if (Config().GetEventWeaponForPrize && event && event->ZivazAruWeapon() && !_rewards.empty() && _rewards[0]) {
        // Set after the overrides, so the event's weapon wins over an item configured for the
        // first band. The squads' table is not affected.
        _rewards[0]->SetItem(event->ZivazAruWeapon().Get());
    }
    // Raised on every completed pass, whether or not any prize actually differs from before.
    OnRewardsChanged();
}

}  // namespace karvex::challenges
