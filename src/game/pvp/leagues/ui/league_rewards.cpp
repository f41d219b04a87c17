/*
 * Claims league rewards and feature unlocks on the server, credits rewards to the profile and
 * plays the popups that announce them. The claimers check the local progress, send one request at
 * a time and end in a signal that carries the collected item or reports failure. The applier and
 * the reward popup take the same LeagueReward with its base gold, and each applies the multiplier
 * itself. Both popup presenters work through one popup player and learn from its
 * OnDoneDisplayingRewards signal that the display is over.
 */
#include "game/pvp/leagues/ui/league_rewards.h"

#include "base/guard.h"
#include "framework/localization/localization.h"
#include "game/analytics/economy_variation.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/pvp/analytics/arena_analytics.h"
#include "game/pvp/hub/data/hub_fetchers.h"
#include "game/pvp/hub/screens/ranking_sprites.h"
#include "game/pvp/hub/texts/pvp_revamp_localization.h"
#include "game/pvp/leagues/data/league_providers.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/profile_reward_applier.h"

namespace karvex::pvp {

using localization::Localization;

// Any rounding is that of GetMultipliedValue; the result is passed on unchanged.
std::int64_t SoftCurrencyRewardMultiplier::GetSoftCurrencyRewardAmount(std::int64_t baseSoftValue) const {
    return _iapSoftCurrencyMultiplier.GetMultipliedValue(baseSoftValue);
}

std::string FeatureNameLocalizationProvider::GetFeatureName(UnlockableFeature::FeatureType featureType) const {
    // There is no default case, so a new feature type without a case falls through to "NONE",
    // which the unlock popup would show as its name.
    switch (featureType) {
        case UnlockableFeature::FeatureType::Squad: return PvpRevampLocalization::FeatureSquad();
        case UnlockableFeature::FeatureType::WeeklyCompetition:
            return PvpRevampLocalization::FeatureWeeklyCompetition();
        case UnlockableFeature::FeatureType::ArenaChallenge: return PvpRevampLocalization::FeatureArenaChallenge();
    }
    return "NONE";
}

// A refused claim returns without raising either signal, so a caller must not wait for an answer.
// Trophies equal to the threshold suffice: for 500 points, 499 is refused and 500 passes.
void LeagueRewardClaimer::ClaimLeagueReward(const LeagueReward& reward) {
    if (_isWaitingClaimResponse) return;
    const LeagueProgress* progress = _leagueProgressProvider.GetProgress();
    // The server decides; these checks only keep a claim that it would refuse from being sent. Before the hub's data
    // is in there is no progress to check against, and so nothing to claim.
    if (!progress || progress->CurrentTrophyCount < reward.PointsToUnlock || !reward.PromotionSeries.HasWon ||
        !reward.HasReward() || reward.HasCollected)
        return;
    // Set before the request, because an answer given during the call itself would clear the flag
    // first and a later set would block all further claims.
    _isWaitingClaimResponse = true;
    _arenaStatsHandler.CollectLeagueReward(reward,
                                           Guard(this,
                                                 [this](const LeagueReward& collected) {
                                                     // Listeners run while the flag is still set, so a
                                                     // claim made from inside one of them sends nothing;
                                                     // the next can go once the signal has returned.
                                                     ClaimSucceeded(collected);
                                                     _isWaitingClaimResponse = false;
                                                 }),
                                           Guard(this, [this] {
                                               ClaimFailed();
                                               _isWaitingClaimResponse = false;
                                           }));
}

// Needs only the trophies and an uncollected feature, with no series to win. The waiting flag is
// this claimer's own, so a league reward claim can be under way at the same time.
void UnlockableFeatureClaimer::ClaimFeatureUnlock(const UnlockableFeature& feature) {
    if (_isWaitingClaimResponse) return;
    const LeagueProgress* progress = _leagueProgressProvider.GetProgress();
    // As for a league reward: no progress yet, nothing to claim.
    if (!progress || progress->CurrentTrophyCount < feature.PointsToUnlock || feature.HasCollected) return;
    _isWaitingClaimResponse = true;
    _arenaStatsHandler.CollectFeatureUnlockReward(feature,
                                                  Guard(this,
                                                        [this](const UnlockableFeature& unlocked) {
                                                            ClaimSucceeded(unlocked);
                                                            _isWaitingClaimResponse = false;
                                                        }),
                                                  Guard(this, [this] {
                                                      ClaimFailed();
                                                      _isWaitingClaimResponse = false;
                                                  }));
}

// Every call credits the amounts again, so it must run once for each collected reward. Currencies
// at zero are left out: 5 gems, 100 gold and 0 tokens give two credits and two analytics entries.
void LeagueRewardApplier::ApplyOnProfile(const LeagueReward& reward) {
    analytics::EconomyVariation variation;
    const metagame::CurrencyReward& currencies = reward.Reward;
    if (currencies.gems > 0) {
        _profileRewardApplier.GiveDiamonds(currencies.gems);
        variation.AddCurrencyVariation("Hard", currencies.gems);
    }
    if (currencies.gold > 0) {
        // Multiplied once and used twice, so that analytics reports exactly the gold that was
        // credited.
        const std::int64_t gold = _softCurrencyRewardMultiplier.GetSoftCurrencyRewardAmount(currencies.gold);
        _profileRewardApplier.GiveGold(gold);
        variation.AddCurrencyVariation("Soft", gold);
    }
    if (currencies.tokens > 0) {
        _profileRewardApplier.GiveBattleTokens(currencies.tokens);
        variation.AddCurrencyVariation("Pvp", currencies.tokens);
    }
    ArenaAnalytics::LeagueRewardApplied(variation);
}

// The player is held twice: the plain pointer gives access to its own type, while the Ref shows
// whether it still exists and is tested before the pointer is used.
LeagueRewardClaimedPopupPresenter::LeagueRewardClaimedPopupPresenter(economy::CollectRewardsPopupPlayer& player,
                                                                     const ISoftCurrencyRewardMultiplier& multiplier)
    : _playerLife(&player), _collectRewardsPopupPlayer(&player), _softCurrencyRewardMultiplier(multiplier) {
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.Subscribe(this, [this] { RewardsCollected(); });
}

LeagueRewardClaimedPopupPresenter::~LeagueRewardClaimedPopupPresenter() {
    Dispose();
}

void LeagueRewardClaimedPopupPresenter::ShowCollectedRewards(const LeagueReward& reward) {
    // The shared popup player goes with the menus; a claim answered after them has no popup to play.
    if (!_playerLife) return;
    // Expects the base gold: with a multiplier of 2, 100 is shown as 200, and an amount already
    // multiplied would be doubled again. Zero amounts are handed to the player too.
    _collectRewardsPopupPlayer
        ->CollectSoftCurrency(_softCurrencyRewardMultiplier.GetSoftCurrencyRewardAmount(reward.Reward.gold))
        .CollectHardCurrency(reward.Reward.gems)
        .CollectPvpCurrency(reward.Reward.tokens)
        .Play(PvpRevampLocalization::ProgressReward());
}

void LeagueRewardClaimedPopupPresenter::Dispose() {
    if (_playerLife) _collectRewardsPopupPlayer->OnDoneDisplayingRewards.UnsubscribeAll(this);
}

// The player is a plain pointer here, so it must still exist when the presenter is destroyed.
UnlockableFeaturePopupPresenter::~UnlockableFeaturePopupPresenter() {
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.UnsubscribeAll(this);
}

void UnlockableFeaturePopupPresenter::Present(const UnlockableFeature& feature) {
    // Keeps a copy, since the popup closes after this call has returned and the caller's feature
    // may be gone by then.
    _unlockableFeature = feature;
    // Presented again before its popup closed, it tells of the last feature, once, when the popup closes.
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.UnsubscribeAll(this);
    // The handler removes itself so that later popups of the shared player do not raise Closed
    // again. It does so before Closed, so that a listener may call Present and keep the new
    // subscription.
    _collectRewardsPopupPlayer->OnDoneDisplayingRewards.Subscribe(this, [this] {
        _collectRewardsPopupPlayer->OnDoneDisplayingRewards.UnsubscribeAll(this);
        if (_unlockableFeature) Closed(*_unlockableFeature);
    });
    // A feature without a picture is still announced, with the default sprite beside its name.
    const std::optional<Sprite> picture = _featureSpriteProvider.GetFeatureBigSprite(feature.Feature);
    _collectRewardsPopupPlayer
        ->CollectFeatureUnlocked(PvpRevampLocalization::NewFeatureUnlockedTitle(), picture.value_or(Sprite()),
                                 _featureNameLocalizationProvider.GetFeatureName(feature.Feature))
        .Play(PvpRevampLocalization::PvpArenaTitle());
}

}  // namespace karvex::pvp
