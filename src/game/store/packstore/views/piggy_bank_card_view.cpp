/*
 * Fills the piggy bank's store card from the bank's current amount and the item in the card's
 * info. SetData writes the title, amount and price, then UpdateView picks the empty, filling or
 * full look through the callbacks. UpdateView also reads the amount that SetData stored, so the
 * data has to be set first. The countdown is separate, made on demand by CreateTimer.
 */
#include "game/store/packstore/views/piggy_bank_card_view.h"

#include "base/fields.h"
#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/offers/piggybank/new_piggy_bank_interactor.h"
#include "game/offers/piggybank/new_piggy_bank_store_item_data.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/packstore/store_item_pack_buyable.h"
#include "game/store/packstore/views/panel_views.h"

namespace karvex::store {

KARVEX_COMPONENT(PiggyBankCardView);

namespace {

// Parts registered as optional may be missing, and are then skipped.
void Show(const Ref<SceneObject>& object, bool shown) {
    if (object) object->SetActive(shown);
}

}  // namespace

void PiggyBankCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields.Required("productAmount", _productAmount);
    fields("piggyBankToolTip", _piggyBankToolTip);
    fields.Required("productValue", _productValue);
    fields("priceArea", _priceArea);
    fields("emptyPiggyBankArea", _emptyPiggyBankArea);
    fields.Required("timeFieldAnchoringAid", _timeFieldAnchoringAid);
    fields("timeCounterWidgetView", _timeCounterWidgetView);
    fields("changeColors", _changeColors);
    fields.Required("background", _background);
    fields("backgroundFull", _backgroundFull);
    fields("top", _top);
    fields("topFull", _topFull);
    fields("border", _border);
    fields("borderFull", _borderFull);
    fields("flaresFull", _flaresFull);
    fields("emptyColor", _emptyColor);
    fields("halfColor", _halfColor);
    fields.Required("timeCounterWidget", _timeCounterWidget);
}

void PiggyBankCardView::SetData() {
    const StoreItemPackBuyable* item = _info.Item.get();
    // The cast gives null for a pack of another kind, so that case takes the same error path as a
    // missing item and the card keeps its earlier texts.
    const auto* data = item && item->PremadePack
                           ? dynamic_cast<const offers::NewPiggyBankStoreItemData*>(item->PremadePack.Get())
                           : nullptr;
    if (!data || !App::IsValid()) {
        Log::Error("Error setting data on PiggyBankCard: data.item does not exist.");
        return;
    }
    const offers::NewPiggyBankInteractor& bank = App::NewPiggyBankInteractor();
    // Kept in displayed units, after the multiplier; UpdateView uses it to decide on the tooltip.
    _rewardAmount = App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{bank.CurrentAmount()});
    SetTitle(GetItemTitle());
    _productAmount->SetText(GetRewardLabel(_rewardAmount));
    // The price of one bank, which is what breaking it buys; a product sold by quantities would otherwise show the
    // price of another quantity.
    _productValue->SetText(PriceFormatter::GetPriceLabel(*data, 1));
    if (_changeColors) UpdateView();
    // Has to follow UpdateView, which shows the price area for any active bank. The last word
    // belongs to CanBreak: an active bank that cannot be broken yet ends up without a price.
    Show(_priceArea, bank.CanBreak());
    if (_timeCounterWidgetView) _timeCounterWidgetView->GetSceneObject().SetActive(bank.CanBreak());
}

std::string PiggyBankCardView::GetItemTitle() {
    using localization::Localization;
    return ToUpper(Localization::Get(std::string(piggyBankTextKey)), Localization::CurrentCulture());
}

std::string PiggyBankCardView::GetRewardLabel(std::int64_t quantity) {
    // The whole amount, grouped by the text's own pattern: never shortened, as the big-number text is past a million.
    return localization::Localization::Format(std::string(hardValueFormatTextKey), quantity);
}

void PiggyBankCardView::UpdateView() {
    // Without callbacks the card counts as active and not full, which gives the filling look.
    const bool available = isActive ? isActive() : true;
    const bool full = isFull && isFull();
    if (_background && !available) _background->SetColor(_emptyColor);
    // A full bank gets no tint here, since its plain background is hidden just below in favour of
    // the full one.
    if (_background && available && !full) _background->SetColor(_halfColor);
    _background->GetSceneObject().SetActive(!full);
    Show(_top, !full);
    Show(_border, !full);
    Show(_backgroundFull, full);
    Show(_topFull, full);
    Show(_borderFull, full);
    Show(_flaresFull, full);
    Show(_piggyBankToolTip, _rewardAmount > 0);
    Show(_emptyPiggyBankArea, isActive && !isActive());
    Show(_priceArea, available);
}

Ref<TimedElementView> PiggyBankCardView::CreateTimer() {
    if (!_timeCounter) {
        _timeCounter = Instantiate(_timeCounterWidget, Ref(&_timeFieldAnchoringAid->GetTransform()));
        // Sized once, against the same rectangle it is placed under; later calls return the kept
        // timer untouched.
        _timeCounter->Init(_timeFieldAnchoringAid);
    }
    return _timeCounter;
}

}  // namespace karvex::store
