#pragma once

#include <string>
#include <string_view>

#include "game/store/packstore/views/card_views.h"

namespace karvex {
class Image;
class Label;
}  // namespace karvex

namespace karvex::store {

class ItemToImageMap;

/// A daily deal of a mod box: what it holds, the box's picture from the store's image map and its price in gems. The
/// deal waits for the mods bundle under the card's own download bar.
class WonderPackDealCardView : public PricedCardView {
public:
    /// The template's title until the deal's own replaces it.
    static constexpr std::string_view defaultTitle = "PACK NAME";

    void Describe(Fields& fields) override;
    void SetData() override;
    /// The titles of the pack's items, joined by " + "; a mod box is named by its own title, as its items list only
    /// the rare rifle that it may give instead of its mods.
    static std::string GetItemTitle(const StoreItemPackData& pack);
    Ref<RectTransform> DownloadBarAnchoringAid() const override;
    Ref<SceneObject> DownloadBarTemplate() const override { return _bundleDownloadWidget; }

private:
    /// What the box holds.
    Ref<Label> _productValue;
    /// Beside a price in gems, when the template has one.
    Ref<Image> _currencyIcon;
    Ref<RectTransform> _downloadBarAnchoringAid;
    Ref<ItemToImageMap> _itemImageMap;
    Ref<SceneObject> _bundleDownloadWidget;
};

}  // namespace karvex::store
