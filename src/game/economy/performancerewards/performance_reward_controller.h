#pragma once

#include <memory>

#include "engine/scene/component.h"
#include "game/economy/performancerewards/performance_reward_analytics.h"
#include "game/economy/performancerewards/performance_reward_metrics.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"
#include "game/store/buy_result.h"

namespace karvex::campaign {
class RegionData;
}

namespace karvex::economy {

class PerformanceRewardBuyConfirmation;
class PerformanceRewardOfferPurchase;
class PerformanceRewardPresenter;

/// Earns a performance-reward offer when a new campaign region is unlocked, keeps the offer that the views show,
/// turns the presenter's buttons into purchases and analytics, and measures the figures that the ceremony shows.
/// One lives on the menus; a visit's state that must outlive it is in SaveInfo.
class PerformanceRewardController : public Component {
public:
    PerformanceRewardController();
    ~PerformanceRewardController() override;

    static PerformanceRewardSaveInfo& SaveInfo() { return PerformanceRewardSaveInfoInstance(); }

    void Describe(Fields& fields) override;

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void OnChanged();
    void Initialize();
    void Finish();
    void OnRegionUnlocked(campaign::RegionData& region);
    void OnOfferMetagameProviderCreateOfferSuccess(const PerformanceRewardOfferPtr& offer);
    void OnOfferMetagameProviderCreateOfferError(PerformanceRewardError error);
    void TryPlayCeremonial();
    void OnOfferMetagameProviderChangeCurrentOffer(const PerformanceRewardOfferPtr& offer);
    void PresentOffer(const PerformanceRewardOfferPtr& offer);
    void OnPresenterShowSpeechBubble();
    void OnPresenterPressGoToArsenalFromPopup();
    void OnPresenterPressBuyWeaponFromPopup(std::function<void()> buyFinished,
                                            Ref<PerformanceRewardBuyConfirmation> buyConfirmation);
    void OnPresenterPressBuyWeaponFromSpeechBubble(std::function<void()> buyFinished,
                                                   Ref<PerformanceRewardBuyConfirmation> buyConfirmation);
    void OnPresenterPressBuyWeapon(std::function<void()> buyFinished,
                                   Ref<PerformanceRewardBuyConfirmation> buyConfirmation,
                                   PerformanceRewardAnalytics::Source analyticsSource);
    void OnPresenterFinishRewarding();
    void OnPresenterCeremonialFinish();
    void OnOfferPurchaseSuccess();
    void OnOfferPurchaseError(store::BuyResult result);
    Routine PlayBuyWeaponTutorial();

    PerformanceRewardPlayerPerformanceCreator _playerPerformanceCreator;
    PerformanceRewardOfferPtr _currentRewardOffer;
    /// The presenter of the same object, which the menus scene places beside the controller.
    Ref<PerformanceRewardPresenter> _presenter;
    PerformanceRewardAnalytics _analytics;
    std::unique_ptr<PerformanceRewardOfferPurchase> _offerPurchase;
    PlayerPerformances _playerPerformances;
    bool _initialized = false;
};

}  // namespace karvex::economy
