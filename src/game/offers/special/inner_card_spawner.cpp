/*
 * Builds an offer's row of cards from templates and sizes a surrounding widget to the row.
 * SpawnOfferItems clears the previous row, keeps a copy of the items, then instantiates a template
 * for each item and has the new card fill itself through Populate. The width is computed from the
 * kept items and the templates, not from the spawned objects, so the copy has to be stored before
 * TotalWidth is called.
 */
#include "game/offers/special/inner_card_spawner.h"

#include <algorithm>

#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/big_numbers.h"
#include "game/store/items/currency_item_data.h"
#include "game/store/multipliers.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {

KARVEX_COMPONENT(OfferItemCard);
KARVEX_COMPONENT(InnerCardSpawner);

bool OfferItem::IsWeapon() const {
    // The kind comes from a dynamic cast, so a type derived from WeaponData counts as a weapon
    // too.
    return GetItemData<weapons::WeaponData>() != nullptr;
}

bool OfferItem::IsCurrency() const {
    return GetItemData<store::CurrencyItemData>() != nullptr;
}

void OfferItemCard::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("_title", _title);
    fields("_amount", _amount);
    fields("_icon", _icon);
}

void OfferItemCard::Populate(const OfferItem& item) {
    if (const Ref<weapons::WeaponData> weapon = item.GetItemData<weapons::WeaponData>()) {
        if (_title) _title->SetText(weapon->Title());
        // The card shows no quantity for a weapon, so the label is blanked.
        if (_amount) _amount->SetText({});
        if (_icon) {
            if (const Ref<Texture> thumbnail = weapon->Thumbnail()) _icon->SetTexture(thumbnail);
        }
        return;
    }
    const Ref<store::CurrencyItemData> currency = item.GetItemData<store::CurrencyItemData>();
    const bool isHard = currency && currency->Type() == store::Currency::Hard;
    // Only hard currency is converted for display; other amounts, including those of an item that
    // is no currency, appear as they stand.
    const std::int64_t shown = isHard ? store::UiHardCurrencyMultiplier::GetDisplayValue(item.Quantity) : item.Quantity;
    if (_title) _title->SetText(currency ? currency->Title() : std::string());
    if (_amount) _amount->SetText(core::FormattedString(shown));
}

void InnerCardSpawner::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("minWidth", _minWidth);
    fields("padding", _padding);
    fields("currencyCardTemplate", _currencyCardTemplate);
    fields("weaponCardTemplate", _weaponCardTemplate);
    fields("plusSignTemplate", _plusSignTemplate);
    fields("offerItemsContainer", _offerItemsContainer);
    fields("targetResizableWidget", _targetResizableWidget);
}

void InnerCardSpawner::SpawnOfferItems(const std::vector<OfferItem>& items) {
    Clear();
    _offerItems = items;
    const Ref<Transform> parent = _offerItemsContainer ? _offerItemsContainer : Ref<Transform>(&GetTransform());
    for (std::size_t index = 0; index < items.size(); ++index) {
        // Signs go before every item but the first: three items get two signs.
        if (index > 0 && _plusSignTemplate) {
            _spawnedCards.emplace_back(&Instantiate(_plusSignTemplate, parent)->GetSceneObject());
            _spawnedCards.back()->SetActive(true);
        }
        // Whatever is not a weapon takes the currency template, and CalculateCardItemsWidth must
        // make the same choice for the width to match the row.
        const Ref<OfferItemCard>& cardTemplate = items[index].IsWeapon() ? _weaponCardTemplate : _currencyCardTemplate;
        if (!cardTemplate) continue;
        const Ref<OfferItemCard> card = Instantiate(cardTemplate, parent);
        card->GetSceneObject().SetActive(true);
        card->Populate(items[index]);
        _spawnedCards.emplace_back(&card->GetSceneObject());
    }
    if (_targetResizableWidget) _targetResizableWidget->SetWidth(static_cast<float>(std::max(_minWidth, TotalWidth())));
}

float InnerCardSpawner::CalculateCardItemsWidth() const {
    const auto widthOf = [](const auto& reference) {
        // A template left unset adds no width, just as the spawn loop makes no card for it.
        return reference ? reference->GetSceneObject().template GetComponent<RectTransform>()->Width() : 0.0F;
    };
    float width = 0;
    for (std::size_t index = 0; index < _offerItems.size(); ++index) {
        if (index > 0 && _plusSignTemplate) width += _plusSignTemplate->Width();
        width += widthOf(_offerItems[index].IsWeapon() ? _weaponCardTemplate : _currencyCardTemplate);
    }
    return width;
}

int InnerCardSpawner::TotalWidth() const {
    // The fraction is dropped before the padding is added: an items' width of 250.7 with a padding
    // of 16 gives 250 + 32 = 282.
    return static_cast<int>(CalculateCardItemsWidth()) + 2 * _padding;
}

void InnerCardSpawner::OnDestroy() {
    Clear();
}

void InnerCardSpawner::Clear() {
    for (const Ref<SceneObject>& card : _spawnedCards) {
        if (card) Destroy(*card);
    }
    // Emptying the list keeps a second call from destroying the same cards again.
    _spawnedCards.clear();
}

}  // namespace karvex::offers
