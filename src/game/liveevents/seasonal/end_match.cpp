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

std::string EndMatchPopupFiller::Upper(std::string_view key) {
    return ToUpper(Localization::Get(key));
}

std::string EndMatchPopupFiller::Grouped(std::int64_t value) {
    return Format(App::GetCurrentCulture(), "{0:N0}", value);
}

std::string EndMatchPopupFiller::Percent(float fraction) {
    return Format(App::GetCurrentCulture(), "{0:N0}", fraction * 100.0F);
}

void EndMatchPopupFiller::SetWinStreakData(Popup& popup, const halloween::WinStreakConfig& streak) {
    if (const Ref<halloween::StreakView>& view = popup.WinStreakView()) {
        view->SetTitle(Upper("LiveEventWinStreak"));
        view->SetSubtitle(ToUpper(Localization::Format("LiveEventTier", streak.Tier)));
        view->SetValue(Format("{0}X", streak.Multiplier));
        view->SetBars(streak.TotalStreaks, streak.CurrentStreak);
        view->SetMaxedOut(streak.IsInLastTier);
    }
}

void EndMatchPopupFiller::SetMilestoneData(Popup& popup, const halloween::MilestoneConfig& milestone, int totalScore,
                                           bool grouped) {
    const Ref<halloween::MilestoneView>& view = popup.GetMilestoneView();
    if (!view) return;
    view->SetTitle(ToUpper(Localization::Format("LiveEventMilestone", milestone.CurrentMilestone)));
    // Grouped by the language, as every amount on a screen is, where a plain "+{0}" would show bare digits.
    view->SetSubtitle("+" + localization::Number(totalScore));
    // Without the big-number form the points are still grouped by the language, as every number of a screen is.
    view->SetProgressBarText(grouped ? Format("{0}/{1}", core::FormattedString(milestone.CurrentPoints),
                                              core::FormattedString(milestone.PointsToNextMilestone))
                                     : localization::Number(milestone.CurrentPoints) + "/" +
                                           localization::Number(milestone.PointsToNextMilestone));
    // An event without milestones gives 0 points to reach: the bar reads empty rather than divide by zero.
    view->SetProgressBarRatio(milestone.PointsToNextMilestone > 0
                                  ? static_cast<float>(milestone.CurrentPoints) /
                                        static_cast<float>(milestone.PointsToNextMilestone)
                                  : 0.0F);
}

void EndMatchPopupFiller::SetPrizes(Popup& popup,
                                    const std::vector<EventHubRewardsViewDataBuilder::RewardViewInfo>& rewards) {
    const auto cards = popup.PrizeCards();
    for (std::size_t i = 0; i < cards.size(); ++i) {
        if (!cards[i]) continue;
        if (i < rewards.size()) {
            SetPopupReward(*cards[i], rewards[i]);
        } else {
            cards[i]->Hide();
        }
    }
}

void EndMatchPopupFiller::SetPopupReward(halloween::HalloweenLiveEventPrizeCardView& card,
                                         const EventHubRewardsViewDataBuilder::RewardViewInfo& reward) {
    switch (reward.RewardType) {
        case RewardType::Gear: card.SetGearPrize(reward.RewardId, Localization::Get(reward.RewardTitle)); break;
        case RewardType::Weapon: card.SetWeaponPrize(reward.RewardId, Localization::Get(reward.RewardTitle)); break;
        case RewardType::Gem: card.SetGemsPrize(reward.RewardTitle); break;
        case RewardType::Gold: card.SetGoldPrize(reward.RewardTitle); break;
        case RewardType::Token: card.SetTokensPrize(reward.RewardTitle); break;
        case RewardType::GenericCurrency: card.SetCurrencyPrize(reward.RewardId, reward.RewardTitle); break;
        case RewardType::SpecialBullets: card.SetSpecialBulletPrize(reward.RewardId, reward.RewardTitle); break;
        default: break;
    }
}

void EndMatchPopupFiller::GoToMenus(std::optional<menus::MenusScreen> next) {
    if (next == menus::MenusScreen::Arsenal) {
        App::MenusNavigationInfo().SetNextScreenToShow(*next, App::User().SelectedWeapon());
    } else if (next) {
        App::MenusNavigationInfo().SetNextScreenToShow(*next);
    }
    App::GotoMenus(menus::MenusScreen::Home);
}

}  // namespace karvex::liveevents::seasonal
