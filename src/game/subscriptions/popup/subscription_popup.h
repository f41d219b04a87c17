#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "base/ref.h"
#include "framework/ui/popups/popup_view.h"
#include "game/subscriptions/popup/offer_impression.h"

namespace karvex::campaign {
class NoBossDialogPopup;
}
namespace karvex::store {
class BuyThanks;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::subscriptions {

class SubscriptionBaseLayout;
class ISubscriptionInteractor;

/// Offers one subscription: it steps through the layouts of a path chosen by the A/B record, reports what they show,
/// buys what one selects, and closes once the player is a subscriber. With the new perks on it opens the perks screen.
/// The two preloaded popups are reached through the popup factory's `GetPreloaded<SubscriptionPopup>()` and
/// `GetPreloaded<MultiplayerSubscriptionPopup>()`; the presenter that opens the perks screen is the one the popup sits
/// under, and the layouts hand over the product to buy through `GetSubscriptionBuyable()`.
class SubscriptionPopup : public ui::PopupView {
public:
    KARVEX_ENUM(SubscriptionPopupABTestLayouts, Control, OneStep);
    KARVEX_ENUM(SubscriptionPopupHeadshotChallengeABTestLayouts, Control, OneStepV1, OneStepV2);

    /// Who hears how a subscription purchase went.
    class ISubscriptionLogger {
    public:
        virtual ~ISubscriptionLogger() = default;
        virtual void Started(const std::string& iapId, const std::string& productName, const std::string& tier) = 0;
        virtual void Succeeded(const std::string& iapId, const std::string& productName, const std::string& tier) = 0;
        virtual void Failed(const std::string& iapId, const std::string& productName, const std::string& tier,
                            const std::string& reason) = 0;
    };
    class NullLogger;
    class OpenedFromPackStoreLogger;

    using PopupView::Show;

    SubscriptionPopup();
    void Describe(Fields& fields) override;

    // Entry points: each records its trigger, then shows.
    void ShowFromEnergyButton();
    void ShowFromMissionFailed();
    /// A mission's scene has no perks screen, so the offer there is always this popup. The trigger stays as set.
    void ShowInMission();
    void ShowFromDailyDeals();
    void ShowFromPremiumButton();
    void ShowFromHeadshotChallengeCompleted();
    void ShowFromElitePassButton();
    void Show() override;

    static void SetImpressionTrigger(const std::string& trigger);
    void SetOpenedFromStoreFlag();
    void SetupUi(bool showHeadshotChallengePopup) { _showHeadshotChallengePopup = showHeadshotChallengePopup; }
    void NextStep();
    /// A layout shows or selects a product, at that place.
    void OnSubscriptionShow(const Ref<store::StoreItemPackData>& subscriptionBuyable, int position);
    void BuySubscription(SubscriptionBaseLayout& layout);
    void CloseButtonClick();
    void OnAutoRenewableNaturePressed();
    /// The dialog that explains the auto-renewal, as the screen that offers the popup hands it over; until then the
    /// popup takes the preloaded one of the presenter it sits under.
    void SetAutoRenewalDialog(Ref<campaign::NoBossDialogPopup> dialog) { _dialogPopup = std::move(dialog); }

    /// The thank-you popup shown after a subscription is bought here; the top bar hands over the menus' preloaded one.
    /// Until one is handed over, the presenter's preloaded one is shown.
    void SetBuyThanks(Ref<store::BuyThanks> buyThanks) { _buyThanks = std::move(buyThanks); }
    const Ref<store::BuyThanks>& BuyThanks() const { return _buyThanks; }

    bool IsPremiumPlus() const { return _isPremiumPlus; }
    /// The subscription this popup sells: the multiplayer one for the Devevar Idad popup. Named apart from the
    /// interactors' class, whose name it would otherwise take.
    ISubscriptionInteractor* Interactor() const;
    bool IsSubscribed() const;
    const std::vector<Ref<SceneObject>>& PathSelected() const;
    int CurrentStep() const { return _currentStep; }
    const std::string& ImpressionTrigger() const { return _impressionTrigger; }

    /// Given to the perks screen when it stands in for the popup.
    std::function<void()> OnSubscriptionPerksDismissed;

protected:
    void OnWillShow() override;
    void OnWillDismiss() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Step(int index, bool active) const;
    /// Builds the offer impression of the product at that place, keeps it as the product's latest and sends it.
    void TriggerOfferImpression(const store::StoreItemPackData& pack, int position);
    void OnInteractorChanged();
    void ShowPerksScreen();

    // No presenter and no auto-renewal dialog are authored: this popup, the dialog and the presenter's screens are
    // made by the menus' popup factory from templates of their own, and a template can name only objects inside
    // itself. So the presenter is the one the popup sits under, and the dialog (below) is handed over by the screen
    // that offers the popup, or else taken from that presenter's preloaded ones where it is used.
    bool _isPremiumPlus = false;
    std::vector<Ref<SceneObject>> _defaultSubscriptionPath;
    std::vector<Ref<SceneObject>> _oneStepSubscriptionPath;
    std::vector<Ref<SceneObject>> _headshotChallengePath;
    std::vector<Ref<SceneObject>> _oneStepV1HeadshotChallengePath;
    std::vector<Ref<SceneObject>> _oneStepV2HeadshotChallengePath;
    std::vector<Ref<SceneObject>> _androidPath;
    std::vector<Ref<SceneObject>> _androidHeadshotChallengePath;
    ISubscriptionLogger* _logger = nullptr;
    int _currentStep = 0;
    Ref<campaign::NoBossDialogPopup> _dialogPopup;
    bool _showHeadshotChallengePopup = false;
    std::set<const store::StoreItemPackData*> _subscriptionsSeen;
    bool _ignoreRevampedPopup = false;
    // Whether it hears the interactor. A show that an enable handler calls off has had its will-show but gets no
    // will-dismiss, so the next will-show must not subscribe a second time.
    bool _listening = false;
    std::map<const store::StoreItemPackData*, OfferImpression> _impressionDataMapping;
    std::string _impressionTrigger;
    Ref<store::BuyThanks> _buyThanks;
};

/// Hears nothing.
class SubscriptionPopup::NullLogger final : public SubscriptionPopup::ISubscriptionLogger {
public:
    static NullLogger& Default();
    void Started(const std::string&, const std::string&, const std::string&) override {}
    void Succeeded(const std::string&, const std::string&, const std::string&) override {}
    void Failed(const std::string&, const std::string&, const std::string&, const std::string&) override {}
};

/// Tells the pack store's analytics, by product id.
class SubscriptionPopup::OpenedFromPackStoreLogger final : public SubscriptionPopup::ISubscriptionLogger {
public:
    static OpenedFromPackStoreLogger& Default();
    void Started(const std::string& iapId, const std::string&, const std::string&) override;
    void Succeeded(const std::string& iapId, const std::string&, const std::string&) override;
    void Failed(const std::string& iapId, const std::string&, const std::string&, const std::string&) override;
};

/// The popup of the multiplayer subscription.
class MultiplayerSubscriptionPopup final : public SubscriptionPopup {};

}  // namespace karvex::subscriptions
