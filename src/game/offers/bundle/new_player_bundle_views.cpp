/*
 * Promotes and sells the new player bundle through a pin on the missions screen and a popup with
 * the purchase button. Both read the package from the bundle service's config and load the
 * weapon's picture through one shared helper. The service's signals drive the controllers: a
 * fetched status may open the popup at once, or mark it pending, while the pin counts down to the
 * offer's expiry. A click on the pin goes through its controller to the popup's. The popup's
 * controller prepares view and purchase handling before the first showing, and must unsubscribe
 * from the service before it goes.
 */
#include "game/offers/bundle/new_player_bundle_views.h"

#include <cmath>
#include <cstdio>

#include "base/fields.h"
#include "base/guard.h"
#include "base/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/render/texture.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/time.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/core/utils/big_numbers.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/ui/popups/popups_manager.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "game/analytics/analytics.h"
#include "game/analytics/offer_impression.h"
#include "game/app/app.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/campaign/model/region_data.h"
#include "game/economy/rewards/popups/collect_rewards_popup_player.h"
#include "game/menus/menus_screen.h"
#include "game/profile/profile.h"
#include "game/store/bundle/new_player_bundle_service.h"
#include "game/store/iap/iap.h"
#include "game/store/multipliers.h"
#include "game/store/rewards/iap_reward.h"
#include "game/store/store.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::offers {
namespace {

using localization::Localization;
using store::NewPlayerBundleService;

/// The names under which the weapon picture's download is timed.
constexpr std::string_view PinFeatureName = "playerbundlepin";
constexpr std::string_view PopupFeatureName = "playerbundlepopup";

// Shared by the whole program rather than held by a controller, so callers can ask for the state,
// or listen for the dismissal, without having a controller at hand. Each controller writes its own
// pointer here when it is made.
Global<NewPlayerBundlePopupScreenViewController*> popupInstance;
Global<bool> popupIsShowing;
Global<Signal<>> popupDismissed;
Global<NewPlayerBundlePinViewController*> pinInstance;

// Whole Unix seconds, the unit of the offer's expiry, so that `ShowBanner` can subtract one from
// the other directly.
std::int64_t UnixNow() {
    return core::TrustedClock::UtcNow().ToUnixSeconds();
}

// Walks all the player's weapons and skips empty entries. Null when none has the id, which callers
// must expect, since the id comes from the bundle's config.
Ref<weapons::WeaponData> BundleWeapon(const std::string& weaponId) {
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon && weapon->UniqueId() == weaponId) return weapon;
    }
    return nullptr;
}

/// 0 when a price is unknown.
double ExpectedPrice(const std::string& sku) {
    return App::Store().GetIapExpectedPrice(sku).value_or(0);
}

// Six upper-case digits without a leading mark. Each channel is cut down, not rounded: 0.5 gives
// 127.5, then 127, then "7F". Channels are expected within 0 to 1, as the buffer holds just the
// digits and the terminator with one character to spare.
std::string ColourHex(Color color) {
    char text[8];
    std::snprintf(text, sizeof text, "%02X%02X%02X", static_cast<int>(color.r * 255), static_cast<int>(color.g * 255),
                  static_cast<int>(color.b * 255));
    return text;
}

// The search goes on after the inserted text, so a replacement that itself contains `from` is not
// replaced again without end. `from` must not be empty.
std::string ReplaceAll(std::string text, std::string_view from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

}  // namespace

KARVEX_COMPONENT(NewPlayerBundlePin);
KARVEX_COMPONENT(NewPlayerBundlePopupScreenView);

// The weapon's picture

NewPlayerBundleWeaponPicture::NewPlayerBundleWeaponPicture() = default;
NewPlayerBundleWeaponPicture::~NewPlayerBundleWeaponPicture() = default;

// The picture is hidden before the weapon is looked up, so an unknown id leaves no earlier weapon
// on view. False means that there was no such weapon; true means only that a download was set up,
// while the picture appears later, from the callback.
bool NewPlayerBundleWeaponPicture::Show(const Ref<Image>& image, const Ref<ui::IBundleDownloadUtilView>& downloadView,
                                        const std::string& weaponId, std::string_view featureName) {
    image->GetSceneObject().SetActive(false);
    const Ref<weapons::WeaponData> weapon = BundleWeapon(weaponId);
    if (!weapon) return false;
    // A second call on the same picture ends the earlier download before its controller is
    // replaced.
    if (_download) _download->Dispose();
    _download = std::make_unique<bundles::BundleDownloadUtilViewController>();
    const Ref<Image> shown = image;
    _download->Init(
        downloadView, App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*weapon),
        [shown, weapon] {
            // The callback may run long after this call, when the view that owns the picture has
            // gone.
            if (!shown) return;
            const Ref<Texture> standardized = weapon->StandardizedThumbnail();
            // The weapon may still have no standardized picture at this point; its ordinary
            // thumbnail then stands in, so the slot is not left blank.
            shown->SetSprite(standardized ? standardized : weapon->Thumbnail());
            shown->GetSceneObject().SetActive(true);
        },
        {}, featureName);
    return true;
}

// The pin

void NewPlayerBundlePin::Describe(Fields& fields) {
    WindowView::Describe(fields);
    // The sound may be left out, and `OnClick` checks for it. The required widgets are used
    // throughout the pin without a check.
    fields("audioClip", _audioClip);
    fields.Required("weaponImage", _weaponImage);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields.Required("bannerLabel", _bannerLabel);
    fields.Required("timerLabel", _timerLabel);
    fields("textColor", _textColor);
    fields.Method("OnClick", &NewPlayerBundlePin::OnClick);
}

// Sets the countdown and both callbacks before `Show`, so that the pin is complete when it
// appears. The picture stays hidden until its download is done, and the timer's text stays empty
// until the first update writes it.
void NewPlayerBundlePin::Init(float timeRemainingInSeconds, std::function<void()> onClick,
                              std::function<void()> onTimeEnd) {
    _timeRemainingInSeconds = timeRemainingInSeconds;
    _timerIsRunning = true;
    _onClick = std::move(onClick);
    _onTimeEnd = std::move(onTimeEnd);
    _weaponImage->GetSceneObject().SetActive(false);
    Localize();
    PopulateWithOfferData();
    Show();
}

void NewPlayerBundlePin::Localize() {
    // The translated text carries the colour code "97866e", and each occurrence is swapped for the
    // pin's own text colour. A translation must keep exactly this lower-case spelling, or its
    // colour stays as written.
    _bannerLabel->SetText(
        ReplaceAll(Localization::Get("NewPlayerBundleExclusiveStarterPack"), "97866e", ColourHex(_textColor)));
    _timerLabel->SetText({});
}

void NewPlayerBundlePin::PopulateWithOfferData() {
    _picture.Show(_weaponImage, _bundleDownloadUtilView,
                  store::NewPlayerBundleService::GetConfig().Package.rewards.weapon, PinFeatureName);
}

void NewPlayerBundlePin::OnLateEnable() {
    WindowView::OnLateEnable();
    // The offer may have ended while the pin was disabled, so it is checked again on each
    // enabling. The application is checked first, because the service's answer is not asked for
    // without it.
    if (App::IsValid() && !store::NewPlayerBundleService::ShouldShowBanner()) Dismiss(true);
}

// The countdown ends over three updates. With 0.01 s left and frames of 0.016 s, the first takes
// the time to -0.006 and shows zero, the second finds nothing left and stops the timer, and the
// third runs the end handlers.
void NewPlayerBundlePin::OnUpdate() {
    if (_timerIsRunning) {
        if (_timeRemainingInSeconds > 0) {
            _timeRemainingInSeconds -= Time::DeltaTime();
            // The last frame of the countdown takes it below zero; the label then reads no time left rather than a
            // negative one.
            _timerLabel->SetText(
                ui::WidgetUtils::FormatTimeSpanShorter(TimeSpan::FromSeconds(std::max(0.0F, _timeRemainingInSeconds))));
        } else {
            _timerIsRunning = false;
        }
        return;
    }
    OnTimeEnd();
    if (_onTimeEnd) _onTimeEnd();
}

void NewPlayerBundlePin::OnClick() {
    // The click is reported before the handlers run, so the report does not depend on whether a
    // popup opens.
    store::NewPlayerBundleAnalytics::SendBannerClickEvent();
    // The click is heard only while the player has the game's sound on.
    if (App::AudioEnabled() && _audioClip.Clip()) AudioSource::PlayDetached(_audioClip.Clip(), 1);
    OnPinClick();
    if (_onClick) _onClick();
}

// The popup

void NewPlayerBundlePopupScreenView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("purchaseButton", _purchaseButton);
    fields.Required("closeButton", _closeButton);
    fields.Required("gemsSlot", _gemsSlot);
    fields.Required("tokensSlot", _tokensSlot);
    fields.Required("goldSlot", _goldSlot);
    fields.Required("newPlayersOnlyBg", _newPlayersOnlyBg);
    fields.Required("weaponImage", _weaponImage);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields.Required("newPlayersOnlyLabel", _newPlayersOnlyLabel);
    fields.Required("exclusiveStarterPackLabel", _exclusiveStarterPackLabel);
    fields.Required("increaseFirepowerLabel", _increaseFirepowerLabel);
    fields.Required("weaponNameLabel", _weaponNameLabel);
    fields.Required("gemsAmountLabel", _gemsAmountLabel);
    fields.Required("gemsNameLabel", _gemsNameLabel);
    fields.Required("tokensAmountLabel", _tokensAmountLabel);
    fields.Required("tokensNameLabel", _tokensNameLabel);
    fields.Required("goldAmountLabel", _goldAmountLabel);
    fields.Required("goldNameLabel", _goldNameLabel);
    fields.Required("mockPriceLabel", _mockPriceLabel);
    fields.Required("finalPriceLabel", _finalPriceLabel);
    fields.Required("discountValueLabel", _discountValueLabel);
    fields.Required("offLabel", _offLabel);
    fields.Method("OnPurchaseClick", &NewPlayerBundlePopupScreenView::OnPurchaseClick);
}

void NewPlayerBundlePopupScreenView::OnCreate() {
    PopupView::OnCreate();
    // The view only passes the click on through its own signal. The controller, which subscribes
    // in `InitializePopup`, does the closing, so that the showing flag and the dismissal signal
    // stay in step with it.
    _closeButton->Clicked.Subscribe(this, [this] { OnClickCloseButton(); });
}

// Called by the controller when it first prepares the popup, not on each showing. Texts, amounts
// and prices are therefore those of that moment, and a later `Show` does not read them again.
void NewPlayerBundlePopupScreenView::Initialize() {
    Localize();
    PopulateWithOfferData();
}

void NewPlayerBundlePopupScreenView::Localize() {
    _newPlayersOnlyLabel->SetText(Localization::Get("NewPlayerBundleNewPlayersOnly"));
    _exclusiveStarterPackLabel->SetText(Localization::Get("NewPlayerBundleExclusiveStarterPack"));
    _increaseFirepowerLabel->SetText(Localization::Get("NewPlayerBundlePopupScreenDescription"));
    _gemsNameLabel->SetText(ToUpper(Localization::Get("HardCurrencyName")));
    _tokensNameLabel->SetText(ToUpper(Localization::Get("PvPCurrencyName")));
    _goldNameLabel->SetText(ToUpper(Localization::Get("SoftCurrencyName")));
    _offLabel->SetText(ToUpper(Localization::Get("DiscountOff")));
}

void NewPlayerBundlePopupScreenView::PopulateWithOfferData() {
    const store::NewPlayerBundlePackage package = NewPlayerBundleService::GetConfig().Package;
    // With an id that matches no weapon, the picture stays hidden and the name is empty, while
    // currencies and prices are still filled in.
    const Ref<weapons::WeaponData> weapon = BundleWeapon(package.rewards.weapon);
    _picture.Show(_weaponImage, _bundleDownloadUtilView, package.rewards.weapon, PopupFeatureName);
    _weaponNameLabel->SetText(weapon ? ToUpper(weapon->Title()) : std::string());

    const store::NewPlayerBundlePackage::Currencies& currencies = package.rewards.currencies;
    // A currency that the package does not contain loses its whole slot, and its amount label is
    // then left untouched below.
    _gemsSlot->SetActive(currencies.gems > 0);
    _tokensSlot->SetActive(currencies.tokens > 0);
    _goldSlot->SetActive(currencies.gold > 0);
    // Gems and gold go through the application's multipliers before they are formatted, so the
    // figures may differ from the package's raw ones. Tokens are shown as the package gives them.
    if (currencies.gems > 0) {
        _gemsAmountLabel->SetText(
            core::FormattedString(App::UiHardCurrencyMultiplier().GetDisplayValue(std::int64_t{currencies.gems})));
    }
    if (currencies.tokens > 0) _tokensAmountLabel->SetText(core::FormattedString(currencies.tokens));
    if (currencies.gold > 0) {
        _goldAmountLabel->SetText(
            core::FormattedString(App::IapSoftCurrencyMultiplier().GetMultipliedValue(currencies.gold)));
    }
    const std::string sku = NewPlayerBundleService::Sku();
    // This product is not the one bought: its price is shown beside the real one, as the figure
    // that the discount is measured against.
    const std::string mockSku = NewPlayerBundleService::MockSku();
    // A status without a package names no product. The empty id is not looked up: it would match a product left
    // without an id on this platform, and show that product's price.
    _finalPriceLabel->SetText(sku.empty() ? std::string() : App::Store().GetPrice(sku));
    _mockPriceLabel->SetText(mockSku.empty() ? std::string() : App::Store().GetPrice(mockSku));
    const double price = ExpectedPrice(sku);
    const double mock = ExpectedPrice(mockSku);
    // With 4.99 against 9.99, 1 - 0.4995 is about 0.5005, which gives 50. If either price is
    // unknown it counts as 0, and the label reads 0 instead of the result of a division by zero.
    const double percent = price > 0 && mock > 0 ? std::nearbyint((1 - price / mock) * 100) : 0;
    _discountValueLabel->SetText(localization::Number(static_cast<int>(percent)));
}

void NewPlayerBundlePopupScreenView::OnLateEnable() {
    PopupView::OnLateEnable();
    StartRoutine(ResetNewPlayersOnlyBackgroundTexture());
}

// Waits a frame after the popup is enabled, then turns the background off and on within one frame,
// so that it is enabled afresh once the popup is already up.
Routine NewPlayerBundlePopupScreenView::ResetNewPlayersOnlyBackgroundTexture() {
    co_await NextFrame();
    _newPlayersOnlyBg->SetActive(false);
    _newPlayersOnlyBg->SetActive(true);
}

// The purchase button's area stands for the whole popup when the offer's visibility is judged.
// Null when there is no button, and `ScheduleOfferImpression` then leaves the target's area as it
// was.
Ref<RectTransform> NewPlayerBundlePopupScreenView::GetBoundingRect() const {
    return _purchaseButton ? _purchaseButton->GetComponent<RectTransform>() : nullptr;
}

void NewPlayerBundlePopupScreenView::OnPurchaseClick() {
    // A second tap while the platform's sheet is up would start a second purchase of the one bundle.
    if (_isBuying) return;
    const Ref<store::IBuyable> item = App::Store().GetItemBySKU(store::NewPlayerBundleService::Sku());
    // A product that the store does not list cannot be bought: the failure is told as the billing layer tells it.
    if (!item) {
        // Returns before `_isBuying` is set, so the button stays usable for another try.
        store::NewPlayerBundlePurchase::OnPurchaseFailed(store::IapBuyResult::NotAvailable);
        return;
    }
    // Set before `Buy`, so that a result arriving during the call itself clears the flag for good
    // instead of being overwritten afterwards.
    _isBuying = true;
    analytics::SaveOfferImpressionOnGlobalCache::FindDataAndSaveToGlobalCache(GetSceneObject());
    App::Store().Iap().Buy(*item, 1, store::PurchaseProcessor::NewPlayerBundle, "", "NewPlayerBundlePopup",
                           Guard(this, [this](store::IapBuyResult result, const store::IapReward& reward) {
                               // Cleared first and for every result, so that the player can try
                               // again after a failed or cancelled purchase.
                               _isBuying = false;
                               if (result != store::IapBuyResult::Succeeded)
                                   return store::NewPlayerBundlePurchase::OnPurchaseFailed(result);
                               // The reward is handled by what `InitializePopup` set up: the
                               // menus' rewards player, and the callback that marks the bundle as
                               // purchased.
                               store::NewPlayerBundlePurchase::OnPurchaseSucceeded(reward);
                           }));
}

// The popup's controller

NewPlayerBundlePopupScreenViewController::NewPlayerBundlePopupScreenViewController(
    ui::LazyViewReference<NewPlayerBundlePopupScreenView> popup, NewPlayerBundleService& service,
    economy::CollectRewardsPopupPlayer& rewardsPlayer)
    : _popup(std::move(popup)), _service(service), _rewardsPlayer(&rewardsPlayer) {
    *popupInstance = this;
    _service.OnOfferStatusFetched.Subscribe(this, &NewPlayerBundlePopupScreenViewController::TryShowPopupScreen);
    // A status fetched before this controller existed raised its signal with nobody here to hear
    // it, so it is acted on now. Subscribing comes first, so that later statuses are heard as
    // well.
    if (store::NewPlayerBundleService::IsDataFetched()) TryShowPopupScreen();
}

// The menus' session ends by dropping its detachable controllers, so the controller is disposed of as it goes.
NewPlayerBundlePopupScreenViewController::~NewPlayerBundlePopupScreenViewController() {
    Dispose();
    // Cleared only if it still points here: a newer controller may have registered itself before
    // this one was destroyed, and its pointer must survive.
    if (*popupInstance == this) *popupInstance = nullptr;
}

// Null while no controller is registered, so callers check before use.
NewPlayerBundlePopupScreenViewController* NewPlayerBundlePopupScreenViewController::Instance() {
    return *popupInstance;
}

bool NewPlayerBundlePopupScreenViewController::IsShowing() {
    return *popupIsShowing;
}

Signal<>& NewPlayerBundlePopupScreenViewController::Dismissed() {
    return *popupDismissed;
}

void NewPlayerBundlePopupScreenViewController::TryShowPopupScreen() {
    // The flag is stored before the popups manager is asked. If the manager refuses, the flag
    // stays true, and `HasPendingPopups` goes on telling that a popup is waiting.
    _service.IsPendingToShowOnSessionStart = _service.ShouldShowPopupScreenOnSessionStart();
    if (!_service.IsPendingToShowOnSessionStart || !App::PopupsManager().MayShowPopup(true)) return;
    Show();
    ScheduleOfferImpression("screenshow");
    // Only the showing at session start is counted; opening the popup from the pin or the tutorial
    // leaves the count alone.
    _service.IncrementTimesShowed();
}

void NewPlayerBundlePopupScreenViewController::Show() {
    // The view is prepared on the first showing only. Preparing it again would subscribe to its
    // close button a second time.
    if (!_popup.Initialized()) InitializePopup();
    _popup->Show();
    *popupIsShowing = true;
    // Any way of opening the popup settles the pending showing, so a player who came through the
    // pin is not shown it again on that account.
    _service.IsPendingToShowOnSessionStart = false;
    store::NewPlayerBundleAnalytics::SendPopupScreenVisualizationEvent();
}

// Differs from the tutorial's way in only by the trigger reported with the impression.
void NewPlayerBundlePopupScreenViewController::ShowFromPin() {
    Show();
    ScheduleOfferImpression("MissionsBanner");
}

void NewPlayerBundlePopupScreenViewController::ShowFromTutorial() {
    Show();
    ScheduleOfferImpression("TutorialBossPopup");
}

// Asking the lazy reference for its value makes the view. Purchase handling is set up here, before
// the popup is shown, so that it is in place by the time the purchase button can be tapped.
void NewPlayerBundlePopupScreenViewController::InitializePopup() {
    const Ref<NewPlayerBundlePopupScreenView> popup = _popup.Value();
    popup->OnClickCloseButton.Subscribe(this, &NewPlayerBundlePopupScreenViewController::Dismiss);
    popup->Initialize();
    // The rewards player is the menus' scene's: a controller outliving that scene has no rewards to play, and sets up
    // no purchase.
    if (_rewardsPlayer) {
        store::NewPlayerBundlePurchase::Initialize(*_rewardsPlayer, Guard(this, [this] { _service.SetPurchased(); }));
    }
}

void NewPlayerBundlePopupScreenViewController::Dismiss() {
    if (const Ref<NewPlayerBundlePopupScreenView> popup = _popup.Initialized() ? _popup.Value() : nullptr)
        popup->Dismiss();
    *popupIsShowing = false;
    // Raised after the flag is cleared, so a listener that asks `IsShowing` gets false. It is
    // raised even when no view was ever made.
    Dismissed()();
}

void NewPlayerBundlePopupScreenViewController::Dispose() {
    // The service outlives the menus: it lets go of the controller here, or its next status would reach one that is
    // gone. At the application's end the service may already be gone itself.
    if (App::IsValid()) {
        _service.IsPendingToShowOnSessionStart = false;
        _service.OnOfferStatusFetched.UnsubscribeAll(this);
    }
    // Checked first because asking for the value would otherwise make the popup just to
    // unsubscribe from it.
    if (_popup.Initialized()) {
        if (const Ref<NewPlayerBundlePopupScreenView> popup = _popup.Value())
            popup->OnClickCloseButton.UnsubscribeAll(this);
    }
}

// True from a status that calls for the popup until `Show` or `Dispose` clears the flag, or a
// newer status decides otherwise.
bool NewPlayerBundlePopupScreenViewController::HasPendingPopups() const {
    return _service.IsPendingToShowOnSessionStart;
}

// Runs after `Show`, when the view exists. Product, prices and trigger are read now and copied
// into the builder's callback, which may run later, once the offer has been seen.
void NewPlayerBundlePopupScreenViewController::ScheduleOfferImpression(const std::string& trigger) {
    // None only once the popup factory that makes it has gone with the menus.
    const Ref<NewPlayerBundlePopupScreenView> popup = _popup.Value();
    if (!popup) return;
    const std::string sku = store::NewPlayerBundleService::Sku();
    const double price = ExpectedPrice(sku);
    const double mock = ExpectedPrice(store::NewPlayerBundleService::MockSku());
    // A fraction here, not the whole percentage of the label: 4.99 against 9.99 is reported as
    // about 0.5005, where the popup shows 50.
    const double discount = mock > 0 ? 1 - price / mock : 0.0;
    // Counted once the purchase button has been wholly in sight.
    const Ref<analytics::OfferImpressionTarget> target = analytics::OfferImpressionTarget::ScheduleOfferImpressionOnce(
        popup.Get(), [sku, price, discount, trigger](analytics::OfferImpressionBuilder& builder) {
            // The screen's name is read when the impression is built, not when it is scheduled.
            return builder.SetLocation(App::CurrentScreenName())
                .SetRevenueType(analytics::RevenueType::Iap)
                .SetPriceLocal(analytics::OfferImpressionData::ExtractNumberFromLocalPrice(sku))
                .SetCurrencyCodeLocal(analytics::OfferImpressionData::ExtractCurrencyFromLocal(sku))
                .SetProductId(sku)
                .SetOfferPositionAsTheOnlyOneInScreen()
                .SetImpressionKind(analytics::ImpressionKind::Popup)
                .SetSource(analytics::OfferImpressionData::ImpressionSource::SpecialOffer)
                .SetOfferName("New Player Bundle")
                .SetOfferId("")
                .SetSaleMultiplier(0)
                .SetPriceDiscount(discount)
                .SetTrigger(trigger)
                .SetPrice(price)
                .Build();
        });
    if (const Ref<RectTransform> area = popup->GetBoundingRect()) target->visibilityRect = area;
}

// The pin's controller

// A window's controller stands for its window's scene object, so the pin is made when its controller is; the missions
// screen makes the controller only while the banner should show.
NewPlayerBundlePinViewController::NewPlayerBundlePinViewController(
    ui::LazyViewReference<NewPlayerBundlePin> pin, NewPlayerBundlePopupScreenViewController* popupScreenViewController,
    NewPlayerBundleService& service, ui::ScreenViewPresenter& presenter)
    : WindowViewController(pin.Value()),
      _pin(std::move(pin)),
      _popupScreenViewController(popupScreenViewController),
      _service(service),
      _presenter(presenter) {
    *pinInstance = this;
}

NewPlayerBundlePinViewController::~NewPlayerBundlePinViewController() {
    // As with the popup's controller, a newer pin controller's pointer is left in place.
    if (*pinInstance == this) *pinInstance = nullptr;
}

NewPlayerBundlePinViewController* NewPlayerBundlePinViewController::Instance() {
    return *pinInstance;
}

void NewPlayerBundlePinViewController::OnPresent() {
    _service.OnOfferStatusFetched.Subscribe(this, &NewPlayerBundlePinViewController::OnOfferStatusFetched);
    _service.OnOfferStatusFetchFailed.Subscribe(this, &NewPlayerBundlePinViewController::OnOfferStatusFetchFailed);
    _service.OnMetagameReconnected.Subscribe(this, &NewPlayerBundlePinViewController::OnMetagameReconnected);
    App::User().Regions().SelectedRegionChanged.Subscribe(this,
                                                          &NewPlayerBundlePinViewController::OnSelectedRegionChanged);
    // Tried at once too, since the status may have been fetched before the screen was presented
    // and may not be signalled again.
    TryShowBanner();
}

void NewPlayerBundlePinViewController::OnDismiss() {
    _service.OnOfferStatusFetched.UnsubscribeAll(this);
    _service.OnOfferStatusFetchFailed.UnsubscribeAll(this);
    _service.OnMetagameReconnected.UnsubscribeAll(this);
    // The regions are reached through the application, which may be gone or going at quit, so they
    // are left alone then. The service is held by reference and needs no such check here.
    if (App::IsValid() && !App::Quitting()) App::User().Regions().SelectedRegionChanged.UnsubscribeAll(this);
    DismissBanner();
}

// A pin still on during its slide out is already leaving: it counts as not showing, so that it may be shown again.
bool NewPlayerBundlePinViewController::IsShowing() const {
    const Ref<NewPlayerBundlePin> pin = _pin.Value();
    return pin && pin->GetSceneObject().ActiveSelf() && pin->IsShowing();
}

// May be called repeatedly: a pin that is already showing is left as it is, and neither its
// countdown nor its picture's download starts again.
void NewPlayerBundlePinViewController::TryShowBanner() {
    if (store::NewPlayerBundleService::ShouldShowBanner() && !IsShowing()) ShowBanner();
}

// The pin needs an unlocked selected region, the missions screen in front and time left on the
// offer. If one of these is missing, nothing happens until a later attempt.
void NewPlayerBundlePinViewController::ShowBanner() {
    const Ref<campaign::RegionData> selected = App::User().Regions().Selected();
    if (!selected || !selected->IsUnlocked() || !IsMissionScreen()) return;
    const std::int64_t expire = store::NewPlayerBundleService::GetOfferExpireTimeInUnix();
    const std::int64_t now = UnixNow();
    // An offer that expires in this very second counts as over, so the pin starts with at least
    // one second on its timer.
    if (now >= expire) return;
    // The subtraction is done on integers, and only the small difference becomes a float. A
    // present-day Unix time as a float is exact only to steps of 128 seconds, which would spoil
    // the countdown. With 60 seconds left, the pin gets exactly 60.
    _pin->Init(static_cast<float>(expire - now), Guard(this, [this] { OnPinClicked(); }),
               Guard(this, [this] { DismissBanner(); }));
}

// Reached when time runs out, when a locked region is selected and when the window is dismissed,
// so a pin that is absent or already inactive is passed over.
void NewPlayerBundlePinViewController::DismissBanner() {
    const Ref<NewPlayerBundlePin> pin = _pin.Value();
    if (pin && pin->GetSceneObject().ActiveSelf()) pin->Dismiss(true);
}

bool NewPlayerBundlePinViewController::IsMissionScreen() const {
    const std::shared_ptr<ui::ScreenViewController> current = _presenter.GetCurrentScreenViewController();
    // False also when no screen is current, for instance between screens.
    return current && current->Type() == menus::MenusScreen::Missions;
}

// Moving to a locked region hides the pin. Moving back to an unlocked one shows it again, with the
// time left worked out anew from the expiry.
void NewPlayerBundlePinViewController::OnSelectedRegionChanged(campaign::RegionData&, campaign::RegionData& newRegion) {
    if (newRegion.IsUnlocked()) {
        TryShowBanner();
    } else {
        DismissBanner();
    }
}

void NewPlayerBundlePinViewController::OnPinClicked() {
    // The pin may have been given no popup controller; a click then still has its sound and its
    // report, but opens nothing.
    if (_popupScreenViewController) _popupScreenViewController->ShowFromPin();
}

}  // namespace karvex::offers
