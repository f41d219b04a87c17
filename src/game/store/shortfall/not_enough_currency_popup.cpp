/*
 * Presents up to three purchase options when a currency runs short, and schedules the analytics
 * impression of each. `Show` sets the title and fills the panels, and a tap runs the action that
 * came with the panel's data, so the popup itself buys nothing. `Dismiss` drops those actions and
 * the close handlers, which lets the same popup be shown again. The impressions are not part of
 * `Show`: they need the separate scheduling calls, one for each slot.
 */
#include "game/store/shortfall/not_enough_currency_popup.h"

#include "base/errors.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "game/analytics/offer_impression.h"
#include "game/app/app.h"
#include "game/store/iap/iap_id.h"
#include "game/store/items/store_item_pack_data.h"

namespace karvex::store {
KARVEX_COMPONENT(OptionPanel);
KARVEX_COMPONENT(NotEnoughCurrencyPopup);

void OptionPanel::Describe(Fields& fields) {
    fields.Required("titleText", _titleText);
    fields.Required("amountText", _amountText);
    fields.Required("promotionSection", _promotionSection);
    fields.Required("promotionAmountText", _promotionAmountText);
    fields.Required("promotionPreviousAmountText", _promotionPreviousAmountText);
    fields.Required("currencyIcon", _currencyIcon);
    fields.Required("currencyImage", _currencyImage);
    fields.Required("priceText", _priceText);
    // Content binds the button by this text, so it has to change together with the name used
    // there.
    fields.Method("OnBuyClicked", &OptionPanel::OnBuyClicked);
}

Ref<RectTransform> OptionPanel::GetBoundingRect() const {
    return GetComponentInParent<RectTransform>(true);
}

void OptionPanel::SetAndShow(const std::optional<Info>& info) {
    if (!info) {
        // The panel is only hidden: its earlier texts and action stay until the next filled
        // showing or `Dismiss`.
        GetSceneObject().SetActive(false);
        return;
    }
    GetTransform().SetLocalScale(Vector3::One * info->Scale);
    _clicked = info->ClickedAction;
    _titleText->SetText(info->Title);
    _priceText->SetText(info->Price);
    _currencyIcon->SetSprite(info->CurrencyIcon);
    _currencyImage->SetSprite(info->CurrencyTexture);

    // Any difference counts as a promotion. With 200 against a previous 100 the promotion section
    // shows both numbers, while 100 against 100 shows the plain amount alone.
    const bool isPromoted = info->Amount != info->PreviousAmount;
    (isPromoted ? _promotionAmountText : _amountText)->SetText(core::FormattedString(info->Amount));
    // Written in either case, which does no harm: without a promotion the section is hidden by the
    // next step.
    _promotionPreviousAmountText->SetText(core::FormattedString(info->PreviousAmount));
    _promotionSection->SetActive(isPromoted);
    _amountText->GetSceneObject().SetActive(!isPromoted);
    // Activated last, so the panel appears with its new contents rather than those of an earlier
    // showing.
    GetSceneObject().SetActive(true);
}

void OptionPanel::Dismiss() {
    GetSceneObject().SetActive(false);
    // With no action left, a tap that still arrives is ignored by `OnBuyClicked`.
    _clicked = nullptr;
}

void OptionPanel::OnBuyClicked() {
    // A copy, since the purchase may dismiss the popup, which forgets the action.
    const std::function<void()> clicked = _clicked;
    if (!clicked) return;
    // The action may also destroy the panel. This reference is tested afterwards, because saving
    // the impression needs the panel's scene object.
    const Ref<OptionPanel> self = this;
    clicked();
    if (self) analytics::SaveOfferImpressionOnGlobalCache::FindDataAndSaveToGlobalCache(GetSceneObject());
}

void NotEnoughCurrencyPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("titleText", _titleText);
    fields.Required("leftPanel", _leftPanel);
    fields.Required("centerPanel", _centerPanel);
    fields.Required("rightPanel", _rightPanel);
    fields.Method("OnCloseClicked", &NotEnoughCurrencyPopup::OnCloseClicked);
}

// The center panel comes first in the parameters, before left and right. All three have the same
// type, so a caller that passes them in screen order fills the wrong slots without an error.
void NotEnoughCurrencyPopup::Show(const ShowNotEnoughCurrencyInfo& info, const PanelInfo& centerPanelInfo,
                                  const PanelInfo& leftPanelInfo, const PanelInfo& rightPanelInfo) {
    // The title first: a currency without a shortfall popup is refused before anything shows.
    const std::string title = GetTitleLocalization(info.Currency);
    PopupView::Show();
    _titleText->SetText(title);
    _leftPanel->SetAndShow(leftPanelInfo);
    _centerPanel->SetAndShow(centerPanelInfo);
    _rightPanel->SetAndShow(rightPanelInfo);
    // The controller schedules each shown panel's impression, at the positions 1 to 3.
}

std::string NotEnoughCurrencyPopup::GetTitleLocalization(Currency currency) {
    switch (currency) {
        case Currency::Soft: return localization::Localization::Get("NotEnoughSoftCurrencyPopup");
        case Currency::Hard: return localization::Localization::Get("NotEnoughHardCurrencyPopup");
        case Currency::PVP: return localization::Localization::Get("NotEnoughPvPCurrencyPopup");
        default: throw ArgumentError("currency");
    }
}

// The panels go inactive at once whatever `instant` says, as the flag reaches only the base popup.
void NotEnoughCurrencyPopup::Dismiss(bool instant) {
    // Every way out drops the close handlers, so that each showing starts with none but its own.
    for (const Ref<OptionPanel>& panel : {_leftPanel, _centerPanel, _rightPanel}) panel->Dismiss();
    CloseButtonClicked.Clear();
    PopupView::Dismiss(instant);
}

const core::TagLogger& NotEnoughCurrencyPopup::Logger() {
    // Created on the first call and shared by all popups from then on.
    static const core::TagLogger logger{"NotEnoughCurrency"};
    return logger;
}

// Our buttons name their handlers in content, so the template binds the close button here and the popup keeps no field
// to subscribe through.
void NotEnoughCurrencyPopup::OnCloseClicked() {
    // A second tap while it fades out is not a second closing.
    if (IsShowing()) CloseButtonClicked();
}

void NotEnoughCurrencyPopup::SchedulleLeftOffer(const StoreItemPackData& buyable, const OptionPanel::Info& panelInfo,
                                                const std::string& trigged) {
    // The last argument is the offer position sent to analytics. It counts the slots from left to
    // right, unlike the parameter order of `Show`.
    if (_leftPanel) SchedulleOffer(buyable, *_leftPanel, panelInfo, trigged, 1);
}

void NotEnoughCurrencyPopup::SchedulleCenterOffer(const StoreItemPackData& buyable, const OptionPanel::Info& panelInfo,
                                                  const std::string& trigged) {
    if (_centerPanel) SchedulleOffer(buyable, *_centerPanel, panelInfo, trigged, 2);
}

void NotEnoughCurrencyPopup::SchedulleRightOffer(const StoreItemPackData& buyable, const OptionPanel::Info& panelInfo,
                                                 const std::string& trigged) {
    if (_rightPanel) SchedulleOffer(buyable, *_rightPanel, panelInfo, trigged, 3);
}

void NotEnoughCurrencyPopup::SchedulleOffer(const StoreItemPackData& buyable, OptionPanel& panel,
                                            const OptionPanel::Info& panelInfo, const std::string& trigged,
                                            int position) {
    std::string offerName;
    // The name follows what the pack contains, not the currency that ran short, and the first
    // match wins: a pack with both diamonds and coins is reported as "Out of Diamonds".
    if (buyable.TotalHardCurrency() > 0) {
        offerName = "Out of Diamonds";
    } else if (buyable.TotalPvpCurrency() > 0) {
        offerName = "Out of Tokens";
    } else if (buyable.TotalSoftCurrency() > 0) {
        offerName = "Out of Coins";
    } else {
        // Only logged: the impression is still scheduled, with an empty offer name.
        Logger().LogDebug("[!!] Offer name empty... CHeckin....");
    }
    // An amount of 150 against a previous 100 gives 1.5, and equal amounts give 1. The casts keep
    // the fraction that integer division would drop, and a previous amount of 0 yields 0 instead
    // of a division by zero.
    const double multiplier = panelInfo.PreviousAmount > 0 ? static_cast<double>(panelInfo.Amount) /
                                                                 static_cast<double>(panelInfo.PreviousAmount)
                                                           : 0.0;
    // A pack without an IAP id still gets its impression, with an empty product id and a tier of
    // 0.
    const IapId* id = buyable.IapId();
    const std::string productId = id ? id->ProductId() : std::string();
    // This one text is the source of both the local price and the local currency code below.
    const std::string sku = id ? (*id)[1] : std::string();
    const double tier = id ? static_cast<double>(id->ExpectedPriceTier()) : 0.0;
    // The builder may run after this method has returned, when `buyable` and `panelInfo` could be
    // gone. That is why their values are worked out above and captured by copy. The screen name,
    // in contrast, is read when the builder runs.
    analytics::OfferImpressionTarget::ScheduleOfferImpressionOnce(
        &panel, [=](analytics::OfferImpressionBuilder& builder) {
            using analytics::OfferImpressionData;
            return builder.SetLocation(App::CurrentScreenName())
                .SetRevenueType(analytics::RevenueType::Iap)
                .SetSource(analytics::OfferImpressionData::ImpressionSource::OutOfCurrency)
                .SetOfferName(offerName)
                .SetOfferId("")
                .SetSaleMultiplier(multiplier)
                .SetPriceDiscount(0)
                .SetTrigger(OfferImpressionData::ExtractTrigger(trigged))
                .SetPrice(tier)
                .SetPriceLocal(OfferImpressionData::ExtractNumberFromLocalPrice(sku))
                .SetCurrencyCodeLocal(OfferImpressionData::ExtractCurrencyFromLocal(sku))
                .SetProductId(productId)
                .SetOfferPosition(position)
                .SetImpressionKind(analytics::ImpressionKind::Popup)
                .Build();
        });
}

}  // namespace karvex::store
