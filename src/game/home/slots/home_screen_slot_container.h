#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/curve.h"
#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "framework/core/logging/tag_logger.h"
#include "game/home/slots/slot_container.h"
#include "game/home/slots/slot_table.h"

namespace karvex::ui {
struct ScreenViewControllerInput;
class UiControl;
}  // namespace karvex::ui

namespace karvex::home {

class HomeScreenBackgroundViewController;

/// One place for a card in a container: it slides the card in from the right, and can take the whole container.
class HomeScreenSlotView : public Component {
public:
    /// Canvas units.
    static constexpr float cardDist = 1000;

    void Describe(Fields& fields) override;

    void SetAnimInfo(int viewIndex, float cardAnimDuration, float cardAnimDelay, const Curve& curve);
    void DoAnimate(std::function<void()> onAnimationFinished);
    /// Fills the container.
    void Expand();

private:
    Routine Animate(std::function<void()> onAnimationFinished);

    int _viewIndex = 0;
    float _cardAnimDuration = 0.4F;
    float _cardAnimDelay = 0.08F;
    Curve _curve = Curve::Linear(0, 0, 1, 1);
};

/// A group of cards on the home screen: it presents them, slides them in, lets the other card fill the space when one
/// leaves, and dismisses itself when none is left.
class HomeScreenSlotContainer : public Component, public ISlotContainer {
public:
    Signal<> OnStartAnimationFinished;

    void Describe(Fields& fields) override;

    void Present() override;
    void Dismiss() override;
    void Setup(std::vector<std::shared_ptr<ISlotController>> slotControllers) override;
    void NotifyDismiss(ISlotController& slotController) override;
    void Enable(bool status) override;
    Signal<ISlotContainer&>& OnDismiss() override { return _onDismiss; }
    const std::vector<std::shared_ptr<ISlotController>>& SlotControllers() const override { return _slotControllers; }

    void AnimateCards();
    void OnAnimationFinished();
    void CheckSlotControllersVisibility();
    /// Its active card places, in hierarchy order.
    std::vector<Ref<HomeScreenSlotView>> SlotViews() const;

private:
    void OnDestroy() override;
    Routine AnimateWhenShown();

    bool _isAnimated = true;
    RoutineHandle _waitForShow;
    Signal<ISlotContainer&> _onDismiss;
    std::vector<std::shared_ptr<ISlotController>> _slotControllers;
    bool _isDismissing = false;
    int _dismissedControllersAmount = 0;
    int _animationFinishedCount = 0;
    bool _isWaitingForStartUp = false;
};

/// Builds the home screen's containers and cards from the configuration at each presentation, reports them once they
/// are in place, counts their impressions as the row scrolls, and takes them all down again.
class HomeScreenSlotContainerViewController : public Tracked {
public:
    static constexpr const char* homeScreenContainersBundle = "homescreen-containers";
    /// The slot ids of this build. Which controller each is made with is listed where the application gathers its
    /// features (`app::HomeSlots`), so that this screen names no feature's card class.
    static constexpr const char* characterPreviewSlot = "character-preview-slot";
    static constexpr const char* campaignSlot = "campaign-slot";
    static constexpr const char* eventsSlot = "events-slot";
    static constexpr const char* hitListSlot = "hit-list-slot";
    static constexpr const char* squadWarsSlot = "squad-wars-slot";
    static constexpr const char* pvpSlot = "pvp-slot";
    static constexpr const char* dailyDealSlot = "daily-deal-slot";
    static constexpr const char* shootingRangeSlot = "shooting-range-slot";
    static constexpr const char* piggyBankSlot = "piggybank-slot";
    static constexpr const char* zivazAruSlot = "zaru-slot";
    static constexpr const char* specialOfferSlot = "special-offer-slot";
    static constexpr const char* packsSlot = "packs-slot";
    static constexpr const char* subscriptionSlot = "subscription-slot";
    static constexpr const char* dailyBonusSlot = "daily-bonus-slot";

    /// The screen presenter and the menus control come with the screen's input; the controllers of this build's cards
    /// come with `slots`, so that the home screen names no feature's card class.
    HomeScreenSlotContainerViewController(const Ref<NewHomeScreenView>& view,
                                          const ui::ScreenViewControllerInput& input, const SlotTable& slots);
    ~HomeScreenSlotContainerViewController() override;

    void Present();
    void OnDismiss();

    /// The rows in their order; the tests read the layout through it.
    const std::vector<Ref<HomeScreenSlotContainer>>& SlotContainers() const { return _slotContainers; }
    const HomeScreenRemoteConfig& Config() const { return _homeScreenRemoteConfig; }
    /// The controllers of the cards that are on the screen, in screen order.
    std::vector<std::shared_ptr<ISlotController>> SlotControllers() const;

private:
    void CreateCards(const HomeScreenRemoteConfig& config);
    /// Whether the way to the missions is on the screen.
    bool HasCampaignCard() const;
    void TakeDownCards();
    void CheckFinishedAnimations();
    void ShowAnalytics();
    void CheckCardsVisibility();
    void OnLevelLoaded(const std::string&, int) { OnDismiss(); }
    int LiveContainerCount() const;

    Ref<NewHomeScreenView> _view;
    std::unique_ptr<SlotContainer> _slotContainer;
    std::unique_ptr<HomeScreenBackgroundViewController> _homeScreenBackgroundViewController;
    core::TagLogger _logger{"HomeScreenSlotContainerViewController"};
    std::shared_ptr<HomeScreenAnalytics> _analytics;
    SlotRCValidator::Tokens _slotControllerTokens;
    /// Made in the Home window, they go with the menus' scene, which may be torn down before this controller lets go
    /// of them; so each use checks. Held as the component's own class, not as `ISlotContainer`: only a scene
    /// component's reference can tell that it is gone.
    std::vector<Ref<HomeScreenSlotContainer>> _slotContainers;
    /// Each built container's cards, kept past the container's own dismissal: the report lists them too.
    std::vector<std::vector<std::shared_ptr<ISlotController>>> _builtSlotControllers;
    Ref<ui::UiControl> _menusUiControl;
    HomeScreenRemoteConfig _homeScreenRemoteConfig;
    int _finishedAnimationCount = 0;
    int _invalidContainerCount = 0;
    bool _isPresented = false;
    bool _isReported = false;
};

}  // namespace karvex::home
