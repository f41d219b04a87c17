#pragma once

#include <optional>
#include <vector>

#include "game/analytics/offer_impression.h"
#include "game/offers/banners/startup_banners_popup.h"

namespace karvex {
class Camera;
class ClipPlayer;
class Image;
class Label;
class RenderTexture;
class Transform;
}  // namespace karvex

namespace karvex::challenges {
class TimeLimitedEventData;
}

namespace karvex::campaign {
class RegionData;
}

namespace karvex::store {
class BuyThanks;
class StoreItemPackData;
}  // namespace karvex::store

namespace karvex::weapons {
class WeaponData;
class WeaponDownloadStatus;
class WeaponStore;
}  // namespace karvex::weapons

namespace karvex::offers {

/// A banner that shows a weapon's model, which keeps turning while the game is paused.
class WeaponModelBanner : public StartupBanner {
public:
    void Describe(Fields& fields) override;

protected:
    /// Empty when the banner has nothing to show.
    virtual Ref<weapons::WeaponData> ChooseWeapon() const = 0;
    /// At once when its content is on the device, else once it has come.
    void ShowWeapon(weapons::WeaponData& weapon);
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnUpdate() override;
    void OnDestroy() override;
    /// While it is, the banner's camera films the model.
    virtual bool IsOnTop() const { return IsShowingOnTop(); }
    /// The menus' own weapon viewer, which would show through.
    static void SetRifleViewActive(bool active);
    static bool IsRifleViewActive();

    /// The slot and the camera stand on a stage of the banner's own in the world, out of sight of the scene's cameras,
    /// which leaves the popup when the banner is made: a widget shows a camera only through a texture that the camera
    /// renders into, and `_weaponPicture` shows that texture among the banner's widgets. The stage's clip player holds
    /// the model's "OneTimeOfferAnim".
    Ref<Transform> _weaponSlot;
    Ref<Camera> _weaponCamera;
    Ref<Image> _weaponPicture;
    Ref<weapons::WeaponDownloadStatus> _weaponDownloadStatus;
    /// Some banners have no title line (the event banner), so each use checks.
    Ref<Label> _weaponTitle;
    Ref<weapons::WeaponStore> _weaponStoreInstance;
    Ref<weapons::WeaponData> _weapon;
    /// A weapon still downloading.
    Ref<weapons::WeaponData> _pendingWeapon;
    /// The real time of the previous frame while the game is paused; below 0 while it runs.
    float _lastTime = -1;

private:
    SceneObject& Stage() const;
    Ref<ClipPlayer> Animation() const;
    void FitWeaponPicture();

    Ref<RenderTexture> _weaponTexture;
};

/// The day's currency pack at double its amount.
class CurrencyBanner : public StartupBanner {
public:
    struct OfferElement {
        Ref<store::StoreItemPackData> PackData;
        Ref<SceneObject> Thumbnail;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    StartupBannerType Type() const override { return StartupBannerType::Currency; }
    StartupBannerControl::Parameters Parameters() const override;
    void Show() override;
    void OnAccept() override;

    /// Half the number of the player's top city, within the offers.
    int Tier() const;
    Ref<store::StoreItemPackData> Pack() const;

private:
    void RaiseOfferImpression(const store::StoreItemPackData& pack);

    std::vector<OfferElement> _offers;
    Ref<Label> _packageTitle;
    Ref<Label> _originalAmount;
    Ref<Label> _offerAmount;
    Ref<store::BuyThanks> _buythanks;
    /// What the last showing reported, kept so that a purchase from it can be tied to it.
    std::optional<analytics::OfferImpressionData> _impressionData;
    bool _isBuying = false;
};

/// The weapon on sale at the best discount.
class WeaponBanner : public WeaponModelBanner {
public:
    void Describe(Fields& fields) override;

    StartupBannerType Type() const override { return StartupBannerType::Weapon; }
    StartupBannerControl::Parameters Parameters() const override;
    void Show() override;
    void OnAccept() override;
    void OnDecline() override;

protected:
    Ref<weapons::WeaponData> ChooseWeapon() const override;
    void OnDisable() override;
    /// The popup of the menus' stack that is up last is the banners' popup.
    bool IsOnTop() const override;

private:
    Ref<Label> _discountLabel;
    bool _rifleViewWasActive = false;
};

/// The city that the player has reached last.
class RegionBanner : public StartupBanner {
public:
    void Describe(Fields& fields) override;

    StartupBannerType Type() const override { return StartupBannerType::Region; }
    StartupBannerControl::Parameters Parameters() const override;
    void Show() override;
    void OnAccept() override;

private:
    Ref<Label> _regionNumberLabel;
    Ref<Label> _regionNameLabel;
    Ref<campaign::RegionData> _region;
};

/// The weapon that wins the current tournament.
class ZivazAruBanner : public WeaponModelBanner {
public:
    StartupBannerType Type() const override { return StartupBannerType::ZivazAru; }
    StartupBannerControl::Parameters Parameters() const override;
    void Show() override;
    void OnAccept() override;

protected:
    Ref<weapons::WeaponData> ChooseWeapon() const override;
    /// Leaves the menus' weapon viewer hidden, as showing the banner left it.
    void OnDisable() override;
};

/// The running time-limited event, with the prize weapon of its last stage, over the event's own picture.
class EventBanner : public WeaponModelBanner {
public:
    void Describe(Fields& fields) override;

    StartupBannerType Type() const override { return StartupBannerType::Event; }
    StartupBannerControl::Parameters Parameters() const override;
    void Show() override;
    void OnAccept() override;

protected:
    Ref<weapons::WeaponData> ChooseWeapon() const override;
    void OnUpdate() override {
        WeaponModelBanner::OnUpdate();
        UpdateBackground();
    }
    void OnDisable() override;

private:
    void UpdateBackground();

    Ref<Label> _title;
    Ref<Image> _backgroundTexture;
    Ref<challenges::TimeLimitedEventData> _currentEvent;
    bool _backgroundTextureSet = false;
};

/// The dearest of the owned old weapons that are on sale again.
class BlastFromThePastBanner : public WeaponModelBanner {
public:
    StartupBannerType Type() const override { return StartupBannerType::BlastFromThePast; }
    StartupBannerControl::Parameters Parameters() const override;
    void Show() override;
    void OnAccept() override;

    /// Some weapon's price is overridden.
    static bool CanShow();

protected:
    Ref<weapons::WeaponData> ChooseWeapon() const override;
    void OnDisable() override;
};

}  // namespace karvex::offers
