#include "game/store/packstore/views/wonder_pack_deal_card_view.h"

#include "base/log.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/items/item_data.h"
#include "framework/localization/localization.h"
#include "game/mods/packs/store_mod_pack_data.h"
#include "game/store/packstore/item_to_image_map.h"
#include "game/store/packstore/store_item_pack_buyable.h"

namespace karvex::store {

KARVEX_COMPONENT(WonderPackDealCardView);

void WonderPackDealCardView::Describe(Fields& fields) {
    PricedCardView::Describe(fields);
    fields("productValue", _productValue);
    fields("currencyIcon", _currencyIcon);
    fields("downloadBarAnchoringAid", _downloadBarAnchoringAid);
    fields("itemImageMap", _itemImageMap);
    fields.Required("bundleDownloadWidget", _bundleDownloadWidget);
}

Ref<RectTransform> WonderPackDealCardView::DownloadBarAnchoringAid() const {
    return _downloadBarAnchoringAid ? _downloadBarAnchoringAid : PricedCardView::DownloadBarAnchoringAid();
}

std::string WonderPackDealCardView::GetItemTitle(const StoreItemPackData& pack) {
    // A mod box lists the mods it may draw, not what it gives: it goes by its own name. An item without a title would
    // leave a bare " + ", so it is passed over; a pack none of whose items has a title goes by its own.
    if (dynamic_cast<const mods::StoreModPackData*>(&pack)) return pack.Title();
    std::string title;
    for (const PackItem& entry : pack.Items()) {
        if (!entry.Item()) continue;
        const std::string name = entry.Item()->Title();
        if (name.empty()) continue;
        if (!title.empty()) title += " + ";
        title += name;
    }
    return title.empty() ? pack.Title() : title;
}

void WonderPackDealCardView::SetData() {
    const std::shared_ptr<StoreItemPackBuyable>& item = _info.Item;
    if (!item || !item->PremadePack) {
        Log::Error("Error setting data on PackCard: data.item does not exist.");
        return;
    }
    const StoreItemPackData& pack = *item->PremadePack;
    // Only the template's title is replaced: a card set up again keeps what it shows.
    if (_productDescription && _productDescription->Text() == defaultTitle)
        _productDescription->SetText(GetItemTitle(pack));
    // The template's value line has no text of its own: a mod box says there what it holds, and another pack, which
    // has nothing to add to its title, leaves the line hidden rather than empty.
    const auto* box = dynamic_cast<const mods::StoreModPackData*>(&pack);
    if (_productValue) {
        _productValue->GetSceneObject().SetActive(box != nullptr);
        if (box) _productValue->SetText(box->BoxDescription());
    }
    // A pack without items is priced as one of it.
    const int amount = pack.Items().empty() ? 1 : static_cast<int>(pack.Items().front().Amount());
    SetCardPrice(*item, amount, 0, 0, {}, _currencyIcon ? Ref<SceneObject>(&_currencyIcon->GetSceneObject()) : nullptr,
                 {}, std::nullopt, 1);
    if (_image && _itemImageMap) _itemImageMap->InitImage(pack, *_image, "");
}

}  // namespace karvex::store
