#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"
#include "engine/widgets/handlers.h"
#include "engine/widgets/sprite.h"
#include "framework/core/logging/tag_logger.h"
#include "framework/ui/popups/popup_view.h"
#include "game/liveevents/model/points_config.h"
#include "game/liveevents/screens/event_info.h"

namespace karvex {
class Button;
class Image;
class Label;
class RectTransform;
class ScrollView;
class Slider;
class Texture;
class Transform;
}  // namespace karvex

namespace karvex::ui {
class IViewSpawner;
class ScreenViewPresenter;
}  // namespace karvex::ui

namespace karvex::bundles {
class CanvasDownloadableTexture;
class CompositeBundleDownloader;
class IBundledTexture;
}  // namespace karvex::bundles

namespace karvex::gear {
class GearData;
class GearManager;
class IGearManager;
}  // namespace karvex::gear

namespace karvex::profile {
class IPurchaser;
class IWeaponManager;
}  // namespace karvex::profile

namespace karvex::weapons {
class WeaponData;
}

namespace karvex::liveevents {

class ArsenalLiveEventPresenter;
class EventBoostPopupViewController;
class IWinStreakDataProvider;
struct LiveEvent;

/// A badge with a count; hidden below 1.
class NotificationView : public Component {
public:
    void Describe(Fields& fields) override;
    void Setup(int count);
    int Count() const { return _count; }

private:
    Ref<SceneObject> _notificationCountRoot;
    Ref<Label> _notificationCountText;
    int _count = 0;
};

/// The panel of how the loadout raises the event's points: the weapon's and the gear's upgrades and the win streak.
class EventBonusView : public Component {
public:
    struct ViewInfo {
        std::string EventBonusLocalizedText;
        std::vector<InfoComponentView::ViewInfo> ViewsInfo;
    };

    Signal<> OnClickButton;

    void Describe(Fields& fields) override;
    void Setup(const ViewInfo& info);
    const std::vector<Ref<InfoComponentView>>& Lines() const { return _lines; }

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Ref<InfoComponentView> _infoComponentViewTemplate;
    Ref<Transform> _eventBonusRoot;
    Ref<Label> _bonusHeader;
    Ref<Button> _button;
    std::vector<Ref<InfoComponentView>> _lines;
};

/// Fills the bonus panel, again whenever the selected weapon changes, and opens the boost popup from it.
class EventBonusViewController : public Tracked {
public:
    EventBonusViewController(const core::TagLogger& logger, const LiveEvent& liveEvent,
                             IWinStreakDataProvider* dataProvider, Ref<EventBonusView> eventBonusView,
                             EventBoostPopupViewController& eventBoostPopupViewController);
    ~EventBonusViewController() override;

    void Present();
    void Dismiss();
    void BuildEventBonus();
    /// The panel's lines for the event and the loadout.
    static EventBonusView::ViewInfo BuildViewInfo(const LiveEvent& liveEvent, IWinStreakDataProvider* dataProvider);

private:
    void OpenEventBoostPopup();

    core::TagLogger _logger;
    /// The event is looked up by id each time: a reload replaces it in the service's list.
    std::string _eventId;
    IWinStreakDataProvider* _dataProvider;
    // Tracked: the panel goes with its screen, whose owner may dismiss this controller after it.
    Ref<EventBonusView> _eventBonusView;
    EventBoostPopupViewController& _eventBoostPopupViewController;
    bool _listensToWeapon = false;
};

/// One boosted weapon or gear item: its picture, its bonus now and after the next upgrade, and its next step.
class EventBoostItemView : public Component {
public:
    struct ViewInfo {
        std::function<Ref<Texture>()> TextureGetter;
        std::function<std::shared_ptr<bundles::CompositeBundleDownloader>()> DownloaderGetter;
        Ref<bundles::IBundledTexture> BundledTexture;
        std::string Title;
        float FromPercent = 0;
        float ToPercent = 0;
        float MaxPercent = 0;
        BoostedItemState ItemState = BoostedItemState::NotPurchased;
        bool IsMaxedOut = false;
        int NotificationCount = 0;
        Ref<weapons::WeaponData> weapon;
        Ref<gear::GearData> gear;
    };

    Signal<> Clicked;

    void Describe(Fields& fields) override;
    void CheckContent(ContentReport& report) override;
    void Setup(const ViewInfo& info);
    void Show();
    /// Replaces every handler of `Clicked` with this one.
    void SetClicked(std::function<void()> action);
    void OnButtonClicked();
    bool IsEquippedShown() const;
    bool IsButtonInteractable() const;
    const ViewInfo& Info() const { return _info; }

protected:
    void OnDestroy() override;

private:
    /// The calls that the row's template asks for once a setup has given the row its weapon or its gear item; they
    /// are handed that item.
    Handlers _onWeaponSet;
    Handlers _onGearSet;
    Ref<SceneObject> _root;
    Sprite _yellowBackground;
    Sprite _orangeBackground;
    Sprite _greenBackground;
    std::string _purchaseLocalizationKey = "LiveEventBoostBuy";
    std::string _equipLocalizationKey = "LiveEventBoostEquip";
    std::string _upgradeLocalizationKey = "LiveEventBoostUpgrade";
    std::string _maxedLocalizationKey = "LiveEventBoostMaxed";
    // The bundles' image that loads its texture when it is switched on: the game's one kind of downloadable picture.
    Ref<bundles::CanvasDownloadableTexture> _thumbnailDownloader;
    Ref<Label> _tierText;
    Ref<Label> _fromPercentText;
    Ref<SceneObject> _fromToIndicator;
    Ref<Label> _toPercentText;
    Ref<Button> _button;
    Ref<Label> _buttonText;
    Ref<Image> _buttonImage;
    Ref<SceneObject> _buttonTextIcon;
    Ref<Slider> _fromSlider;
    Ref<Slider> _toSlider;
    Ref<SceneObject> _equippedMarker;
    Ref<NotificationView> _notificationView;
    ViewInfo _info;
};

/// How the player's weapons and gear raise an event's points, with a way to change them.
class EventBoostPopupView : public ui::PopupView {
public:
    static constexpr float itemsLeftPadding = 18;

    struct ViewInfo {
        std::vector<EventBoostItemView::ViewInfo> WeaponsViewInfo;
        float EquippedWeaponBoostPercentValue = 0;
        std::vector<EventBoostItemView::ViewInfo> GearsViewInfo;
        float EquippedGearsBoostPercentValue = 0;
    };

    Signal<Ref<weapons::WeaponData>, BoostedItemState> WeaponClicked;
    Signal<Ref<gear::GearData>, BoostedItemState> GearClicked;
    Signal<> GoToArsenalClicked;
    Signal<> GoToGearStoreClicked;
    Signal<> AutoEquipGearsClicked;

    void Describe(Fields& fields) override;
    void SetupUI(const ViewInfo& info);
    void UpdateWeaponBoost(const ViewInfo& info);
    void UpdateGearsBoost(const ViewInfo& info);
    void ResetScroll();
    // Each replaces every handler with this one, so that showing the popup again never doubles one.
    void SetOnWeaponClicked(std::function<void(Ref<weapons::WeaponData>, BoostedItemState)> handler);
    void SetOnGearClicked(std::function<void(Ref<gear::GearData>, BoostedItemState)> handler);
    void SetOnGoToArsenalClicked(std::function<void()> handler);
    void SetOnGoToGearStoreClicked(std::function<void()> handler);
    void SetAutoEquipGearsClicked(std::function<void()> handler);

    const std::vector<Ref<EventBoostItemView>>& Weapons() const { return _weapons; }
    const std::vector<Ref<EventBoostItemView>>& Gears() const { return _gears; }
    /// The percentage as the headlines write it: 12.5, 30.
    static std::string PercentText(float percent);

protected:
    void OnCreate() override;
    void OnLateEnable() override;

private:
    void Rebuild(std::vector<Ref<EventBoostItemView>>& views, const Ref<EventBoostItemView>& original,
                 const Ref<Transform>& container, const std::vector<EventBoostItemView::ViewInfo>& infos,
                 bool isWeapon);
    Routine AlignGoToButtonToItemHorizontallyRoutine();
    /// Puts the button's right edge at `x` from the left edge of its parent, keeping its width; with no item to
    /// follow (`item` empty) its left edge goes to the parent's.
    static void AlignGoToButtonToItemHorizontally(const Ref<RectTransform>& buttonRect,
                                                  const Ref<EventBoostItemView>& item, float padding, float least);

    Ref<ScrollView> _scroller;
    Ref<Button> _closeButton;
    Ref<SceneObject> _weaponBoostContainer;
    Ref<Transform> _weaponItemsListContainer;
    Ref<EventBoostItemView> _weaponItemTemplate;
    Ref<Slider> _weaponBoostSlider;
    Ref<Label> _weaponBoostText;
    Ref<Button> _goToArsenalButton;
    Ref<RectTransform> _goToArsenalButtonRect;
    Ref<SceneObject> _gearBoostContainer;
    Ref<Transform> _gearItemsListContainer;
    Ref<EventBoostItemView> _gearItemTemplate;
    Ref<Slider> _gearBoostSlider;
    Ref<Label> _gearBoostText;
    Ref<Button> _goToGearStoreButton;
    Ref<RectTransform> _goToGearStoreButtonRect;
    Ref<Button> _autoEquipButton;
    Ref<RectTransform> _autoEquipButtonRect;
    Ref<NotificationView> _autoEquipNotification;
    float _minAutoEquipXPosition = 0;
    std::vector<Ref<EventBoostItemView>> _weapons;
    std::vector<Ref<EventBoostItemView>> _gears;
};

/// Opens the boost popup of an event and carries out its rows' steps: buy, equip, upgrade.
class EventBoostPopupViewController : public Tracked {
public:
    EventBoostPopupViewController(ui::IViewSpawner& popupSpawner, const core::TagLogger& logger,
                                  gear::IGearManager& gearManager, profile::IWeaponManager& weaponManager,
                                  const profile::IPurchaser& purchaser, Ref<ui::ScreenViewPresenter> viewPresenter,
                                  ArsenalLiveEventPresenter& arsenalLiveEventPresenter);
    ~EventBoostPopupViewController() override;

    Signal<> Shown;
    Signal<> Dismissed;

    void Show(const LiveEvent& liveEventToShow, bool resetScroll);
    void Dismiss();
    void SetupUI();
    void OpenUpgrades();
    EventBoostPopupView::ViewInfo BuildViewInfo() const;
    const Ref<EventBoostPopupView>& Popup() const { return _popup; }

private:
    void OnWeaponClicked(const Ref<weapons::WeaponData>& weapon, BoostedItemState state);
    void OnGearClicked(const Ref<gear::GearData>& gear, BoostedItemState state);
    void OpenGearStore(const Ref<gear::GearData>& gear);
    void AutoEquip();
    void Detach();

    ui::IViewSpawner& _popupSpawner;
    core::TagLogger _logger;
    gear::IGearManager& _gearManager;
    profile::IWeaponManager& _weaponManager;
    const profile::IPurchaser& _purchaser;
    Ref<ui::ScreenViewPresenter> _viewPresenter;
    ArsenalLiveEventPresenter& _arsenalLiveEventPresenter;
    /// The event is looked up by id each time: a reload replaces it in the service's list.
    std::string _eventId;
    // None before the first showing; the item and auto-equip handlers are set on it, so it is there when they run.
    Ref<EventBoostPopupView> _popup;
};

}  // namespace karvex::liveevents
