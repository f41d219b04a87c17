/*
 * Fills the vault's card from its item and keeps its fill bar moving. SetData pushes tier, fill,
 * reward and price into the labels, then UpdateView picks colours and visible areas from the
 * isActive and isFull callbacks. The percentage label changes at once, while the bar trails
 * behind: SetFillAmount only stores a target that OnUpdate approaches frame by frame.
 */
#include "game/store/packstore/views/dezives_vault_card_view.h"

#include <algorithm>
#include <cmath>

#include "base/fields.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/ui/text/widget_utils.h"
#include "game/app/app.h"
#include "game/offers/vault/dezives_vault_interactor.h"
#include "game/store/multipliers.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/price_formatter.h"
#include "game/store/packstore/views/panel_views.h"

namespace karvex::store {

KARVEX_COMPONENT(DezivesVaultCardView);

// The widgets that the methods below dereference are all registered as Required; a plain entry
// such as cardTitle or weaponArea is not touched by them, so using one needs a null check or
// Required here.
void DezivesVaultCardView::Describe(Fields& fields) {
    CardView::Describe(fields);
    fields("cardTitle", _cardTitle);
    fields.Required("levelText", _levelText);
    fields("weaponArea", _weaponArea);
    fields.Required("weaponAmount", _weaponAmount);
    fields.Required("goldArea", _goldArea);
    fields.Required("gemsArea", _gemsArea);
    fields.Required("tokenArea", _tokenArea);
    fields.Required("goldAmount", _goldAmount);
    fields.Required("gemsAmount", _gemsAmount);
    fields.Required("tokenAmount", _tokenAmount);
    fields.Required("fillAmount", _fillAmount);
    fields.Required("fillPercentage", _fillPercentage);
    fields.Required("timeFieldAnchoringAid", _timeFieldAnchoringAid);
    fields.Required("timedArea", _timedArea);
    fields.Required("priceArea", _priceArea);
    fields.Required("price", _price);
    fields.Required("notBuyableVaultArea", _notBuyableVaultArea);
    fields.Required("background", _background);
    fields.Required("notificationDot", _notificationDot);
    fields.Required("border", _border);
    fields.Required("borderFull", _borderFull);
    fields.Required("flares", _flares);
    fields.Required("flaresFull", _flaresFull);
    fields("emptyColor", _emptyColor);
    fields("halfColor", _halfColor);
    fields("fullColor", _fullColor);
    fields("fillSpeed", _fillSpeed);
    fields("itemImageMap", _itemImageMap);
    fields("timeCounterWidget", _timeCounterWidget);
}

// UpdateView runs last and reads the callbacks, so set them before this call or call UpdateView
// again afterwards. Without an item the card keeps whatever it showed before.
void DezivesVaultCardView::SetData() {
    const offers::DezivesVaultItem* item = _info.VaultItem.Get();
    if (!item) {
        Log::Error("Error setting data on SpecialOfferCard: data.item does not exist.");
        return;
    }
    SetTitle(*item);
    SetFillAmount(*item);
    SetWeapon(item->Reward());
    SetCurrencies(item->Reward());
    SetPrice(item->VaultBuyable());
    UpdateView();
}

void DezivesVaultCardView::SetTitle(const offers::DezivesVaultItem& item) {
    // Tiers count from zero in the data and from one on the card: tier 0 reads as 1.
    _levelText->SetText(localization::Localization::Format(formatLevel, item.Tier() + 1));
}

void DezivesVaultCardView::SetFillAmount(const offers::DezivesVaultItem& item) {
    const float fill = item.CurrentFillPointsNormalized();
    // The cast truncates, so a fill of 0.996 reads 99% and the label doesn't claim 100% early.
    _fillPercentage->SetText(fmt::format(fmt::runtime(formatFillingAmount), static_cast<int>(fill * 100)));
    _fillPoints = fill;
}

void DezivesVaultCardView::SetWeapon(const offers::DezivesVaultRewardData& reward) {
    _weaponAmount->SetText(fmt::format(fmt::runtime(formatWeaponAmount), reward.WeaponAmount()));
}

void DezivesVaultCardView::SetCurrencies(const offers::DezivesVaultRewardData& reward) {
    // Zero still shows a currency's area; only a negative amount hides it. The labels below are
    // written either way.
    _goldArea->SetActive(reward.SoftCurrency() >= 0);
    _gemsArea->SetActive(reward.HardCurrency() >= 0);
    _tokenArea->SetActive(reward.PvpCurrency() >= 0);
    _goldAmount->SetText(core::FormattedString(reward.SoftCurrency()));
    // Only the displayed gems pass through the multiplier; the visibility test above uses the raw
    // amount.
    _gemsAmount->SetText(core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(reward.HardCurrency())));
    _tokenAmount->SetText(core::FormattedString(reward.PvpCurrency()));
}

void DezivesVaultCardView::SetPrice(const IBuyable& item) {
    _price->SetText(PriceFormatter::GetPriceLabel(item, 1));
}

void DezivesVaultCardView::UpdateView() {
    // An unset isActive counts as available, and an unset isFull as not full.
    const bool available = isActive ? isActive() : true;
    const bool full = isFull && isFull();
    // Unavailable wins over full for the colour alone; the border, flares and dot below follow
    // fullness regardless.
    _background->SetColor(!available ? _emptyColor : full ? _fullColor : _halfColor);
    _border->SetActive(!full);
    _flares->SetActive(!full);
    _borderFull->SetActive(full);
    _flaresFull->SetActive(full);
    _timedArea->SetActive(full);
    _notificationDot->SetActive(full);
    _notBuyableVaultArea->SetActive(isActive && !isActive());
    _priceArea->SetActive(available);
}

void DezivesVaultCardView::OnUpdate() {
    const float current = _fillAmount->Value();
    if (std::abs(current - _fillPoints) > 0.001F) {
        // Each frame closes a share of the remaining gap: at speed 5 and 0.02 s that is a tenth,
        // so from 0 towards 0.8 the bar goes to 0.08, then 0.152. The clamp makes a long frame
        // land on the target instead of overshooting.
        _fillAmount->SetValue(current +
                              (_fillPoints - current) * std::clamp(Time::DeltaTime() * _fillSpeed, 0.0F, 1.0F));
    }
}

}  // namespace karvex::store
