/*
 * Looks up the picture and scale for whatever a store card displays and applies them to an Image
 * widget. The tables come from an asset and are searched front to back, so the first matching
 * entry wins and list order matters. The For... methods return a copy of the entry, or a default
 * one when nothing matches, and most InitImage overloads hand the result to Show. Weapons, gears,
 * boosts and mods bring their own textures instead of taking them from the tables.
 */
#include "game/store/packstore/item_to_image_map.h"

#include "base/fields.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/image.h"
#include "game/app/app.h"
#include "game/gear/gear_data.h"
#include "game/gear/temporary_boost_data.h"
#include "game/mods/model/mod_assets.h"
#include "game/mods/model/mod_item.h"
#include "game/mods/model/mod_manager.h"
#include "game/store/items/store_item_pack_data.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::store {

KARVEX_ASSET(ItemToImageMap);

namespace {

/// A card's image may still carry a boost's colour, or be hidden, from what the card showed before: every picture
/// starts white and shown, and a scale of 0 is what hides a picture that was not found.
void Show(Image& image, const Ref<Texture>& texture, float scale) {
    // The texture is set even when it is null, so the picture of the previous card does not linger
    // on a reused image.
    image.SetTexture(texture);
    image.SetColor(Color::White);
    image.GetTransform().SetLocalScale({scale, scale, scale});
    // Visibility is restored here even for a missing picture; hiding that one is left to the
    // scale.
    image.GetSceneObject().SetActive(true);
}

}  // namespace

void ItemToImageMap::ImageData::Describe(Fields& fields) {
    fields("image", image);
    fields("scale", scale);
}

void ItemToImageMap::StoreItemBasedImage::Describe(Fields& fields) {
    fields("item", item);
    fields("fallbackId", fallbackId);
    fields("imageData", imageData);
}

void ItemToImageMap::GearBasedImage::Describe(Fields& fields) {
    fields("item", item);
    fields("scale", scale);
}

void ItemToImageMap::CurrencyBasedImage::Describe(Fields& fields) {
    fields("currency", currency);
    fields("imageData", imageData);
}

void ItemToImageMap::Describe(Fields& fields) {
    // The base class describes its own fields first, then the four tables follow.
    Asset::Describe(fields);
    fields("storeItemToImageMap", storeItemToImageMap);
    fields("gearToImageMap", gearToImageMap);
    fields("currencyToImageMap", currencyToImageMap);
    fields("currencyIconToImageMap", currencyIconToImageMap);
}

// Searches in two passes, so a match on the pack itself beats a match on the name wherever the two
// stand in the table. If entry 0 carries the fallback name and entry 3 the pack, entry 3 is
// returned. Entries without an item are passed over at first but can still be found by name.
ItemToImageMap::StoreItemBasedImage ItemToImageMap::ForStoreItem(const StoreItemPackData& pack,
                                                                 std::string_view fallbackItemName) const {
    for (const StoreItemBasedImage& entry : storeItemToImageMap) {
        if (entry.item && entry.item->UniqueId() == pack.UniqueId()) return entry;
    }
    // No name is no fallback: the entries of the packages name none.
    if (fallbackItemName.empty()) return {};
    for (const StoreItemBasedImage& entry : storeItemToImageMap) {
        if (entry.fallbackId == fallbackItemName) return entry;
    }
    return {};
}

// Compares with the default SKU and accepts the text anywhere inside it, not just at the end.
// Entries without an item, product ID or code are skipped.
ItemToImageMap::StoreItemBasedImage ItemToImageMap::ForProductSuffix(std::string_view suffix) const {
    for (const StoreItemBasedImage& entry : storeItemToImageMap) {
        if (!entry.item || !entry.item->IapId()) continue;
        const std::string code = entry.item->IapId()->DefaultSku();
        if (!code.empty() && code.find(suffix) != std::string::npos) return entry;
    }
    return {};
}

bool ItemToImageMap::InitImage(const StoreItemPackData& pack, Image& image, std::string_view fallbackItemName) const {
    const StoreItemBasedImage entry = ForStoreItem(pack, fallbackItemName);
    // With no picture the image is left exactly as it was and the caller is told so, unlike the
    // overloads without a return value, which apply the empty entry as well.
    if (!entry.imageData.image) return false;
    Show(image, entry.imageData.image, entry.imageData.scale);
    return true;
}

bool ItemToImageMap::InitImageByFallbackId(std::string_view name, Image& image) const {
    for (const StoreItemBasedImage& entry : storeItemToImageMap) {
        // An entry with the right name but no picture does not end the search; a later one with
        // the same name may still supply it. An empty name matches nothing, since entries without
        // a fallback name would otherwise all fit.
        if (name.empty() || entry.fallbackId != name || !entry.imageData.image) continue;
        Show(image, entry.imageData.image, entry.imageData.scale);
        return true;
    }
    return false;
}

void ItemToImageMap::InitImage(std::string_view itemSuffix, Image& image) const {
    const StoreItemBasedImage entry = ForProductSuffix(itemSuffix);
    Show(image, entry.imageData.image, entry.imageData.scale);
}

void ItemToImageMap::InitIconImage(Currency currency, Image& image) const {
    // Icons have a table of their own, so one currency can have a small icon here and a different
    // picture in InitImage.
    const CurrencyBasedImage entry = ForCurrencyIcon(currency);
    Show(image, entry.imageData.image, entry.imageData.scale);
}

void ItemToImageMap::InitImage(Currency currency, Image& image) const {
    const CurrencyBasedImage entry = ForCurrency(currency);
    Show(image, entry.imageData.image, entry.imageData.scale);
}

ItemToImageMap::GearBasedImage ItemToImageMap::ForGear(gear::GearSlot slot) const {
    for (const GearBasedImage& entry : gearToImageMap) {
        if (entry.item == slot) return entry;
    }
    return {};
}

ItemToImageMap::CurrencyBasedImage ItemToImageMap::ForCurrency(Currency currency) const {
    for (const CurrencyBasedImage& entry : currencyToImageMap) {
        if (entry.currency == currency) return entry;
    }
    return {};
}

ItemToImageMap::CurrencyBasedImage ItemToImageMap::ForCurrencyIcon(Currency currency) const {
    for (const CurrencyBasedImage& entry : currencyIconToImageMap) {
        if (entry.currency == currency) return entry;
    }
    return {};
}

void ItemToImageMap::InitImage(const weapons::WeaponData& weapon, Image& image) const {
    const Ref<Texture> flat = weapon.StandardizedThumbnail();
    // The standardized thumbnail is preferred and the ordinary one stands in when it is null.
    // Weapons have no table entry, hence the fixed scale of 1.
    Show(image, flat ? flat : weapon.Thumbnail(), 1);
}

void ItemToImageMap::InitImage(const gear::GearData& gear, Image& image) const {
    // The table gives just the scale for the gear's slot; the picture comes from the gear. A slot
    // without an entry gets the default entry's scale.
    Show(image, gear.StoreIcon(), ForGear(gear.Slot()).scale);
}

void ItemToImageMap::InitImage(const gear::TemporaryBoostData& boost, Image& image) const {
    // Boosts do not go through Show: the texture is tinted with the boost's own colour, and the
    // image keeps the scale and visibility it had. That tint is why Show sets white again for the
    // next picture.
    image.SetTexture(boost.GetTexture());
    image.SetColor(boost.Color());
}

void ItemToImageMap::InitImage(const mods::ModItem& mod, const Ref<Image>& iconImage, const Ref<Image>& bgImage) const {
    const mods::ModBgTextures& textures = App::ModManager().ModAssets().ModBgTextures();
    textures.SetModUiIcon(iconImage, mod);
    // Icon and background are separate images, and the background alone tells a temporary mod from
    // an upgradable one.
    textures.SetModUiBg(bgImage, mod.IsTemporary() ? mods::AllModIconBgs::OwnedTemp : mods::AllModIconBgs::OwnedUpg);
}

}  // namespace karvex::store
