#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/math/color.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/screens/view_controller.h"
#include "framework/ui/windows/lazy_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
}  // namespace karvex

namespace karvex::bundles {
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::campaign {
class RegionData;
}

namespace karvex::economy {
class CollectRewardsPopupPlayer;
}

namespace karvex::ui {
class IBundleDownloadUtilView;
class PopupFactory;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::store {
class NewPlayerBundleService;
}

namespace karvex::offers {

/// The bundle's weapon picture, shown once it has been downloaded.
class NewPlayerBundleWeaponPicture {
public:
    NewPlayerBundleWeaponPicture();
    ~NewPlayerBundleWeaponPicture();

    /// False when the player has no such weapon. The image stays hidden until the picture is in; the download view
    /// shows the download meanwhile, timed under the feature's name.
    bool Show(const Ref<Image>& image, const Ref<ui::IBundleDownloadUtilView>& downloadView,
              const std::string& weaponId, std::string_view featureName);

private:
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _download;
};

/// The missions screen's banner of the bundle: its weapon, a title and the time left.
class NewPlayerBundlePin : public ui::WindowView {
public:
    Signal<> OnPinClick;
    Signal<> OnTimeEnd;

    void Describe(Fields& fields) override;

    /// Counts the offer's time down and shows the pin; a tap calls `onClick`, the end of the time `onTimeEnd`, each
    /// after its event.
    void Init(float timeRemainingInSeconds, std::function<void()> onClick, std::function<void()> onTimeEnd);
    void Localize();
    void PopulateWithOfferData();
    void OnClick();

protected:
    void OnUpdate() override;
    void OnLateEnable() override;

private:
    float _timeRemainingInSeconds = 0;
    bool _timerIsRunning = false;
    std::function<void()> _onClick;
    std::function<void()> _onTimeEnd;
    core::AudioClipInfo _audioClip;
    /// Hidden until the weapon's picture is in; the download view beside it shows the download.
    Ref<Image> _weaponImage;
    Ref<ui::IBundleDownloadUtilView> _bundleDownloadUtilView;
    Ref<Label> _bannerLabel;
    Ref<Label> _timerLabel;
    Color _textColor{1, 0.894F, 0.596F, 1};
    NewPlayerBundleWeaponPicture _picture;
};

/// The whole bundle: its weapon and currencies, the final and the crossed-out price, and the purchase.
class NewPlayerBundlePopupScreenView : public ui::PopupView {
public:
    Signal<> OnClickCloseButton;

    void Describe(Fields& fields) override;

    void Initialize();
    void Localize();
    void PopulateWithOfferData();
    void OnPurchaseClick();
    /// Where the popup's impression is looked for: the purchase button's rectangle.
    Ref<RectTransform> GetBoundingRect() const override;

protected:
    void OnCreate() override;
    void OnLateEnable() override;

private:
    Routine ResetNewPlayersOnlyBackgroundTexture();

    Ref<SceneObject> _purchaseButton;
    /// Raises `OnClickCloseButton`.
    Ref<Button> _closeButton;
    Ref<SceneObject> _gemsSlot;
    Ref<SceneObject> _tokensSlot;
    Ref<SceneObject> _goldSlot;
    Ref<SceneObject> _newPlayersOnlyBg;
    Ref<Image> _weaponImage;
    Ref<ui::IBundleDownloadUtilView> _bundleDownloadUtilView;
    Ref<Label> _newPlayersOnlyLabel;
    Ref<Label> _exclusiveStarterPackLabel;
    Ref<Label> _increaseFirepowerLabel;
    Ref<Label> _weaponNameLabel;
    Ref<Label> _gemsAmountLabel;
    Ref<Label> _gemsNameLabel;
    Ref<Label> _tokensAmountLabel;
    Ref<Label> _tokensNameLabel;
    Ref<Label> _goldAmountLabel;
    Ref<Label> _goldNameLabel;
    Ref<Label> _mockPriceLabel;
    Ref<Label> _finalPriceLabel;
    Ref<Label> _discountValueLabel;
    Ref<Label> _offLabel;
    NewPlayerBundleWeaponPicture _picture;
    bool _isBuying = false;
};

/// The bundle's popup for one menus session: at most once a run by itself, else from the pin or the tutorial.
class NewPlayerBundlePopupScreenViewController : public Tracked {
public:
    NewPlayerBundlePopupScreenViewController(ui::LazyViewReference<NewPlayerBundlePopupScreenView> popup,
                                             store::NewPlayerBundleService& service,
                                             economy::CollectRewardsPopupPlayer& rewardsPlayer);
    ~NewPlayerBundlePopupScreenViewController() override;

    static NewPlayerBundlePopupScreenViewController* Instance();
    static bool IsShowing();
    static Signal<>& Dismissed();

    void TryShowPopupScreen();
    void Show();
    void ShowFromPin();
    void ShowFromTutorial();
    void Dismiss();
    void Dispose();
    bool HasPendingPopups() const;
    void InitializePopup();
    void ScheduleOfferImpression(const std::string& trigger);

private:
    ui::LazyViewReference<NewPlayerBundlePopupScreenView> _popup;
    store::NewPlayerBundleService& _service;
    Ref<economy::CollectRewardsPopupPlayer> _rewardsPlayer;
};

/// Shows the pin on the missions screen while the offer runs and the selected city is open, and opens the bundle's
/// popup from it.
class NewPlayerBundlePinViewController : public ui::WindowViewController {
public:
    /// The popup's controller is the menus' shared one, none while the menus have not made it.
    NewPlayerBundlePinViewController(ui::LazyViewReference<NewPlayerBundlePin> pin,
                                     NewPlayerBundlePopupScreenViewController* popupScreenViewController,
                                     store::NewPlayerBundleService& service, ui::ScreenViewPresenter& presenter);
    ~NewPlayerBundlePinViewController() override;

    static NewPlayerBundlePinViewController* Instance();

    void OnPresent() override;
    void OnDismiss() override;
    bool IsShowing() const;
    void TryShowBanner();
    void ShowBanner();
    void DismissBanner();
    bool IsMissionScreen() const;

private:
    void OnOfferStatusFetched() { TryShowBanner(); }
    void OnOfferStatusFetchFailed() { DismissBanner(); }
    void OnMetagameReconnected() { TryShowBanner(); }
    void OnSelectedRegionChanged(campaign::RegionData& oldRegion, campaign::RegionData& newRegion);
    void OnPinClicked();

    ui::LazyViewReference<NewPlayerBundlePin> _pin;
    Ref<NewPlayerBundlePopupScreenViewController> _popupScreenViewController;
    store::NewPlayerBundleService& _service;
    ui::ScreenViewPresenter& _presenter;
};

}  // namespace karvex::offers
