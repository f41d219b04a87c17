/*
 * Runs the arena's entry popups: a banner that holds its battle button disabled until the bundles
 * are on the device, a loading popup for the connection, and a reward popup filled from plain
 * values. The banner's presenter makes its popup on first show, subscribes to its clicks, then
 * starts the download, whose ready callback enables the button. The second presenter hands its
 * loading popup to the caller as an interface and, on a connection error, swaps it for a dialog.
 * Both presenters reach their own popups through lazy references, so they ask whether one was made
 * before tearing it down.
 */
#include "game/pvp/hub/onboarding/arena_banner_popups.h"

#include "base/guard.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/core/dispatch/main_queue_dispatcher.h"
#include "framework/localization/localization.h"
#include "framework/ui/popups/popup_factory.h"
#include "game/bundles/views/download_util.h"
#include "game/menus/popups/dialog_popup.h"

namespace karvex::pvp {

using localization::Localization;

KARVEX_COMPONENT(PvpArenaBannerPopup);
KARVEX_COMPONENT(PvpArenaBannerLoadingPopup);
KARVEX_COMPONENT(PvpProgressRewardPopupView);

void PvpArenaBannerPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("playFirstBattleButton", _playFirstBattleButton);
    // Registered without Required, unlike the other two widgets, so code that comes to use the
    // close button must allow for a layout that has none.
    fields("closeButton", _closeButton);
    fields.Required("bundleDownloadUtilView", _bundleDownloadUtilView);
    fields.Method("OnPlayFirstBattle", &PvpArenaBannerPopup::OnPlayFirstBattle);
    fields.Method("OnClose", &PvpArenaBannerPopup::OnClose);
}

void PvpArenaBannerPopup::SetPlayFirstBattleButtonEnabled(bool enabled) {
    _playFirstBattleButton->SetInteractable(enabled);
}

PvpArenaBannerPopupPresenter::PvpArenaBannerPopupPresenter(ui::LazyViewReference<PvpArenaBannerPopup> bannerPopup,
                                                           bundles::DownloaderHandle pvpBundleDownloader)
    : _bannerPopup(std::move(bannerPopup)), _pvpBundleDownloader(std::move(pvpBundleDownloader)) {}

// The download controller goes first, while the popup view it was given may still exist.
// Initialized() is tested before Value(), so that destroying a presenter whose banner was never
// shown doesn't create the popup just to unsubscribe from it.
PvpArenaBannerPopupPresenter::~PvpArenaBannerPopupPresenter() {
    if (_bundleViewController) _bundleViewController->Dispose();
    if (_bannerPopup.Initialized() && _bannerPopup.Value()) {
        _bannerPopup->PlayFirstBattleClicked.UnsubscribeAll(this);
        _bannerPopup->CloseClicked.UnsubscribeAll(this);
    }
}

void PvpArenaBannerPopupPresenter::ShowBannerPopup() {
    const Ref<PvpArenaBannerPopup> popup = _bannerPopup.Value();
    // A popup factory without the banner's template makes none; there is nothing to show.
    if (!popup) return;
    // Shown a second time, the presenter still holds its handlers from the first: once each.
    popup->PlayFirstBattleClicked.UnsubscribeAll(this);
    popup->CloseClicked.UnsubscribeAll(this);
    popup->PlayFirstBattleClicked.Subscribe(this, &PvpArenaBannerPopupPresenter::OnPlayFirstBattleClicked);
    popup->CloseClicked.Subscribe(this, &PvpArenaBannerPopupPresenter::OnCloseClicked);
    popup->Show();
    ShowDownloadingBundles();
}

// Runs its body once per presenter: the flag stays set, so showing the banner again neither starts
// a second download nor disables a button that OnBundleReady has already enabled.
void PvpArenaBannerPopupPresenter::ShowDownloadingBundles() {
    if (_isDownloadingBundles) return;
    _isDownloadingBundles = true;
    const Ref<PvpArenaBannerPopup> popup = _bannerPopup.Value();
    // Must come before Init: if the content is already there, OnBundleReady enables the button
    // inside that call, and disabling it afterwards would leave it dead.
    popup->SetPlayFirstBattleButtonEnabled(false);
    _bundleViewController = std::make_unique<bundles::BundleDownloadUtilViewController>();
    // The controller may call back at once, when the content is on the device already.
    _bundleViewController->Init(popup->BundleDownloadUtilView(), _pvpBundleDownloader,
                                Guard(this, &PvpArenaBannerPopupPresenter::OnBundleReady), {}, "bannerpopuppvp");
}

// The popup goes with the menus' scene: a download that ends after it, or a dismissal, finds none.
void PvpArenaBannerPopupPresenter::OnBundleReady() {
    const Ref<PvpArenaBannerPopup> popup = _bannerPopup.Value();
    if (!popup) return;
    popup->BundleDownloadUtilView()->DisableView();
    popup->SetPlayFirstBattleButtonEnabled(true);
}

// Hides the banner and drops its click handlers, but leaves the download controller alive; the
// destructor disposes of it.
void PvpArenaBannerPopupPresenter::Dismiss() {
    // A popup never shown was never made.
    if (!_bannerPopup.Initialized()) return;
    const Ref<PvpArenaBannerPopup> popup = _bannerPopup.Value();
    if (!popup) return;
    popup->Dismiss();
    popup->PlayFirstBattleClicked.UnsubscribeAll(this);
    popup->CloseClicked.UnsubscribeAll(this);
}

void PvpArenaBannerLoadingPopup::OnCreate() {
    PopupView::OnCreate();
    // Neither the back key nor a tap beside it closes it: the start does.
    SetCanDismiss(false);
}

// Safe to repeat: a call while the popup is up only puts the state back to Connecting, without a
// second Show.
void PvpArenaBannerLoadingPopup::ShowLoading() {
    _state = ArenaLoadingPopupState::Connecting;
    if (!IsShowing()) Show();
}

// The result and the message are both ignored, so every outcome closes the popup in the same way.
void PvpArenaBannerLoadingPopup::Close(ArenaPopupCloseResult, const std::string&) {
    Dismiss();
}

PvpPinOnboardingArenaPopupPresenter::PvpPinOnboardingArenaPopupPresenter(ui::PopupFactory& popups)
    : _loadingPopup(popups.GetLazy<PvpArenaBannerLoadingPopup>()),
      _dialogPopup(popups.GetPreloaded<menus::DialogPopup>()) {}

IArenaLoadingPopup& PvpPinOnboardingArenaPopupPresenter::ShowArenaLoadingPopup() {
    PvpArenaBannerLoadingPopup& popup = *_loadingPopup.Value();
    popup.ShowLoading();
    return popup;
}

// The work is queued, so the lambda copies msgKey: the caller's string may be gone by the time it
// runs. The dialog is optional, and the loading popup is dismissed even when there is no dialog to
// show.
void PvpPinOnboardingArenaPopupPresenter::ShowConnectionError(const std::string& msgKey) {
    core::MainQueueDispatcher::Dispatch(Guard(this, [this, msgKey] {
        if (_dialogPopup) {
            _dialogPopup->SetInfo(Localization::Get(ErrorNoConnectionTitleKey), Localization::Get(msgKey)).Show();
        }
        if (_loadingPopup.Initialized() && _loadingPopup.Value()) _loadingPopup->Dismiss();
    }));
}

bool PvpPinOnboardingArenaPopupPresenter::CheckArenaAuxiliaryPopups(campaign::Missions*, const std::function<void()>&,
                                                                    std::string& notStartedReason) {
    // Clears whatever an earlier check left in the caller's string; the answer is false whatever
    // the missions are.
    notStartedReason.clear();
    return false;
}

void PvpProgressRewardPopupView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("pvpArenaTitleText", _pvpArenaTitleText);
    fields.Required("prizeTypeText", _prizeTypeText);
    fields.Required("prizeNameText", _prizeNameText);
    fields.Required("prizeImage", _prizeImage);
    fields.Required("getItButton", _getItButton);
}

void PvpProgressRewardPopupView::OnCreate() {
    ComponentView::OnCreate();
    _getItButton->Clicked.Subscribe(this, &PvpProgressRewardPopupView::OnGetIt);
}

// Overwrites all four widgets on each call, so nothing of an earlier prize remains. The widgets
// are used without null tests because Describe marks them Required.
void PvpProgressRewardPopupView::Setup(const ViewInfo& info) {
    _pvpArenaTitleText->SetText(info.PvpArenaTitle);
    _prizeTypeText->SetText(info.PrizeType);
    _prizeNameText->SetText(info.PrizeName);
    _prizeImage->SetSprite(info.PrizeImageSprite);
}

}  // namespace karvex::pvp
