#pragma once

#include <functional>
#include <string>

#include "base/ref.h"
#include "base/signal.h"
#include "framework/ui/popups/popup_view.h"

namespace karvex {
class Button;
class Label;
}  // namespace karvex

namespace karvex::subscriptions {

/// The billing period of a subscription's product id.
class SubscriptionIapPeriod {
public:
    KARVEX_ENUM(IapPeriod, Weekly = 0, Monthly = 1, Annually = 2);

    /// Throws OutOfRangeError for an id that names no period.
    static IapPeriod GetIapPeriod(const std::string& iadId);
    static std::string GetPeriodLocalized(IapPeriod iapPeriod);
    /// A format whose {0} is the price.
    static std::string GetValuePeriodLocalized(IapPeriod iapPeriod);
};

/// The addresses of the platform stores' pages where a player manages a subscription.
struct SubscriptionStorePages {
    std::string googlePlay = "https://play.google.com/store/account/subscriptions";
    std::string appStore = "itms-apps://apps.apple.com/account/subscriptions";

    void Describe(Fields& fields);
    static SubscriptionStorePages Read();
};

/// What a Premium subscriber pays, when it renews, and the ways to the store's page and to support.
class SubscriptionManagementPopup final : public ui::PopupView {
public:
    struct SetupInfo {
        std::string Period;
        std::string ValuePerPeriod;
        std::string DateRenew;
        std::string PlatformName;
    };

    Signal<> SubscriptionStoreLinkClicked;
    Signal<> HelpCenterClicked;

    void Describe(Fields& fields) override;
    void Show(const SetupInfo& setupInfo);
    using PopupView::Show;

protected:
    void OnCreate() override;

private:
    Ref<Label> _infoText;
    Ref<Button> _subscriptionStoreLinkArea;
    Ref<Button> _helpCenterButton;
    Ref<Button> _closeButton;
};

/// Fills and shows the management popup for the current Premium subscription.
class SubscriptionManagementPopupViewController : public Tracked {
public:
    explicit SubscriptionManagementPopupViewController(std::function<Ref<SubscriptionManagementPopup>()> popup);

    Signal<> OnCustomerSupportPressed;

    /// Shows nothing when the product id names no period.
    void Show();

private:
    static void OpenIosSubscriptionPage();
    static void OpenGooglePlaySubscriptionPage();

    /// The lazy reference to the popup: the options screen's factory answers it on first use.
    std::function<Ref<SubscriptionManagementPopup>()> _subscriptionManagementPopup;
};

}  // namespace karvex::subscriptions
