#pragma once

#include <optional>
#include <vector>

#include "game/analytics/offer_impression.h"
#include "game/offers/banners/startup_banners_popup.h"

namespace karvex {
class Image;
class Label;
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
class WeaponShowcase;
}  // namespace karvex::store

namespace karvex::weapons {
class WeaponData;
class WeaponDownloadStatus;
}  // namespace karvex::weapons

namespace karvex::offers {

/// A banner that shows a weapon's model, which keeps turning while the game is paused.
class WeaponModelBanner : public StartupBanner {
public:
    void Describe(Fields& fields) override;

protected:
    /// Empty when the banner has nothing to show.
    virtual Ref<weapons::WeaponData> ChooseWeapon() const = 0;
    /// At once if the popup is up, else as it comes up.
    void ShowWeapon(weapons::WeaponData& weapon);
    void OnEnable() override;
    /// Asks again, each frame, for a weapon whose content is not on the device yet: a download that failed is not
    /// tried again until it is asked for.
    void OnUpdate() override;
    /// The menus' own weapon viewer, which would show through.
    static void SetRifleViewActive(bool active);
    static bool IsRifleViewActive();

    /// The model is drawn by the game's shared weapon showcase, onto a picture among the popup's widgets, as in every
    /// other weapon popup, in place of a model slot in the 3D world filmed by a camera of the banner and moved by an
    /// animation clip. The picture follows the banner's layout on every screen size and safe area, and the showcase
    /// centres and sizes every model alike, which a fixed slot and camera pose would not. Being a widget of the popup,
    /// the picture is covered by any popup shown above it, so there is no camera to switch off while the banner is
    /// not on top. Showing a weapon restarts the showcase's swing, which stands for the clip played from its start,
    /// and the swing runs on real time, so it goes on while the game is paused without sampling by hand.
    Ref<store::WeaponShowcase> _weaponSlot;
    Ref<weapons::WeaponDownloadStatus> _weaponDownloadStatus;
    /// Some banners have no title line (the event banner, those of the offer popups), so each use checks.
    Ref<Label> _weaponTitle;
    Ref<weapons::WeaponData> _weapon;

private:
    /// The weapon to hand the showcase once the banner is active. Waiting for a weapon's content is the showcase's
    /// own (it shows the download's progress and then the model), while `OnUpdate` asks for the content each frame.
    Ref<weapons::WeaponData> _pendingWeapon;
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
