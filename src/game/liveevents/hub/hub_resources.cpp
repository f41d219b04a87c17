/*
 * Loads the events hub's templates, icons and gear pictures out of their bundles and supplies
 * downloaders for those bundles. Each Describe ties the members of an asset to named fields, and
 * the look-ups then read those members. A caller would normally obtain a downloader first and call
 * Get once the bundle is there, since Get starts no download itself. Nothing is cached here: each
 * Get goes back to LoadAsset, so the caller holds on to the Ref it received.
 */
#include "game/liveevents/hub/hub_resources.h"

#include "base/fields.h"
#include "base/strings.h"
#include "engine/render/texture.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"

namespace karvex::liveevents {

// Only the two concrete gear providers are listed; their common base is never loaded as an asset
// itself.
KARVEX_ASSET(BulletSpriteSelector);
KARVEX_ASSET(EventsHubResourceProvider);
KARVEX_ASSET(CrowGearThumbnailResourceProvider);
KARVEX_ASSET(WinterGearThumbnailResourceProvider);

namespace {

// A null bundle is left out of the set, so the caller still gets a downloader object, one with an
// empty set, and need not test the pointer for null.
std::shared_ptr<bundles::CompositeBundleDownloader> DownloaderOf(bundles::Bundles& bundles, bundles::IBundle* bundle) {
    bundles::BundleSet set;
    if (bundle) set.push_back(bundle);
    return std::make_shared<bundles::CompositeBundleDownloader>(bundles, std::move(set));
}

}  // namespace

void BulletSpriteSelector::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("sprites", sprites);
    fields("spriteDefault", spriteDefault);
}

// The order of the list matters when names differ only by case: with "Fire" before "FIRE", a
// request for "fire" gives the first. The result refers into this asset, so it must not be used
// after the asset is gone or `sprites` has been changed.
const Sprite& BulletSpriteSelector::SelectSprite(std::string_view name) const {
    for (const Sprite& sprite : sprites) {
        if (EqualsIgnoreCase(sprite.Name(), name)) return sprite;
    }
    return spriteDefault;
}

void EventsHubResourceProvider::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("eventsHubView", eventsHubView);
    fields("liveEventView", liveEventView);
    fields("liveEventMainScreen", liveEventMainScreen);
    fields("loadingAndErrorPopup", loadingAndErrorPopup);
    fields("loadingAndErrorPopupRevamped", loadingAndErrorPopupRevamped);
    fields("eventInfoPopup", eventInfoPopup);
    fields("eventBoostPopup", eventBoostPopup);
    fields("eventRequiredWeaponPopup", eventRequiredWeaponPopup);
    fields("elitePassUnlockPopup", elitePassUnlockPopup);
    fields("bulletSpriteSelector", bulletSpriteSelector);
}

Ref<EventsHubResourceProvider> EventsHubResourceProvider::Get() {
    bundles::Bundles& bundles = App::Bundles();
    // GetBundle may yield null for an unknown bundle, and that null is handed on to LoadAsset as
    // it is.
    return bundles.LoadAsset<EventsHubResourceProvider>(assetName, GetBundle(bundles));
}

bundles::IBundle* EventsHubResourceProvider::GetBundle(bundles::Bundles& bundles) {
    return bundles.GetBundle(bundleName);
}

std::shared_ptr<bundles::CompositeBundleDownloader> EventsHubResourceProvider::GetBundleDownloader(
    bundles::Bundles& bundles) {
    return DownloaderOf(bundles, GetBundle(bundles));
}

void GearThumbnailResourceProvider::Describe(Fields& fields) {
    Asset::Describe(fields);
    fields("headTopSprite", headTopSprite);
    fields("eyesSprite", eyesSprite);
    fields("jawSprite", jawSprite);
    fields("bodyArmorSprite", bodyArmorSprite);
    fields("elbowpadsSprite", elbowpadsSprite);
    fields("handsSprite", handsSprite);
    fields("torsoSprite", torsoSprite);
    fields("beltSprite", beltSprite);
    fields("kneepadsSprite", kneepadsSprite);
    fields("legsSprite", legsSprite);
    fields("shoesSprite", shoesSprite);
}

std::optional<Sprite> GearThumbnailResourceProvider::GetGear(gear::GearSlot slot) const {
    const auto sprite = [](const Ref<Texture>& texture) -> std::optional<Sprite> {
        // Both branches return a filled optional, so `has_value()` tells whether the slot is one
        // that the set covers, not whether it has a picture. For Eyes without a texture the caller
        // gets an empty Sprite, while a slot that falls to the default below gives nullopt.
        return texture ? std::optional<Sprite>(Sprite(texture)) : std::optional<Sprite>(Sprite());
    };
    switch (slot) {
        case gear::GearSlot::HeadTop: return sprite(headTopSprite);
        case gear::GearSlot::Eyes: return sprite(eyesSprite);
        case gear::GearSlot::Jaw: return sprite(jawSprite);
        case gear::GearSlot::BodyArmor: return sprite(bodyArmorSprite);
        case gear::GearSlot::Elbowpads: return sprite(elbowpadsSprite);
        case gear::GearSlot::Hands: return sprite(handsSprite);
        case gear::GearSlot::Torso: return sprite(torsoSprite);
        case gear::GearSlot::Belt: return sprite(beltSprite);
        case gear::GearSlot::Kneepads: return sprite(kneepadsSprite);
        case gear::GearSlot::Legs: return sprite(legsSprite);
        case gear::GearSlot::Shoes: return sprite(shoesSprite);
        default: return std::nullopt;
    }
}

bundles::IBundle* GearThumbnailResourceProvider::GetBundle() {
    return App::Bundles().GetBundle(bundleName);
}

std::shared_ptr<bundles::CompositeBundleDownloader> GearThumbnailResourceProvider::GetBundleDownloader(
    bundles::Bundles& bundles) {
    // Looks the bundle up in the `bundles` passed in, not through GetBundle(), which asks the
    // App's, so that the bundle and its downloader belong to the same Bundles.
    return DownloaderOf(bundles, bundles.GetBundle(bundleName));
}

Ref<CrowGearThumbnailResourceProvider> CrowGearThumbnailResourceProvider::Get() {
    // GetBundle is the base's, so the crow and winter assets come from one bundle and one download
    // serves both; only `assetName` tells them apart.
    return App::Bundles().LoadAsset<CrowGearThumbnailResourceProvider>(assetName, GetBundle());
}

Ref<WinterGearThumbnailResourceProvider> WinterGearThumbnailResourceProvider::Get() {
    return App::Bundles().LoadAsset<WinterGearThumbnailResourceProvider>(assetName, GetBundle());
}

}  // namespace karvex::liveevents
