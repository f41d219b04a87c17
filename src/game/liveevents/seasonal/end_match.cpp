/*
 * Fills the win streak, milestone and prize widgets of an end-of-match popup with localized texts
 * and figures, and leads from the match to the menus. Prizes go through two steps: SetPrizes pairs
 * cards with rewards by position, then SetPopupReward picks the card's setter by reward type. The
 * methods work from their arguments and the application's services, and none reads what another
 * has left behind, so the widgets can be filled in any order.
 */
#include "game/liveevents/seasonal/end_match.h"

#include "base/format.h"
#include "base/strings.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/home/menus_navigation_info.h"
#include "game/liveevents/seasonal/halloween/ui/widgets.h"
#include "game/profile/profile.h"

namespace karvex::liveevents::seasonal {

using localization::Localization;

// The key is looked up exactly as given and only the text found is put in capitals.
std::string EndMatchPopupFiller::Upper(std::string_view key) {
    return ToUpper(Localization::Get(key));
}

// Groups digits by the current culture and shows no decimals: 1500 reads "1,500" in English.
std::string EndMatchPopupFiller::Grouped(std::int64_t value) {
    return Format(App::GetCurrentCulture(), "{0:N0}", value);
}

// Takes a fraction, not a percentage: 0.25 gives "25". The percent sign is not part of the result.
std::string EndMatchPopupFiller::Percent(float fraction) {
    return Format(App::GetCurrentCulture(), "{0:N0}", fraction * 100.0F);
}

void EndMatchPopupFiller::SetWinStreakData(const Ref<halloween::StreakView>& view,
                                           const halloween::WinStreakConfig& streak) {
    if (view) {
        view->SetTitle(Upper("LiveEventWinStreak"));
        view->SetSubtitle(ToUpper(Localization::Format("LiveEventTier", streak.Tier)));
        view->SetValue(Format("{0}X", streak.Multiplier));
        // The total comes first, then the bars reached: a streak of 2 out of 5 is passed as (5,
        // 2).
        view->SetBars(streak.TotalStreaks, streak.CurrentStreak);
        view->SetMaxedOut(streak.IsInLastTier);
    }
}

// `grouped` chooses only how the progress text is written; the subtitle and the bar are the same
// either way. The bar's ratio is worked out in floats, so 300 points of 1200 give 0.25.
void EndMatchPopupFiller::SetMilestoneData(const Ref<halloween::MilestoneView>& view,
                                           const halloween::MilestoneConfig& milestone, int totalScore, bool grouped) {
    if (!view) return;
    view->SetTitle(ToUpper(Localization::Format("LiveEventMilestone", milestone.CurrentMilestone)));
    // The match's points, grouped by the language as every amount on screen is: bare digits would print 1500.
    view->SetSubtitle("+" + localization::Number(totalScore));
    // The big-number form in one mode; in the other whole numbers, grouped by the language like the subtitle rather
    // than in bare digits (a track's points pass 999).
    view->SetProgressBarText(grouped ? Format("{0}/{1}", core::FormattedString(milestone.CurrentPoints),
                                              core::FormattedString(milestone.PointsToNextMilestone))
                                     : Format("{0}/{1}", localization::Number(milestone.CurrentPoints),
                                              localization::Number(milestone.PointsToNextMilestone)));
    // An event without milestones gives 0 points to reach: the bar reads empty rather than divide by zero.
    view->SetProgressBarRatio(milestone.PointsToNextMilestone > 0
                                  ? static_cast<float>(milestone.CurrentPoints) /
                                        static_cast<float>(milestone.PointsToNextMilestone)
                                  : 0.0F);
}

// Card i takes reward i. With four cards and two rewards, cards 0 and 1 are filled and cards 2 and
// 3 hidden; with six rewards, the last two are not shown.
void EndMatchPopupFiller::SetPrizes(const std::vector<Ref<PrizeCard>>& cards,
                                    const std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo>& rewards) {
    for (std::size_t i = 0; i < cards.size(); ++i) {
        // A slot that the popup's template leaves empty has no card to fill or hide; the rewards keep their places.
        if (!cards[i]) continue;
        if (i < rewards.size()) {
            SetPopupReward(*cards[i], rewards[i]);
        } else {
            cards[i]->Hide();
        }
    }
}

// A reward type without a case here leaves its card untouched: it is neither filled nor hidden.
void EndMatchPopupFiller::SetPopupReward(PrizeCard& card, const RewardViewInfo& reward) {
    switch (reward.RewardType) {
        case RewardType::Gear: SetPopupRewardGear(card, reward); break;
        case RewardType::Weapon: SetPopupRewardWeapon(card, reward); break;
        case RewardType::Gem: SetPopupRewardGems(card, reward); break;
        case RewardType::Gold: SetPopupRewardGold(card, reward); break;
        case RewardType::Token: SetPopupRewardTokens(card, reward); break;
        case RewardType::GenericCurrency: SetPopupRewardCurrency(card, reward); break;
        case RewardType::SpecialBullets: SetPopupRewardSpecialBullets(card, reward); break;
        default: break;
    }
}

// For gear and weapons the reward's title is a localization key and is looked up here; the other
// kinds pass their title on as it stands.
void EndMatchPopupFiller::SetPopupRewardGear(PrizeCard& card, const RewardViewInfo& reward) {
    card.SetGearPrize(reward.RewardId, Localization::Get(reward.RewardTitle));
}
void EndMatchPopupFiller::SetPopupRewardWeapon(PrizeCard& card, const RewardViewInfo& reward) {
    card.SetWeaponPrize(reward.RewardId, Localization::Get(reward.RewardTitle));
}
void EndMatchPopupFiller::SetPopupRewardGems(PrizeCard& card, const RewardViewInfo& reward) {
    card.SetGemsPrize(reward.RewardTitle);
}
void EndMatchPopupFiller::SetPopupRewardGold(PrizeCard& card, const RewardViewInfo& reward) {
    card.SetGoldPrize(reward.RewardTitle);
}
void EndMatchPopupFiller::SetPopupRewardTokens(PrizeCard& card, const RewardViewInfo& reward) {
    card.SetTokensPrize(reward.RewardTitle);
}
void EndMatchPopupFiller::SetPopupRewardCurrency(PrizeCard& card, const RewardViewInfo& reward) {
    card.SetCurrencyPrize(reward.RewardId, reward.RewardTitle);
}
void EndMatchPopupFiller::SetPopupRewardSpecialBullets(PrizeCard& card, const RewardViewInfo& reward) {
    card.SetSpecialBulletPrize(reward.RewardId, reward.RewardTitle);
}

// `next` is the screen to show after the menus open, not the one they are opened with: that is
// Home in every case. Without a value, the navigation info is left as it was.
void EndMatchPopupFiller::GoToMenus(std::optional<menus::MenusScreen> next) {
    if (next == menus::MenusScreen::Arsenal) {
        // The arsenal is given the selected weapon along with the screen, so it has its own call.
        App::MenusNavigationInfo().SetNextScreenToShow(*next, App::User().SelectedWeapon());
    } else if (next) {
        App::MenusNavigationInfo().SetNextScreenToShow(*next);
    }
    // Comes last, so that the next screen is already recorded when the menus are asked for.
    App::GotoMenus(menus::MenusScreen::Home);
}

}  // namespace karvex::liveevents::seasonal
