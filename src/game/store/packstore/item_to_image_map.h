#pragma once

#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/render/texture.h"
#include "game/gear/gear_types.h"
#include "game/store/currency.h"

namespace karvex {
class Image;
}

namespace karvex::gear {
class GearData;
class TemporaryBoostData;
}  // namespace karvex::gear

namespace karvex::mods {
class ModItem;
}

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::store {

class StoreItemPackData;

/// Which picture the store's cards show for a pack, a gear slot or a currency. Each look-up takes the first entry of
/// its table that matches, and the empty entry (no item, no texture, scale 0) when none does. A card without a pack of
/// the profile is found by its name's `fallbackId`.
class ItemToImageMap final : public Asset {
public:
    struct ImageData {
        Ref<Texture> image;
        float scale = 0;

        void Describe(Fields& fields);
    };
    struct StoreItemBasedImage {
        Ref<StoreItemPackData> item;
        std::string fallbackId;
        ImageData imageData;

        void Describe(Fields& fields);
    };
    struct GearBasedImage {
        gear::GearSlot item = gear::GearSlot::HeadTop;
        float scale = 0;

        void Describe(Fields& fields);
    };
    struct CurrencyBasedImage {
        Currency currency = Currency::Iap;
        ImageData imageData;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// The pack's own entry by its unique id, else the one whose `fallbackId` is `fallbackItemName` when that is not
    /// empty.
    StoreItemBasedImage ForStoreItem(const StoreItemPackData& pack, std::string_view fallbackItemName) const;
    /// The first entry whose pack's default product code contains `suffix`; an entry without a pack, a product id or
    /// a default code matches none.
    StoreItemBasedImage ForProductSuffix(std::string_view suffix) const;
    GearBasedImage ForGear(gear::GearSlot slot) const;
    CurrencyBasedImage ForCurrency(Currency currency) const;
    /// The currency's small icon, from `currencyIconToImageMap`.
    CurrencyBasedImage ForCurrencyIcon(Currency currency) const;

    /// The picture of the pack's entry, at its scale; false, leaving the image as it is, when the
    /// pack has no entry with a picture. The map does not then fall back on the currency table's thumbnail of that
    /// name itself: the card does, with the picture of the pack's currency or of its kind, since a name such as
    /// "Gems0" is no currency and would only draw the table's default.
    bool InitImage(const StoreItemPackData& pack, Image& image, std::string_view fallbackItemName) const;
    /// The picture of the entry whose `fallbackId` is `name`, for a card that sells no pack of the profile; false,
    /// leaving the image as it is, when none has a picture.
    bool InitImageByFallbackId(std::string_view name, Image& image) const;
    /// The picture of the first entry whose pack's default product code contains `itemSuffix`, at its scale; no
    /// picture at scale 0 when none does.
    void InitImage(std::string_view itemSuffix, Image& image) const;
    /// The currency's picture, at its scale; no picture at scale 0 when it has none.
    void InitImage(Currency currency, Image& image) const;
    /// The currency's small icon, at its scale; no picture at scale 0 when it has none.
    void InitIconImage(Currency currency, Image& image) const;
    /// The weapon's flat picture, or its perspective one while it has none.
    void InitImage(const weapons::WeaponData& weapon, Image& image) const;
    /// The gear's store picture, at the scale of its slot's entry: 0, which hides it, for a slot without one.
    void InitImage(const gear::GearData& gear, Image& image) const;
    /// The boost's picture in its colour; the image keeps its scale.
    void InitImage(const gear::TemporaryBoostData& boost, Image& image) const;
    /// The mod's icon, and behind it the background of an owned temporary or upgradable mod.
    void InitImage(const mods::ModItem& mod, const Ref<Image>& iconImage, const Ref<Image>& bgImage) const;

    std::vector<StoreItemBasedImage> storeItemToImageMap;
    std::vector<GearBasedImage> gearToImageMap;
    std::vector<CurrencyBasedImage> currencyToImageMap;
    std::vector<CurrencyBasedImage> currencyIconToImageMap;
};

}  // namespace karvex::store
