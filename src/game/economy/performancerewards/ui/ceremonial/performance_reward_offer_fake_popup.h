#pragma once

#include <functional>
#include <optional>

#include "base/signal.h"
#include "engine/scene/component.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"
#include "game/menus/menus_screen.h"

namespace karvex {
class Label;
class Panel;
}  // namespace karvex

namespace karvex::ui {
class TweenOrchestrator;
}

namespace karvex::menus {
class MenusUiControl;
}

namespace karvex::offers {
class InnerCardSpawner;
class TimerCountdown;
}  // namespace karvex::offers

namespace karvex::metagame {
class BlockMetagameOperationUi;
}

namespace karvex::economy {

class PerformanceRewardCard;
class PerformanceRewardCardSetupData;
class PerformanceRewardMetricCard;
class PerformanceRewardMetricCardAnimator;
class PerformanceRewardMetricCardSetupData;
class PerformanceRewardSpecialCardAnimator;
class PerformanceRewardSpecialCardSetupData;
class PerformanceRewardCardAnimator;

/// The offer popup that lives inside the ceremony rather than in the popup stack: the offer's title, items, price
/// and countdown, a buy button and a button that leaves for the arsenal.
class PerformanceRewardOfferFakePopup : public Component {
public:
    /// With an action that hides the popup, for after a purchase.
    Signal<std::function<void()>> BuyClicked;
    Signal<> GoToOfferStoreClicked;

    void Describe(Fields& fields) override;

    /// Without an offer it does nothing at all.
    void Initialize(PerformanceRewardOfferPtr offer, Ref<menus::MenusUiControl> menusControl,
                    menus::MenusScreen storeToGo, std::function<void()> onOfferEnded);
    void Show();
    void Dismiss();
    void GoToOfferStore();
    void OnBuyClicked();
    void OnGoToOfferStoreClicked();

    Ref<karvex::Panel> Panel() const;
    float TotalWidth() const;
    const Ref<metagame::BlockMetagameOperationUi>& BlockMetagameOperationUi() const {
        return _blockMetagameOperationUi;
    }

private:
    void OnEnable() override;

    Ref<Label> _offerTitle;
    Ref<Label> _offerHeadline;
    Ref<Label> _priceLabel;
    Ref<offers::TimerCountdown> _timer;
    Ref<metagame::BlockMetagameOperationUi> _blockMetagameOperationUi;
    Ref<offers::InnerCardSpawner> _innerCardsSpawner;
    Ref<ui::TweenOrchestrator> _orchestrator;
    Ref<menus::MenusUiControl> _menusControl;
    menus::MenusScreen _storeToGo = menus::MenusScreen::Arsenal;
    PerformanceRewardOfferPtr _currentOffer;
    std::function<void()> _onOfferEnded;
};

/// Copies the designers' settings of a card into its view and its animator.
struct PerformanceRewardCardInitializer {
    static void BaseSetupCard(PerformanceRewardCard& card, const PerformanceRewardCardSetupData& setup);
    static void SetupCard(PerformanceRewardMetricCard& card, const PerformanceRewardMetricCardSetupData& setup,
                          std::optional<int> max);
    static void SetupCard(PerformanceRewardCard& card, const PerformanceRewardCardSetupData& setup) {
        BaseSetupCard(card, setup);
    }
    static void BaseSetupAnimator(PerformanceRewardCardAnimator& animator, const PerformanceRewardCardSetupData& setup);
    static void SetupAnimator(PerformanceRewardMetricCardAnimator& animator,
                              const PerformanceRewardMetricCardSetupData& setup, int targetValue);
    /// The card will take the offer popup's place, height and width.
    static void SetupAnimator(PerformanceRewardSpecialCardAnimator& animator,
                              const PerformanceRewardSpecialCardSetupData& setup,
                              const PerformanceRewardOfferFakePopup& fakePopup);
};

}  // namespace karvex::economy
