#pragma once

#include <functional>
#include <memory>

#include "base/signal.h"
#include "game/economy/performancerewards/performance_reward_analytics.h"
#include "game/economy/performancerewards/performance_reward_offer_client.h"
#include "game/store/buy_result.h"

namespace karvex::economy {

class PerformanceRewardBuyConfirmation;
class PerformanceRewardOfflineTutorialOfferPurchase;

/// Buys the weapon of a performance-reward offer for hard currency, once the player has confirmed it: on the store
/// while the game server is connected, on the device otherwise. The offer's reward comes once its prize has been
/// shown.
class PerformanceRewardOfferPurchase : public Tracked {
public:
    PerformanceRewardOfferPurchase();
    ~PerformanceRewardOfferPurchase() override;

    PerformanceRewardAnalytics::Source AnalyticsSource() const { return _analyticsSource; }

    void CreateNewPurchase(PerformanceRewardOfferPtr offer, PerformanceRewardAnalytics::Source analyticsSource,
                           Ref<PerformanceRewardBuyConfirmation> buyConfirmation, std::function<void()> buyFinished);
    /// Grants the reward of a started purchase, once.
    void FinishPurchase();

private:
    void ShowBuyConfirmationPopup();
    void BuyPurchase();
    void BuyPurchaseOnStore();
    void BuyPurchaseOffline();
    void Succeeded();

    bool _hasNewPurchase = false;
    std::function<void()> _buyFinished;
    PerformanceRewardOfferPtr _offer;
    Ref<PerformanceRewardBuyConfirmation> _buyConfirmation;
    PerformanceRewardAnalytics::Source _analyticsSource = PerformanceRewardAnalytics::Source::Popup;
    std::unique_ptr<PerformanceRewardOfflineTutorialOfferPurchase> _offlineTutorialOfferPurchase;

public:
    Signal<> PurchaseSuccess;
    Signal<store::BuyResult> PurchaseError;
};

}  // namespace karvex::economy
