#pragma once

#include <vector>

#include "engine/scene/component.h"
#include "game/offers/special/offer_item.h"

namespace karvex {
class Image;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::offers {

/// One item card of an offer: the item's name, its amount and its icon.
class OfferItemCard : public Component {
public:
    void Describe(Fields& fields) override;
    void Populate(const OfferItem& item);

private:
    Ref<Label> _title;
    Ref<Label> _amount;
    Ref<Image> _icon;
};

/// Lays out one card per item of an offer, with plus signs between them, and sizes the offer to fit them.
class InnerCardSpawner : public Component {
public:
    void Describe(Fields& fields) override;

    void SpawnOfferItems(const std::vector<OfferItem>& items);
    /// The cards and plus signs side by side.
    float CalculateCardItemsWidth() const;
    /// The items' width and the padding on both sides.
    int TotalWidth() const;
    const std::vector<Ref<SceneObject>>& SpawnedCards() const { return _spawnedCards; }

private:
    void OnDestroy() override;
    void Clear();

    int _minWidth = 0;
    int _padding = 0;
    Ref<OfferItemCard> _currencyCardTemplate;
    Ref<OfferItemCard> _weaponCardTemplate;
    Ref<RectTransform> _plusSignTemplate;
    Ref<Transform> _offerItemsContainer;
    Ref<RectTransform> _targetResizableWidget;
    std::vector<OfferItem> _offerItems;
    std::vector<Ref<SceneObject>> _spawnedCards;
};

}  // namespace karvex::offers
