#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/scene/component.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_view.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/bundles/views/downloader_handle.h"
#include "game/liveevents/screens/event_screen_parts.h"
#include "game/weapons/model/weapon_types.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class ResizeGroupFontSize;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::bundles {
class BundleDownloadUtilView;
}

namespace karvex::weapons {
class Arsenal;
class WeaponData;
}  // namespace karvex::weapons

namespace karvex::liveevents {

class AsyncBundleDownloaderViewController;
class LiveEventPresentation;
struct LiveEvent;

/// Sends the player to the arsenal on the weapons that count for an event, and back once one is equipped.
class ArsenalLiveEventPresenter {
public:
    ArsenalLiveEventPresenter(Ref<ui::ScreenViewPresenter> viewPresenter, const LiveEvent& liveEvent,
                              Ref<weapons::Arsenal> arsenal);

    void OpenArsenalBasedOnPointProcessorFilterRequirements(weapons::Category category);
    void OpenArsenalWithWeaponList(std::vector<Ref<weapons::WeaponData>> weaponList);
    void OpenArsenal();
    /// The available weapons of a category, weakest first, a plain one before a special one of equal damage.
    static std::vector<Ref<weapons::WeaponData>> WeaponsOfCategory(const std::vector<Ref<weapons::WeaponData>>& all,
                                                                   weapons::Category category);

private:
    const LiveEvent* Event() const;
    /// The arsenal, marked to come back once the player equips a weapon.
    void PresentArsenal();

    Ref<ui::ScreenViewPresenter> _viewPresenter;
    // The event by its id, found again at each press: a refresh of the events list replaces the event records.
    std::string _eventId;
    // Tracked, and the screen is then presented without a list; whether the arsenal's window can be gone when a
    // press reaches here has not been traced.
    Ref<weapons::Arsenal> _arsenal;
};

/// One requirement of an event: a weapon or a weapon category.
class RequiredElementView : public Component {
public:
    struct ViewInfo {
        Sprite Icon;
        std::string LocalizedText;
        weapons::Category Category = weapons::Category::None;
    };

    Signal<weapons::Category> ButtonClick;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info, bool disableBorder);
    /// An empty place in the row.
    void Setup();
    const Ref<Label>& GetText() const { return _elementText; }
    weapons::Category Category() const { return _category; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<Image> _icon;
    Ref<Label> _elementText;
    Ref<Button> _button;
    Ref<SceneObject> _border;
    weapons::Category _category = weapons::Category::None;
};

/// The row of an event's requirements under its heading.
class RequiredView : public Component {
public:
    Signal<weapons::Category> ButtonClick;

    void Describe(Fields& fields) override;
    void Setup(const std::vector<RequiredElementView::ViewInfo>& viewsInfo);
    const std::vector<Ref<RequiredElementView>>& Elements() const { return _elements; }

protected:
    void OnDestroy() override;

private:
    void OnButtonClick(weapons::Category category);

    Ref<RequiredElementView> _requiredElementViewTemplate;
    Ref<Label> _title;
    Ref<Transform> _requiredElementViewRoot;
    /// Sets the names in one size, that of the one that had to shrink most.
    Ref<ui::ResizeGroupFontSize> _resizeGroupFontSize;
    std::vector<Ref<RequiredElementView>> _elements;
};

/// Fills the requirements row once, from the event's weapons or its categories.
class RequiredViewController : public Tracked {
public:
    RequiredViewController(const core::TagLogger& logger, const LiveEvent& liveEvent, Ref<RequiredView> view,
                           ArsenalLiveEventPresenter& arsenalLiveEventPresenter);
    ~RequiredViewController() override;

    void Present() { BuildContent(); }
    void BuildContent();
    /// At most four: every weapon by name up to four, else three names and the fourth's category.
    static std::vector<RequiredElementView::ViewInfo> BuildElements(const LiveEvent& liveEvent);

private:
    void OnElementViewClickButton(weapons::Category category);

    core::TagLogger _logger;
    // The event by its id, found again at the build: a refresh of the events list replaces the event records.
    std::string _eventId;
    // Tracked: the row goes with the screen's view, which may be destroyed before this controller is dropped.
    Ref<RequiredView> _requiredElementView;
    ArsenalLiveEventPresenter& _arsenalLiveEventPresenter;
};

/// Names the weapon categories an event needs, with a way to the arsenal.
class EventRequiredWeaponPopup : public ui::PopupView {
public:
    Signal<> ToArsenalClick;

    void Describe(Fields& fields) override;
    void ShowRequiredWeapons(const std::vector<weapons::Category>& requiredWeaponCategories,
                             const std::vector<Ref<weapons::WeaponData>>& requiredWeapons);
    void ShowRequiredWeapons(const std::vector<weapons::Category>& requiredWeaponCategories);
    /// Drops every listener of the arsenal button, and always closes animated.
    void Dismiss(bool instant = false) override;
    bool IsCategoryShown(weapons::Category category) const;

protected:
    void OnCreate() override;

private:
    void ShowCategories(const std::vector<weapons::Category>& categories);

    Ref<Button> _cancelButton;
    Ref<Button> _arsenalButton;
    Ref<Label> _cancelButtonLabel;
    Ref<Label> _arsenalButtonLabel;
    Ref<Label> _title;
    Ref<Label> _descriptionLabel;
    Ref<Label> _deziveRifleLabel;
    Ref<Label> _assaultRifleLabel;
    Ref<Label> _shotgunLabel;
    Ref<Label> _pistolLabel;
    Ref<Label> _requiredWeaponLabel;
    Ref<SceneObject> _deziveRifleItem;
    Ref<SceneObject> _assaultRifleItem;
    Ref<SceneObject> _shotgunItem;
    Ref<SceneObject> _pistolItem;
};

/// The strip that says why the player cannot play, and shakes when the go button is pressed anyway.
class ToastInfoView : public Component {
public:
    Signal<> ClickButton;

    void Describe(Fields& fields) override;
    void Setup(const std::string& infoText);
    void OnButtonClick();
    void PlayToastInfoDeniedAnimation();
    const Ref<Label>& Text() const { return _toastInfoText; }

protected:
    void OnDestroy() override;

private:
    Ref<Label> _toastInfoText;
    Ref<Button> _button;
    float _animationDuration = 1;
    int _animationVibrato = 10;
    int _animationElasticity = 10;
    int _animationLoops = 1;
};

/// Which tab an event screen shows.
class ICurrentTabProvider {
public:
    virtual ~ICurrentTabProvider() = default;
    virtual LiveEventContentId::Id CurrentContentId() const = 0;
};

/// Tells the toast strip's text from the player's play eligibility, and leads to the fix where there is one.
class ToastInfoViewController : public Tracked {
public:
    ToastInfoViewController(const core::TagLogger& logger, Ref<ToastInfoView> toastInfoView, const LiveEvent& liveEvent,
                            LiveEventPresentation& liveEventPresentation,
                            ArsenalLiveEventPresenter& arsenalLiveEventPresenter);
    ~ToastInfoViewController() override;

    virtual void Present() { PresentDefault(); }
    virtual void OnClickButton() { DefaultOnClickButton(); }
    void PlayToastInfoDeniedAnimation();
    bool CanShowDeniedAnimation() const { return _canShowDeniedAnimation; }

protected:
    void PresentDefault();
    void PresentLeaderboard();
    void DefaultOnClickButton();
    const LiveEvent* Event() const;

    core::TagLogger _logger;
    // Made only with a strip; tracked, since the strip goes with the screen's view, which may be destroyed before this
    // controller is dropped.
    Ref<ToastInfoView> _toastInfoView;
    // The event by its id, found again at each use: a refresh of the events list replaces the event records.
    std::string _eventId;
    LiveEventPresentation& _liveEventPresentation;
    ArsenalLiveEventPresenter& _arsenalLiveEventPresenter;
    bool _canShowDeniedAnimation = false;
};

/// The toast strip that, on the leaderboard tab, tells the points that unlock the leaderboard instead.
class TabAwareToastInfoViewController final : public ToastInfoViewController {
public:
    TabAwareToastInfoViewController(const core::TagLogger& logger, Ref<ToastInfoView> toastInfoView,
                                    const LiveEvent& liveEvent, LiveEventPresentation& liveEventPresentation,
                                    const ICurrentTabProvider& currentTabProvider,
                                    ArsenalLiveEventPresenter& arsenalLiveEventPresenter);

    void Present() override;
    void OnClickButton() override;

private:
    const ICurrentTabProvider& _currentTabProvider;
};

/// A button into content of a bundle: it shows the download in place, and may be pressed once it is there.
class ButtonWithAsyncBundleDownloaderView : public Component {
public:
    struct ViewInfo {
        std::string LocalizationKey;
        bool Enabled = false;
        bool Downloading = false;
    };

    Signal<> ButtonClick;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    void UpdateUi(const ViewInfo& info);
    const Ref<bundles::BundleDownloadUtilView>& BundleDownloadUtilView() const { return _bundleDownloadUtilView; }
    bool IsInteractable() const;
    Color Tint() const;

protected:
    void OnDestroy() override;

private:
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilTemplate;
    Ref<RectTransform> _bundleDownloadUtilAnchoringAid;
    Ref<Button> _button;
    Ref<Label> _textButton;
    Color _colorEnabled = Color::White;
    Color _colorDisabled = Color(0.45f, 0.45f, 0.45f, 1);
    Ref<bundles::BundleDownloadUtilView> _bundleDownloadUtilView;
};

/// Whether a bundle-waiting button counts as enabled, and what a press does.
class IButtonBundleDownloaderPresenter {
public:
    virtual ~IButtonBundleDownloaderPresenter() = default;
    virtual void GoButton() = 0;
    virtual bool ShouldEnableButton() const = 0;
};

/// The go button: it starts the event's play, or else runs what the screen does for a player who may not play.
class GoToEventButtonBundleDownloaderPresenter final : public IButtonBundleDownloaderPresenter {
public:
    GoToEventButtonBundleDownloaderPresenter(LiveEventPresentation& liveEventPresentation,
                                             std::function<void()> buttonNotEnabledAction = {});
    void GoButton() override;
    bool ShouldEnableButton() const override;

private:
    LiveEventPresentation& _liveEventPresentation;
    std::function<void()> _buttonNotEnabledAction;
};

/// The mod-store button: it follows the event's mod-store link.
class ModStoreButtonBundleDownloaderPresenter final : public IButtonBundleDownloaderPresenter {
public:
    ModStoreButtonBundleDownloaderPresenter(const LiveEvent& liveEvent, LiveEventPresentation& liveEventPresentation);
    void GoButton() override;
    bool ShouldEnableButton() const override;

private:
    // The event by its id, found again at the press: a refresh of the events list replaces the event records.
    std::string _eventId;
    LiveEventPresentation& _liveEventPresentation;
};

/// Binds a bundle-waiting button to its downloader and its presenter.
class ButtonWithAsyncBundleDownloaderViewController : public Tracked {
public:
    ButtonWithAsyncBundleDownloaderViewController(
        const core::TagLogger& logger, Ref<ButtonWithAsyncBundleDownloaderView> button,
        bundles::DownloaderHandle bundleDownloader,
        std::unique_ptr<IButtonBundleDownloaderPresenter> buttonBundleDownloaderPresenter, std::string localizationKey);
    ~ButtonWithAsyncBundleDownloaderViewController() override;

    void Present();
    ButtonWithAsyncBundleDownloaderView::ViewInfo ParseViewInfo(bool downloading) const;

private:
    void OnButtonClick();

    core::TagLogger _logger;
    /// The logger as the caller gave it, without this controller's tag, for the bundle controller it makes.
    core::TagLogger _givenLogger;
    // Tracked: the button goes with the screen's view, which may be destroyed before this controller is dropped.
    Ref<ButtonWithAsyncBundleDownloaderView> _button;
    bundles::DownloaderHandle _bundleDownloader;
    std::unique_ptr<IButtonBundleDownloaderPresenter> _buttonBundleDownloaderPresenter;
    std::string _localizationKey;
    std::unique_ptr<AsyncBundleDownloaderViewController> _asyncBundleDownloaderViewController;
};

}  // namespace karvex::liveevents
