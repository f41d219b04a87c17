/*
 * Shows the current Premium subscriber what the plan costs and when it renews, and leads on to the
 * platform's subscription page or to support. The controller turns the product id into a period,
 * gathers the localized texts, the store price and the renewal date, and only then wires the
 * popup's signals and shows it. The popup itself knows nothing of stores or support: its buttons
 * raise signals that the controller answers until the popup is dismissed. The page addresses are
 * read from the settings at the moment the link is pressed.
 */
#include "game/subscriptions/purchase/management_popup.h"

#include "base/errors.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/device/device.h"
#include "engine/device/settings.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "framework/core/app/runtime_info.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/store/store.h"
#include "game/subscriptions/subscription_interactors.h"

namespace karvex::subscriptions {

using localization::Localization;

KARVEX_COMPONENT(SubscriptionManagementPopup);

SubscriptionIapPeriod::IapPeriod SubscriptionIapPeriod::GetIapPeriod(const std::string& iadId) {
    // The period is found as a lower-case word anywhere in the id, and the first match wins. An id
    // such as "premium_monthly" fails the weekly test and returns Monthly, while one with both
    // "weekly" and "yearly" in it would count as Weekly.
    if (iadId.find("weekly") != std::string::npos) return IapPeriod::Weekly;
    if (iadId.find("monthly") != std::string::npos) return IapPeriod::Monthly;
    if (iadId.find("yearly") != std::string::npos) return IapPeriod::Annually;
    throw OutOfRangeError("iadId");
}

std::string SubscriptionIapPeriod::GetPeriodLocalized(IapPeriod iapPeriod) {
    switch (iapPeriod) {
        case IapPeriod::Weekly: return Localization::Get("SubscriptionPeriodWeekly");
        case IapPeriod::Monthly: return Localization::Get("SubscriptionPeriodMonthly");
        case IapPeriod::Annually: return Localization::Get("SubscriptionPeriodYearly");
    }
    // Reached only by a value outside the three enumerators, for example one cast from another
    // integer.
    throw OutOfRangeError("iapPeriod");
}

// The price placeholder is still in the returned text, and the controller's Show fills it in.
std::string SubscriptionIapPeriod::GetValuePeriodLocalized(IapPeriod iapPeriod) {
    switch (iapPeriod) {
        case IapPeriod::Weekly: return Localization::Get("SubscriptionWeeklyCostInfoNoFreeTrial");
        case IapPeriod::Monthly: return Localization::Get("SubscriptionMonthlyCostInfoNoFreeTrial");
        case IapPeriod::Annually: return Localization::Get("SubscriptionYearlyCostInfoNoFreeTrial");
    }
    throw OutOfRangeError("iapPeriod");
}

void SubscriptionStorePages::Describe(Fields& fields) {
    fields("googlePlay", googlePlay);
    fields("appStore", appStore);
}

SubscriptionStorePages SubscriptionStorePages::Read() {
    return Settings::Read<SubscriptionStorePages>("subscriptions");
}

void SubscriptionManagementPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    // OnCreate and Show use these references without a null check, so they have to stay Required.
    fields.Required("infoText", _infoText);
    fields.Required("subscriptionStoreLinkArea", _subscriptionStoreLinkArea);
    fields.Required("helpCenterButton", _helpCenterButton);
    fields.Required("closeButton", _closeButton);
}

void SubscriptionManagementPopup::OnCreate() {
    PopupView::OnCreate();
    _subscriptionStoreLinkArea->Clicked.Subscribe(this, [this] { SubscriptionStoreLinkClicked(); });
    _helpCenterButton->Clicked.Subscribe(this, [this] { HelpCenterClicked(); });
    _closeButton->Clicked.Subscribe(this, [this] { Dismiss(); });
}

void SubscriptionManagementPopup::Show(const SetupInfo& setupInfo) {
    // This is the inherited Show without arguments, which the class's using-declaration keeps
    // visible beside this overload.
    Show();
    // The argument order is a contract with the translations: period, price per period, renewal
    // date, store name.
    _infoText->SetText(Localization::Format("SubscriptionManagementSubscription", setupInfo.Period,
                                            setupInfo.ValuePerPeriod, setupInfo.DateRenew, setupInfo.PlatformName));
}

SubscriptionManagementPopupViewController::SubscriptionManagementPopupViewController(
    std::function<Ref<SubscriptionManagementPopup>()> popup)
    : _subscriptionManagementPopup(std::move(popup)) {}

void SubscriptionManagementPopupViewController::Show() {
    const SinglePlayerSubscriptionInteractor& premium = App::SinglePlayerSubscriptionInteractor();
    const std::string iapId = premium.IapId().value_or("");
    SubscriptionIapPeriod::IapPeriod period;
    try {
        period = SubscriptionIapPeriod::GetIapPeriod(iapId);
    } catch (const OutOfRangeError&) {
        // The rejection ends here: the options screen's button press must not fail with it, and nothing is shown.
        Log::Warning("The subscription's product id {} names no period", iapId);
        return;
    }
    // The popup is asked for only after the period is known, so an unrecognised id never calls the
    // factory.
    const Ref<SubscriptionManagementPopup> popup = _subscriptionManagementPopup();
    // A menu scene without the popup's template has nothing to show.
    if (!popup) return;
    // The platform is decided once and captured by value below, so the store named in the text and
    // the page opened by the link agree.
    const bool ios = core::RuntimeInfo::IsIos();
    // The store's price is put in as it stands: a brace in it is not read as a placeholder.
    SubscriptionManagementPopup::SetupInfo info{
        SubscriptionIapPeriod::GetPeriodLocalized(period),
        ReplaceAll(SubscriptionIapPeriod::GetValuePeriodLocalized(period), "{0}", App::Store().GetPrice(iapId)),
        premium.EndsAt().Date().ToString("d", App::GetCurrentCulture()),
        Localization::Get(ios ? "SubscriptionAppleStore" : "SubscriptionAndroidStore")};
    popup->SubscriptionStoreLinkClicked.Subscribe(this, [ios] {
        if (ios) {
            OpenIosSubscriptionPage();
        } else {
            OpenGooglePlaySubscriptionPage();
        }
    });
    popup->HelpCenterClicked.Subscribe(this, [this] { OnCustomerSupportPressed(); });
    // Dismissal removes this controller's three subscriptions. If the factory hands back the same
    // popup next time, handlers left behind would answer a single press twice.
    popup->Dismissed.Subscribe(this, [this, popup](ui::WindowView&) {
        popup->SubscriptionStoreLinkClicked.UnsubscribeAll(this);
        popup->HelpCenterClicked.UnsubscribeAll(this);
        popup->Dismissed.UnsubscribeAll(this);
    });
    // Shown last, so the handlers are in place before the player can press anything.
    popup->Show(info);
}

void SubscriptionManagementPopupViewController::OpenIosSubscriptionPage() {
    Device::OpenUrl(SubscriptionStorePages::Read().appStore);
}

void SubscriptionManagementPopupViewController::OpenGooglePlaySubscriptionPage() {
    Device::OpenUrl(SubscriptionStorePages::Read().googlePlay);
}

}  // namespace karvex::subscriptions
