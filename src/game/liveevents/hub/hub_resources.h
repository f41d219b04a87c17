#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/content/asset.h"
#include "engine/widgets/sprite.h"
#include "game/gear/gear_types.h"

namespace karvex {
class SceneObject;
class Texture;
}  // namespace karvex

namespace karvex::bundles {
class Bundles;
class CompositeBundleDownloader;
class IBundle;
}  // namespace karvex::bundles

namespace karvex::liveevents {

/// The events hub's icons, picked by name.
class BulletSpriteSelector : public Asset {
public:
    void Describe(Fields& fields) override;

    /// The first whose name equals it ignoring case, else the default.
    const Sprite& SelectSprite(std::string_view name) const;

    std::vector<Sprite> sprites;
    Sprite spriteDefault;
};

/// The templates and icons of the events hub, in the bundle "EventsHubUI".
class EventsHubResourceProvider : public Asset {
public:
    static constexpr std::string_view bundleName = "EventsHubUI";
    static constexpr std::string_view assetName = "EventsHubResourceProvider";

    void Describe(Fields& fields) override;

    /// Loads the asset anew; empty until the bundle is ready.
    static Ref<EventsHubResourceProvider> Get();
    /// Null when the manifest does not know the bundle.
    static bundles::IBundle* GetBundle(bundles::Bundles& bundles);
    /// Over the bundle, or over nothing when the manifest does not know it.
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloader(bundles::Bundles& bundles);

    const Ref<SceneObject>& GetEventsHubViewTemplate() const { return eventsHubView; }
    const Ref<SceneObject>& GetLiveEventViewTemplate() const { return liveEventView; }
    const Ref<SceneObject>& GetLiveEventMainScreenViewTemplate() const { return liveEventMainScreen; }
    const Ref<SceneObject>& GetLoadingAndErrorPopupTemplate() const { return loadingAndErrorPopup; }
    const Ref<SceneObject>& GetLoadingAndErrorPopupRevampedTemplate() const { return loadingAndErrorPopupRevamped; }
    const Ref<SceneObject>& GetEventInfoPopupTemplate() const { return eventInfoPopup; }
    const Ref<SceneObject>& GetEventBoostPopupTemplate() const { return eventBoostPopup; }
    const Ref<SceneObject>& GetEventRequiredWeaponTemplate() const { return eventRequiredWeaponPopup; }
    const Ref<SceneObject>& GetElitePassUnlockPopupTemplate() const { return elitePassUnlockPopup; }
    const Ref<BulletSpriteSelector>& GetBulletSpriteSelector() const { return bulletSpriteSelector; }

    Ref<SceneObject> eventsHubView;
    Ref<SceneObject> liveEventView;
    Ref<SceneObject> liveEventMainScreen;
    Ref<SceneObject> loadingAndErrorPopup;
    Ref<SceneObject> loadingAndErrorPopupRevamped;
    Ref<SceneObject> eventInfoPopup;
    Ref<SceneObject> eventBoostPopup;
    Ref<SceneObject> eventRequiredWeaponPopup;
    Ref<SceneObject> elitePassUnlockPopup;
    Ref<BulletSpriteSelector> bulletSpriteSelector;
};

/// One sprite for each gear slot of a special gear set, in the bundle "CrowGearEventHubThumbnail". The crow and the
/// winter providers are assets of the same shape in the same bundle, so their fields and look-ups are written once
/// here and each adds only its asset's name.
class GearThumbnailResourceProvider : public Asset {
public:
    static constexpr std::string_view bundleName = "CrowGearEventHubThumbnail";

    void Describe(Fields& fields) override;

    /// None for the face and the hair style; an empty sprite for a slot whose picture the asset leaves out.
    std::optional<Sprite> GetGear(gear::GearSlot slot) const;
    static bundles::IBundle* GetBundle();
    static std::shared_ptr<bundles::CompositeBundleDownloader> GetBundleDownloader(bundles::Bundles& bundles);

    /// The pictures of the bundle, by slot; empty for a slot without one.
    Ref<Texture> headTopSprite, eyesSprite, jawSprite, bodyArmorSprite, elbowpadsSprite, handsSprite, torsoSprite,
        beltSprite, kneepadsSprite, legsSprite, shoesSprite;
};

class CrowGearThumbnailResourceProvider : public GearThumbnailResourceProvider {
public:
    static constexpr std::string_view assetName = "CrowGearThumbnailResourceProvider";
    static Ref<CrowGearThumbnailResourceProvider> Get();
};

class WinterGearThumbnailResourceProvider : public GearThumbnailResourceProvider {
public:
    static constexpr std::string_view assetName = "WinterGearThumbnailResourceProvider";
    static Ref<WinterGearThumbnailResourceProvider> Get();
};

}  // namespace karvex::liveevents
