#pragma once

#include <memory>
#include <string>

#include "base/signal.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/popups/popup_view.h"
#include "framework/ui/views/component_view.h"
#include "framework/ui/windows/lazy_view.h"
#include "game/bundles/views/downloader_handle.h"
#include "game/pvp/arena/arena_loading_popup.h"
#include "game/pvp/arena/arena_popup_presenter.h"

namespace karvex {
class Button;
class Image;
class Label;
}  // namespace karvex
namespace karvex::ui {
class PopupFactory;
}
namespace karvex::menus {
class DialogPopup;
}
namespace karvex::bundles {
class BundleDownloadUtilView;
class BundleDownloadUtilViewController;
}  // namespace karvex::bundles

namespace karvex::pvp {

/// The welcome to PvP that the map's pin offers a new player: play a first battle, or close. Play waits for the PvP
/// content.
class PvpArenaBannerPopup : public ui::PopupView {
public:
    using PopupView::Show;

    Signal<> PlayFirstBattleClicked;
    Signal<> CloseClicked;

    void Describe(Fields& fields) override;
    void SetPlayFirstBattleButtonEnabled(bool enabled);
    const Ref<bundles::BundleDownloadUtilView>& BundleDownloadUtilView() const { return _bundleDownloadUtilView; }

private:
    void OnPlayFirstBattle() { PlayFirstBattleClicked(); }
    void OnClose() { CloseClicked(); }

    Ref<Button> _playFirstBattleButton;
    Ref<Button> _closeButton;
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
};

class PvpArenaBannerPopupPresenter : public Tracked {
public:
    PvpArenaBannerPopupPresenter(ui::LazyViewReference<PvpArenaBannerPopup> bannerPopup,
                                 bundles::DownloaderHandle pvpBundleDownloader);
    ~PvpArenaBannerPopupPresenter() override;

    Signal<> PlayFirstBattleClicked;
    Signal<> CloseClicked;

    void ShowBannerPopup();
    void Dismiss();
    /// Only the first time: the play button waits for the PvP content.
    void ShowDownloadingBundles();

private:
    void OnBundleReady();
    void OnPlayFirstBattleClicked() { PlayFirstBattleClicked(); }
    void OnCloseClicked() { CloseClicked(); }

    ui::LazyViewReference<PvpArenaBannerPopup> _bannerPopup;
    bundles::DownloaderHandle _pvpBundleDownloader;
    /// Made at the banner's first show, and none before.
    std::unique_ptr<bundles::BundleDownloadUtilViewController> _bundleViewController;
    bool _isDownloadingBundles = false;
};

/// The loading banner of the first, guided battle: only its presenter closes it. Beyond that it answers the loading
/// popup's interface only because the match starter drives whatever loading popup the presenter hands it: it shows on
/// `ShowLoading`, closes on `Close` and has no timer or end date to show.
class PvpArenaBannerLoadingPopup : public ui::PopupView, public IArenaLoadingPopup {
public:
    using PopupView::Show;

    void Close(ArenaPopupCloseResult result, const std::string& reason) override;
    void SetState(ArenaLoadingPopupState state) override { _state = state; }
    void ShowLoading() override;
    void UpdateEndOfMatchDateTime(DateTime) override {}
    void SetTimeout(int) override {}
    ArenaLoadingPopupState State() const { return _state; }

protected:
    void OnCreate() override;

private:
    ArenaLoadingPopupState _state = ArenaLoadingPopupState::Connecting;
};

/// The popups of the first battle's start from the map: the loading banner, a connection error in a dialog, and never a
/// popup that holds the start back. Nothing raises its cancel: the banner offers none.
class PvpPinOnboardingArenaPopupPresenter final : public Tracked, public IArenaPopupPresenter {
public:
    static constexpr const char* ErrorNoConnectionTitleKey = "ErrorConnectionTitle";
    static constexpr const char* DefaultErrorMsgKey = "TournamentConnectionError";

    explicit PvpPinOnboardingArenaPopupPresenter(ui::PopupFactory& popups);

    using IArenaPopupPresenter::ShowConnectionError;
    IArenaLoadingPopup& ShowArenaLoadingPopup() override;
    /// From any thread: the dialog shows on the main one.
    void ShowConnectionError(const std::string& msgKey) override;
    bool CheckArenaAuxiliaryPopups(campaign::Missions* missions, const std::function<void()>& onSuggestedWeaponEquipped,
                                   std::string& notStartedReason) override;

private:
    ui::LazyViewReference<PvpArenaBannerLoadingPopup> _loadingPopup;
    Ref<menus::DialogPopup> _dialogPopup;
};

/// Announces a PvP progress prize with a button to collect it. The popup factory makes it; no road opens it.
class PvpProgressRewardPopupView : public ui::ComponentView {
public:
    struct ViewInfo {
        std::string PvpArenaTitle;
        std::string PrizeType;
        std::string PrizeName;
        Sprite PrizeImageSprite;
    };

    Signal<> GetItClicked;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);

protected:
    void OnCreate() override;

private:
    void OnGetIt() { GetItClicked(); }

    Ref<Label> _pvpArenaTitleText;
    Ref<Label> _prizeTypeText;
    Ref<Label> _prizeNameText;
    Ref<Image> _prizeImage;
    Ref<Button> _getItButton;
};

}  // namespace karvex::pvp
