#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "base/ref.h"
#include "framework/ui/screens/screen_input.h"
#include "framework/ui/screens/screen_view_controller.h"
#include "framework/ui/screens/ui_control.h"
#include "framework/ui/views/composer.h"
#include "game/liveevents/model/reward_view_info.h"
#include "game/liveevents/seasonal/halloween/match/config.h"
#include "game/menus/menus_screen.h"

namespace karvex::home {
class TopBarViewController;
}

namespace karvex::ui {
class ILoadingAndErrorPopup;
class PopupFactory;
}  // namespace karvex::ui

namespace karvex::pvp {
class NotEnoughCurrencyPresenter;
}

namespace karvex::liveevents::halloween {
class HalloweenLiveEventPrizeCardView;
class MilestoneView;
class StreakView;
}  // namespace karvex::liveevents::halloween

namespace karvex::liveevents::seasonal {

/// What both modes' end-of-match presenters fill alike: the win streak, the milestone, the prizes, and the way out to
/// the menus.
struct EndMatchPopupFiller {
    using PrizeCard = halloween::HalloweenLiveEventPrizeCardView;
    using RewardViewInfo = EventHubRewardsViewDataBuilder::RewardViewInfo;

    /// The localized text in upper case.
    static std::string Upper(std::string_view key);
    /// With the culture's group separators.
    static std::string Grouped(std::int64_t value);
    /// A fraction as a whole percent, rounded as the culture's "N0" rounds: 0.6667 is "67".
    static std::string Percent(float fraction);
    static void SetWinStreakData(const Ref<halloween::StreakView>& view, const halloween::WinStreakConfig& streak);
    /// The points as "{0}/{1}": in the big-number form when `grouped`, else as whole numbers grouped by the language.
    static void SetMilestoneData(const Ref<halloween::MilestoneView>& view, const halloween::MilestoneConfig& milestone,
                                 int totalScore, bool grouped);
    /// One card a prize; the cards beyond them hidden.
    static void SetPrizes(const std::vector<Ref<PrizeCard>>& cards, const std::vector<RewardViewInfo>& rewards);
    /// By the reward's kind; a mod, a boost or no kind leaves the card as it is.
    static void SetPopupReward(PrizeCard& card, const RewardViewInfo& reward);
    static void SetPopupRewardGear(PrizeCard& card, const RewardViewInfo& reward);
    static void SetPopupRewardWeapon(PrizeCard& card, const RewardViewInfo& reward);
    static void SetPopupRewardGems(PrizeCard& card, const RewardViewInfo& reward);
    static void SetPopupRewardGold(PrizeCard& card, const RewardViewInfo& reward);
    static void SetPopupRewardTokens(PrizeCard& card, const RewardViewInfo& reward);
    static void SetPopupRewardCurrency(PrizeCard& card, const RewardViewInfo& reward);
    static void SetPopupRewardSpecialBullets(PrizeCard& card, const RewardViewInfo& reward);
    /// To the home screen, and on to `next` when there is one (with the selected weapon for the arsenal).
    static void GoToMenus(std::optional<menus::MenusScreen> next);
};

/// Builds a seasonal match's end screen: the result popup and its presenter, the report, and the offer to keep a
/// lost win streak for its gems. `Mode` names the mode's hub, level, records, views and texts, says when the offer
/// comes (`offerAfterServerPoints`) and what follows a kept streak (`OnWinStreakKept`); the bodies are in
/// `end_match_impl.h`.
template <class Mode>
class SeasonalLiveEventEndMatchComposer : public ui::Composer {
public:
    using Hub = typename Mode::Hub;
    using Result = typename Mode::Result;
    using Presenter = typename Mode::EndMatchPresenter;
    using MatchFinishPopupView = typename Mode::MatchFinishPopup;

    SeasonalLiveEventEndMatchComposer(ui::PopupFactory& popupFactory, Hub& eventHub);
    ~SeasonalLiveEventEndMatchComposer() override;

    void ShowEndMatchPresenter();
    void ShowKeepWinStreakPopup();
    /// The offer of a mode that waits for the server's points: the one-shot handler of the hub's `MatchResultReceived`.
    void ShowKeepWinStreakPopup(const Result& resultData)
        requires(Mode::offerAfterServerPoints);
    void CheckEnoughCurrency(int price, int displayPrice);
    void KeepWinStreak(int price, int displayPrice);
    void OnKeepWinStreakResult(const std::string& code);
    Ref<ui::ILoadingAndErrorPopup> LoadingAndErrorPopup() const;

protected:
    void OnStartFeature() override;
    void OnDisposeFeature() override;

private:
    std::unique_ptr<Presenter> _endMatchPresenter;
    /// None when the mode's bundle lacks its template, and then no offer is made. The answer to a purchase may also
    /// come after the player closed the loading and left, the scene taking the popup with it: each use checks.
    Ref<typename Mode::KeepStreakPopupView> _keepStreakPopupView;
    Ref<ui::PopupFactory> _popupFactory;
    /// The hard-currency price of the keep purchase under way.
    int _keepWinStreakPrice = 0;
    /// Kept by the mode whose offer waits for the server's points, to hear them; the other keeps nothing of the hub.
    [[no_unique_address]] std::conditional_t<Mode::offerAfterServerPoints, Hub*, std::monostate> _eventHub;
    /// Made at the first shortfall and kept until its gems are bought: its `Bought` event has to outlive the call
    /// that shows it, and nothing else here would own it.
    std::unique_ptr<pvp::NotEnoughCurrencyPresenter> _notEnoughCurrencyPresenter;
};

/// The end of a seasonal match: its result over the scene, then back to the menus.
template <class Mode>
class SeasonalLiveEventEndMatchScreenViewController : public ui::ScreenViewController,
                                                      public ui::IBackButtonController {
public:
    explicit SeasonalLiveEventEndMatchScreenViewController(const ui::ScreenViewControllerInput& input);
    ~SeasonalLiveEventEndMatchScreenViewController() override;

    void OnPresent() override;
    void OnDismiss() override;
    /// The popup's own back key continues to the menus. Left to the menus' back handling, the same key would also
    /// go back to the finished match's HUD screen while the level is being left.
    bool HasBackButtonControl() const override { return true; }
    void OnGoBackClicked() override {}

private:
    std::unique_ptr<typename Mode::Hub> _eventHub;
    std::shared_ptr<typename Mode::EndMatchComposer> _endMatchComposer;
};

}  // namespace karvex::liveevents::seasonal
