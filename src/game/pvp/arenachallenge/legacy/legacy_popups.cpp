// The arena challenge's popups and prize panels as the older arena window's tab feeds them: from a synced run.
#include <algorithm>

#include "base/culture.h"
#include "base/format.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/label.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/pvp/arenachallenge/arena_challenge_client.h"
#include "game/pvp/arenachallenge/views/arena_challenge_popups.h"

namespace karvex::pvp {

// The result is a ceiling for the run: what is already accumulated, plus the best prize of each
// round from the current one on. With 100 gold held, index 1 of three rounds and best gold prizes
// of 50 and 80 in the last two, coins come to 230. An index at or past the end adds nothing.
std::pair<std::int64_t, std::int64_t> ArenaChallengeCompletionPrizesView::MaxReachableRewards(
    const ArenaChallengeDataHolder& holder) {
    std::int64_t coins = holder.Progress.accumulatedCurrency.gold;
    std::int64_t tokens = holder.Progress.accumulatedCurrency.tokens;
    // The round index is the server's: a negative one counts from the first round rather than wrap past the end.
    for (std::size_t i = static_cast<std::size_t>(std::max(holder.Progress.currentRoundIndex, 0));
         i < holder.Rounds.size(); ++i) {
        const metagame::ArenaChallengeRoundData& round = holder.Rounds[i];
        // Gold and tokens are maximised separately, so the two may come from different tiers:
        // tiers paying 100 gold with 5 tokens and 60 gold with 9 tokens add 100 and 9.
        coins += std::max({round.firstTierPrize.gold, round.secondTierPrize.gold, round.thirdTierPrize.gold});
        tokens += std::max({round.firstTierPrize.tokens, round.secondTierPrize.tokens, round.thirdTierPrize.tokens});
    }
    return {coins, tokens};
}

void ArenaChallengeCompletionPrizesView::LegacyUpdateMetadata(const ArenaChallengeDataHolder& holder) {
    const auto [coins, tokens] = MaxReachableRewards(holder);
    // These values are matched by position, so their order must follow the fields of the receiving
    // type.
    UpdateMetadata(
        {ArenaChallengeDataHolder::MaxWeaponTier, holder.DiamondsBack(), holder.ContinueCost(), coins, tokens});
}

void ArenaChallengeAccumulatedPrizesView::UpdateMetadata(const ArenaChallengeDataHolder& holder) {
    // The panel gets the number of weapon ids, not the ids themselves.
    UpdateViewInfo({static_cast<int>(holder.Progress.accumulatedWeaponIds.size()),
                    holder.Progress.accumulatedCurrency.gold, holder.Progress.accumulatedCurrency.tokens});
}

void ArenaChallengeAccumulatedPrizesView::SetCoins(std::int64_t coins) {
    _coinsLabel->SetText(core::FormattedString(coins));
}

void ArenaChallengeAccumulatedPrizesView::SetPvpTokens(std::int64_t tokens) {
    // The culture is read at each call, so text already set keeps its old separators until the
    // next one.
    _pvpTokensLabel->SetText(ToText(tokens, "N0", App::GetCurrentCulture()));
}

void ArenaChallengeAccumulatedPrizesView::SetWeapons(std::int64_t weapons) {
    // Grouped, as the game writes every quantity on screen.
    _weaponsLabel->SetText(localization::Number(weapons));
}

void ArenaChallengeAccumulatedPrizesView::ShowChallengeInformation(bool show) {
    // With both faces present exactly one is active. With no second face this one stays on even
    // when `show` is false.
    if (_challengeInformation) _challengeInformation->SetActive(show || !_startNewchallengeInformation);
    if (_startNewchallengeInformation) _startNewchallengeInformation->SetActive(!show);
}

// When both faces exist nothing changes here, so the last choice made through
// ShowChallengeInformation stands.
void ArenaChallengeAccumulatedPrizesView::OnEnable() {
    // Without a second face the panel always tells the run's prizes.
    if (!_startNewchallengeInformation && _challengeInformation) _challengeInformation->SetActive(true);
}

// The completion panel and the popup's own diamonds read the same holder, so their amounts agree.
void ArenaChallengeFailedPopupView::UpdateMetadata(const ArenaChallengeDataHolder& holder) {
    _accumulatedPrizesView->UpdateMetadata(holder);
    _completionPrizesView->LegacyUpdateMetadata(holder);
    SetupDiamonds(holder.DiamondsBack(), holder.ContinueCost());
}

void ArenaChallengeFailedPopupView::PlayDiamondsAnimation() {
    PlayDiamondMovements();
    SetContinueButtonEnabled(false);
    // Both calls take the earlier amounts, not the holder's; this method does not assign them, so
    // they must be set before it runs.
    _completionPrizesView->AnimateDiamonds(_previousAccumulatedGems, _previousContinueCost);
    SetupDiamonds(_previousAccumulatedGems, _previousContinueCost);
}

void ArenaChallengeLosePrizesConfirmationPopupView::UpdateMetadata(const ArenaChallengeDataHolder& holder) {
    SetDiamondsBack(holder.DiamondsBack());
}

void ArenaChallengeBossDontLosePrizesPopupView::UpdateMetadata(const ArenaChallengeDataHolder& holder) {
    // The label shows the continue cost, whereas the confirmation popup shows the diamonds given
    // back.
    SetFreeDiamondsLabel(holder.ContinueCost());
}

}  // namespace karvex::pvp
