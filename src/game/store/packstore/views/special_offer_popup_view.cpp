/*
 * Shows one offer at a time in a popup that is used again for later offers. Initialize fills it
 * for a special offer, with either the multiple-item body or currency cards, and
 * InitializeForDailyGems fills it for the daily gem reward, which has no countdown. Because the
 * parts outlive each showing, both methods set the countdown, close button and timer area anew,
 * while OnDisable hides the special offer bodies. Clicks are passed on as events for the popup's
 * owner, and Dismiss drops the handlers of the close event.
 */
#include "game/store/packstore/views/special_offer_popup_view.h"

#include <optional>

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/content/resources.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/achievements/loginrewards/login_rewards_data.h"
#include "game/achievements/loginrewards/login_rewards_service.h"
#include "game/analytics/offer_impression.h"
#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/offers/special/special_offer_pack_binder.h"
#include "game/store/packstore/fixed_offer_spot.h"
#include "game/store/packstore/views/daily_gems_offer_view.h"
#include "game/store/packstore/views/panel_views.h"

namespace karvex::store::view {
namespace {

using helper::SpecialOfferType;
using localization::Localization;

}  // namespace

KARVEX_COMPONENT(SpecialOfferPopupView);

Ref<RectTransform> SpecialOfferPopupView::GetBoundingRect() const {
    return _popupArea;
}

void SpecialOfferPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("specialOfferMultipleView", _specialOfferMultipleView);
    fields.Required("currencyOfferBody", _currencyOfferBody);
    fields.Required("softCurrencyView", _softCurrencyView);
    fields.Required("hardCurrencyView", _hardCurrencyView);
    fields.Required("pvpCurrencyView", _pvpCurrencyView);
    fields.Required("containerDailyGemsOfferView", _containerDailyGemsOfferView);
    fields.Required("titleContainer", _titleContainer);
    fields.Required("offerTitle", _offerTitle);
    fields.Required("badgeSpecialOffer", _badgeSpecialOffer);
    fields.Required("timeCounterWidget", _timeCounterWidget);
    fields.Required("specialOfferTime", _specialOfferTime);
    fields.Required("buttonPrice", _buttonPrice);
    fields.Required("closeButton", _closeButton);
    fields.Required("storeButton", _storeButton);
    fields.Required("buyButton", _buyButton);
    fields.Required("popupArea", _popupArea);
    // These two are registered by name and raise the same events as the button subscriptions made
    // in OnCreate.
    fields.Method("OnGoToStoreClicked", &SpecialOfferPopupView::OnGoToStoreClicked);
    fields.Method("OnBuyClicked", &SpecialOfferPopupView::OnBuyClicked);
}

void SpecialOfferPopupView::OnCreate() {
    PopupView::OnCreate();
    // The closures raise the popup's events at the moment of the click, so handlers that an owner
    // adds after creation are reached too.
    _closeButton->Clicked.Subscribe(this, [this] { CloseButtonClicked(); });
    _storeButton->Clicked.Subscribe(this, [this] { GoToStoreClicked(); });
    _buyButton->Clicked.Subscribe(this, [this] { BuyOfferClicked(); });
}

void SpecialOfferPopupView::OnEnable() {
    PopupView::OnEnable();
    // Started at each enabling, because the popup may carry a different title each time it is
    // shown.
    StartRoutine(CheckTitleWidth());
    // The closure holds a plain pointer to this popup, so it is installed only while the popup is
    // enabled and OnDisable takes it out again.
    _specialOfferMultipleView->OnOpenPopupInfo = [this](SpecialOfferType type, const std::string& id) {
        OnInfoButtonClicked(type, id);
    };
}

// Also called as the popup is torn down, when its parts may already be gone.
void SpecialOfferPopupView::OnDisable() {
    if (_specialOfferMultipleView) _specialOfferMultipleView->OnOpenPopupInfo = nullptr;
    // SetCurrencyBody shows the cards an offer needs but hides none. Without this, an offer of
    // gold shown after one of gems would still have the gems card beside it.
    for (const auto& card : {_softCurrencyView, _hardCurrencyView, _pvpCurrencyView}) {
        if (card) card->GetSceneObject().SetActive(false);
    }
    if (_specialOfferMultipleView) _specialOfferMultipleView->GetSceneObject().SetActive(false);
    if (_currencyOfferBody) _currencyOfferBody->SetActive(false);
    PopupView::OnDisable();
}

// Replaces a title that does not fit with the general special offer text, rather than shrinking
// it. It measures once per enabling, so a title set in a later frame is not checked.
Routine SpecialOfferPopupView::CheckTitleWidth() {
    // The wait lets a title set in the same frame as the enabling be in place before it is
    // measured.
    co_await EndOfFrame();
    if (IsTitleTooWide(*_offerTitle, *_titleContainer))
        _offerTitle->SetText(ToUpper(Localization::Get("SpecialOffer")));
}

// The reward may be null: InitializeForDailyGems passes on whatever the service returned.
ViewInfo SpecialOfferPopupView::ParseDailyGemData(const achievements::LoginReward* loginReward) {
    return ViewInfo::From(loginReward);
}

void SpecialOfferPopupView::SetTitle(const std::string& offerName) {
    _offerTitle->SetText(ToUpper(offerName));
}

void SpecialOfferPopupView::SetMultipleOfferBody(const SpecialOfferData& offer) {
    _specialOfferMultipleView->SetData(offer, true);
}

void SpecialOfferPopupView::SetBadgeValue(const SpecialOfferData& offer) {
    _badgeSpecialOffer->SetBadgeValue(offer);
}

void SpecialOfferPopupView::Initialize(const SpecialOfferData& offer, bool showCloseButton) {
    // The popup is handed out again for another offer: its one countdown is armed anew for this offer, so that the
    // end of an offer shown before neither shows its time nor says that this one has expired. The expiry raises the
    // handlers that `OfferExpired` has when it comes rather than those it had here: an event's handlers belong to
    // their owners and cannot be copied aside, and the one countdown only ever reports the offer on show.
    _timeCounterWidget->formatTimeSpan = [](TimeSpan span) { return ui::WidgetUtils::FormatTimeSpan(span); };
    _countdown.Init(_timeCounterWidget, offer.ExpiresAt(), Guard(this, [this] { OfferExpired(); }));
    _closeButton->GetSceneObject().SetActive(showCloseButton);
    // Only the daily gems body needs hiding here, because OnDisable does not touch it; the other
    // bodies were hidden when the popup was last disabled.
    _containerDailyGemsOfferView->GetSceneObject().SetActive(false);
    _specialOfferTime->GetSceneObject().SetActive(true);
    _timeCounterWidget->GetSceneObject().SetActive(true);
    SetTitle(offer.Layout.LocalizedTitle());
    // Gears, weapons or a special bullet decide the body, even when the offer holds currencies as
    // well. The currency cards are used only for offers with none of these.
    if (SpecialOfferCandidate::HasGearsOrWeapons(offer) || SpecialOfferCandidate::HasSpecialBullet(offer)) {
        SetMultipleOfferBody(offer);
        _specialOfferMultipleView->GetSceneObject().SetActive(true);
        // The popup's own price stands for the body's, which its template leaves out. The body shows the offer's
        // badge itself: the popup's own is hidden, so that it neither doubles it nor keeps an earlier offer's.
        _buttonPrice->InitUi(offer);
        _badgeSpecialOffer->GetSceneObject().SetActive(false);
        return;
    }
    SetCurrencyBody(offer);
    _buttonPrice->InitUi(offer);
    SetBadgeValue(offer);
    _currencyOfferBody->SetActive(true);
}

// Shows one card for each currency with an amount above zero, then picks the kind for the time
// display. An offer of 500 gold alone shows the soft currency card and gets SoftCurrency; one with
// both gems and gold shows two cards and, with a count above 1, gets Any.
void SpecialOfferPopupView::SetCurrencyBody(const SpecialOfferData& offer) {
    const SpecialOfferContents& contents = offer.Contents;
    const int count = SpecialOfferExtensions::GetNumberOfCurrenciesInSpecialOfferData(offer);
    const auto setUp = [&](const Ref<SpecialOfferCurrencyCard>& card, SpecialOfferType type) {
        // Each card is filled before it is shown, so it does not appear with the contents of an
        // earlier offer.
        card->SetupSpecialOfferCard(offer, type, false, {}, false);
        card->Show();
    };
    if (contents.gems > 0) setUp(_hardCurrencyView, SpecialOfferType::HardCurrency);
    if (contents.gold > 0) setUp(_softCurrencyView, SpecialOfferType::SoftCurrency);
    if (contents.tokens > 0) setUp(_pvpCurrencyView, SpecialOfferType::PvPCurrency);
    // Hard currency is the starting value, so it stands for an offer of gems alone and also for
    // one with no currency amount at all.
    SpecialOfferType kind = SpecialOfferType::HardCurrency;
    if (count > 1) {
        kind = SpecialOfferType::Any;
    } else if (contents.tokens > 0) {
        kind = SpecialOfferType::PvPCurrency;
    } else if (contents.gold > 0) {
        kind = SpecialOfferType::SoftCurrency;
    }
    _specialOfferTime->InitUi(kind);
}

void SpecialOfferPopupView::InitializeForDailyGems() {
    const achievements::LoginRewardsConfig& config = achievements::LoginRewardsConfig::Get();
    const achievements::LoginReward* loginReward =
        App::ServicesProvider().GetLoginRewardsService().GetDailyGemLoginReward();
    // Without a daily gem reward there is no offer to count as seen or to badge; the texts still show, their amounts
    // empty.
    std::optional<store::SpecialOfferData> offerData;
    // The offer data stays empty without a reward, so the impression and the badge below each test
    // it first.
    if (loginReward)
        offerData = offers::SpecialOfferPackBinder::CreateSpecialOfferForLoginRewards(*loginReward, config);
    if (offerData) {
        // The closure copies the id and the pricing because it may run after this method has
        // returned, when the local offer data no longer exists.
        analytics::OfferImpressionTarget::ScheduleOfferImpressionOnce(
            this, [id = offerData->Id, pricing = offerData->Pricing](analytics::OfferImpressionBuilder& builder) {
                // The screen name is read when the impression is built, not when it is scheduled.
                return builder.SetLocation(App::CurrentScreenName())
                    .SetRevenueType(analytics::RevenueType::Iap)
                    .SetPriceLocal(analytics::OfferImpressionData::ExtractNumberFromLocalPrice(pricing.ProductId()))
                    .SetCurrencyCodeLocal(analytics::OfferImpressionData::ExtractCurrencyFromLocal(pricing.ProductId()))
                    .SetProductId(pricing.ProductId())
                    .SetOfferPositionAsTheOnlyOneInScreen()
                    .SetImpressionKind(analytics::ImpressionKind::Popup)
                    .SetSource(analytics::OfferImpressionData::ImpressionSource::SpecialOffer)
                    .SetOfferName("Daily Diamonds Delivery")
                    .SetOfferId(id)
                    .SetSaleMultiplier(pricing.Value())
                    .SetPriceDiscount(pricing.Discount())
                    .SetTrigger("Login Rewards")
                    .SetPrice(pricing.ExpectedIapPriceWithDiscount())
                    .Build();
            });
    }
    const ViewInfo viewInfo = ParseDailyGemData(loginReward);
    // The daily diamonds have no end: the countdown of an offer shown before is disarmed.
    _countdown.Init(_timeCounterWidget, {}, {});
    SetTitle(Localization::Get(config.OfferTitle));
    // Set explicitly, because an earlier Initialize may have hidden the button at its caller's
    // wish; the daily gems can always be closed.
    _closeButton->GetSceneObject().SetActive(true);
    _specialOfferTime->GetSceneObject().SetActive(false);
    _timeCounterWidget->GetSceneObject().SetActive(false);
    if (offerData) SetBadgeValue(*offerData);
    _buttonPrice->InitUi(viewInfo.offerPrice);
    _containerDailyGemsOfferView->GetSceneObject().SetActive(true);
    // The body is loaded and instantiated on first use only, then kept, so the selector's choice
    // of layout holds for the life of this popup.
    if (!_dailyGemsOfferView) {
        const Ref<SceneObject> body = Instantiate(
            Resources::Load<SceneObject>(DailyGemsOfferAbTestSelector::SelectDailyGemsOfferView(CardSize::Large)),
            Ref(&_containerDailyGemsOfferView->GetTransform()));
        _dailyGemsOfferView = body->GetComponent<DailyGemsOfferView>();
    }
    // Filled on every call, so that a kept body shows the current reward and not the one it was
    // made for.
    _dailyGemsOfferView->InitUi(viewInfo);
    _dailyGemsOfferView->GetSceneObject().SetActive(true);
}

void SpecialOfferPopupView::OnGoToStoreClicked() {
    GoToStoreClicked();
}

void SpecialOfferPopupView::OnBuyClicked() {
    BuyOfferClicked();
}

// Passes an info click inside the multiple-item body on to the popup's own event, so that the
// owner needs to know only the popup.
void SpecialOfferPopupView::OnInfoButtonClicked(SpecialOfferType offerType, const std::string& itemId) {
    OnOpenPopupInfo(offerType, itemId);
}

// Goes through Dismiss, so closing from code drops the close handlers as well.
void SpecialOfferPopupView::Close() {
    Dismiss(false);
}

void SpecialOfferPopupView::Dismiss(bool instant) {
    // Cleared before the base starts to dismiss, so that a click on the close button during the
    // dismissal reaches no handler. An owner has to subscribe again before the popup is next
    // shown.
    CloseButtonClicked.Clear();
    PopupView::Dismiss(instant);
}

}  // namespace karvex::store::view
