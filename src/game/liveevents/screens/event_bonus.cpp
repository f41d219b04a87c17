#include "game/liveevents/screens/event_bonus.h"

#include <algorithm>
#include <map>

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/controls/scroll_view.h"
#include "engine/widgets/controls/slider.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/localization/widget_localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/widget_utils.h"
#include "framework/ui/windows/view_factory.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundle_downloader_factory.h"
#include "game/bundles/bundles.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/gear/gear_data.h"
#include "game/gear/gear_manager.h"
#include "game/gear/store/gear_store_screens.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_panels.h"
#include "game/liveevents/screens/live_event_presentation.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/profile/profile.h"
#include "game/profile/profile_interfaces.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(NotificationView);
KARVEX_COMPONENT(EventBonusView);
KARVEX_COMPONENT(EventBoostItemView);
KARVEX_COMPONENT(EventBoostPopupView);

namespace {

using localization::Localization;

Sprite SelectorSprite(std::string_view name) {
    // The hub's resources come with its bundle, which may not be loaded, and may hold no bullet pictures.
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    if (!resources || !resources->GetBulletSpriteSelector()) return {};
    return resources->GetBulletSpriteSelector()->SelectSprite(name);
}

std::string Converted(std::string_view text) {
    return localization::RichTextLocalization::ConvertFormat(text);
}

}  // namespace

void NotificationView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("notificationCountRoot", _notificationCountRoot);
    fields.Required("notificationCountText", _notificationCountText);
}

void NotificationView::Setup(int count) {
    _count = count;
    _notificationCountRoot->SetActive(count >= 1);
    // In the language's digits and grouping, as the game writes every quantity on screen.
    if (count >= 1) _notificationCountText->SetText(localization::Number(count));
}

void EventBonusView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("infoComponentViewTemplate", _infoComponentViewTemplate);
    fields.Required("eventBonusRoot", _eventBonusRoot);
    fields.Required("bonusHeader", _bonusHeader);
    fields.Required("button", _button);
}

void EventBonusView::OnCreate() {
    _button->Clicked.Subscribe(this, [this] { OnClickButton(); });
}

void EventBonusView::OnDestroy() {
    // The button stands on the panel's own object and may be destroyed first with it.
    if (_button) _button->Clicked.UnsubscribeAll(this);
    OnClickButton.Clear();
}

void EventBonusView::Setup(const ViewInfo& info) {
    for (const Ref<Transform>& child : _eventBonusRoot->Children()) Destroy(child->GetSceneObject());
    _lines.clear();
    if (info.ViewsInfo.empty()) {
        GetSceneObject().SetActive(false);
        return;
    }
    // A rebuild with lines, after one without hid the panel, shows it again.
    GetSceneObject().SetActive(true);
    _bonusHeader->SetText(info.EventBonusLocalizedText);
    for (const InfoComponentView::ViewInfo& line : info.ViewsInfo) {
        const Ref<InfoComponentView> view = Instantiate(_infoComponentViewTemplate, _eventBonusRoot);
        view->GetSceneObject().SetActive(true);  // the line template is authored hidden
        view->Setup(line);
        _lines.push_back(view);
    }
}

EventBonusViewController::EventBonusViewController(const core::TagLogger& logger, const LiveEvent& liveEvent,
                                                   IWinStreakDataProvider* dataProvider,
                                                   Ref<EventBonusView> eventBonusView,
                                                   EventBoostPopupViewController& eventBoostPopupViewController)
    : _logger(logger.WithTags({"event-bonus-controller"})),
      _eventId(liveEvent.id),
      _dataProvider(dataProvider),
      _eventBonusView(std::move(eventBonusView)),
      _eventBoostPopupViewController(eventBoostPopupViewController) {
    App::User().SelectedWeaponChanged.Subscribe(this, [this](const auto&, const auto&) { BuildEventBonus(); });
    _listensToWeapon = true;
}

EventBonusViewController::~EventBonusViewController() {
    Dismiss();
}

EventBonusView::ViewInfo EventBonusViewController::BuildViewInfo(const LiveEvent& liveEvent,
                                                                 IWinStreakDataProvider* dataProvider) {
    EventBonusView::ViewInfo info{.EventBonusLocalizedText =
                                      ToUpper(LiveEventsLocalization::Get(liveEvent.localizationKey, "EventBonus"))};
    // Each line goes into capitals before its colour codes become tags: the markup reads a tag's name as written, and
    // capitals after the conversion would make its "<color=#...>" a "<COLOR=#...>" that it does not know.

    const PointsBaseConfig config = liveEvent.pointsBaseConfig.value_or(PointsBaseConfig());
    if (config.HasWeaponUpgradeBonus()) {
        // A profile that owns no weapon it may select has none selected, and its weapons add nothing.
        const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
        const float value = weapon ? config.GetEventWeaponUpgradeBonus(weapon->UniqueId()) * 100.0f *
                                         static_cast<float>(weapon->TotalUpgrades())
                                   : 0.0f;
        info.ViewsInfo.push_back({
            .LocalizedText = Converted(ToUpper(Format(Localization::Get("LiveEventWeaponBonusFormatted"), value))),
            .Sprite = SelectorSprite("icon_weapons"),
        });
    }
    if (config.HasGearUpgradeBonus()) {
        info.ViewsInfo.push_back({
            .LocalizedText = Converted(ToUpper(
                Format(Localization::Get("LiveEventGearBonusFormatted"), config.GetFormattedEventGearUpgradeBonus()))),
            .Sprite = SelectorSprite("icon_defense"),
        });
    }
    if (dataProvider) {
        const LiveEventWinStreakData streak = dataProvider->GetWinStreakData();
        info.ViewsInfo.push_back({
            .LocalizedText =
                Converted(ToUpper(Format(Localization::Get("LiveEventWinStreakBonusFormatted"), streak.multiplier,
                                         Format("{0}/{1}", streak.winStreak, streak.bucketSize), streak.tier))),
            .Sprite = SelectorSprite("icon_medal"),
        });
    }
    return info;
}

void EventBonusViewController::BuildEventBonus() {
    const LiveEvent* event = FindListedEvent(_eventId);
    // The panel is destroyed with its screen, which a weapon change may follow before the screen dismisses this.
    if (event && _eventBonusView) _eventBonusView->Setup(BuildViewInfo(*event, _dataProvider));
}

void EventBonusViewController::Present() {
    BuildEventBonus();
    _eventBonusView->OnClickButton.Subscribe(this, &EventBonusViewController::OpenEventBoostPopup);
}

void EventBonusViewController::OpenEventBoostPopup() {
    App::MenuMusic().PlayInfoButtonClip();
    // An event gone from a list fetched again since the panel was built has no boosts to show.
    if (const LiveEvent* event = FindListedEvent(_eventId)) _eventBoostPopupViewController.Show(*event, true);
}

void EventBonusViewController::Dismiss() {
    if (_listensToWeapon && App::IsValid()) App::User().SelectedWeaponChanged.UnsubscribeAll(this);
    _listensToWeapon = false;
    if (_eventBonusView) _eventBonusView->OnClickButton.UnsubscribeAll(this);
}

void EventBoostItemView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("OnWeaponSet", _onWeaponSet);
    fields("OnGearSet", _onGearSet);
    fields.Required("root", _root);
    fields("yellowBackground", _yellowBackground);
    fields("orangeBackground", _orangeBackground);
    fields("greenBackground", _greenBackground);
    fields("purchaseLocalizationKey", _purchaseLocalizationKey);
    fields("equipLocalizationKey", _equipLocalizationKey);
    fields("upgradeLocalizationKey", _upgradeLocalizationKey);
    fields("maxedLocalizationKey", _maxedLocalizationKey);
    fields.Required("thumbnailDownloader", _thumbnailDownloader);
    fields("tierText", _tierText);
    fields.Required("fromPercentText", _fromPercentText);
    fields.Required("fromToIndicator", _fromToIndicator);
    fields.Required("toPercentText", _toPercentText);
    fields.Required("button", _button);
    fields.Required("buttonText", _buttonText);
    fields.Required("buttonImage", _buttonImage);
    fields.Required("buttonTextIcon", _buttonTextIcon);
    fields.Required("fromSlider", _fromSlider);
    fields.Required("toSlider", _toSlider);
    fields.Required("equippedMarker", _equippedMarker);
    fields.Required("notificationView", _notificationView);
    // The row's button calls this from its template's "onClick".
    fields.Method("OnButtonClicked", &EventBoostItemView::OnButtonClicked);
}

void EventBoostItemView::CheckContent(ContentReport& report) {
    _onWeaponSet.Check(*this, report);
    _onGearSet.Check(*this, report);
}

void EventBoostItemView::OnDestroy() {
    Clicked.Clear();
}

void EventBoostItemView::Setup(const ViewInfo& info) {
    _info = info;
    // Given its source while off, it loads the picture when it is switched on again.
    _thumbnailDownloader->SetEnabled(false);
    _thumbnailDownloader->textureGetter = info.TextureGetter;
    _thumbnailDownloader->downloaderGetter = info.DownloaderGetter;
    _thumbnailDownloader->bundledTexture = info.BundledTexture;
    _thumbnailDownloader->SetEnabled(true);
    if (_tierText) _tierText->SetText(info.Title);
    // The percent sign where the player's language writes it ("12 %" in French), as every percentage on screen.
    _fromPercentText->SetText(ui::ToPercent(EventBoostPopupView::PercentText(info.FromPercent)));
    _toPercentText->SetText(ui::ToPercent(EventBoostPopupView::PercentText(info.ToPercent)));
    _fromSlider->SetRange(0, info.MaxPercent);
    _toSlider->SetRange(0, info.MaxPercent);
    _fromSlider->SetValue(info.FromPercent);
    _toSlider->SetValue(info.ToPercent);
    _equippedMarker->SetActive(info.ItemState == BoostedItemState::Equipped ||
                               info.ItemState == BoostedItemState::EquippedAndMaxed);
    const auto button = [&](const Sprite& face, const std::string& key, bool icon, bool interactable) {
        _button->GetSceneObject().SetActive(true);
        _buttonImage->SetSprite(face);
        _buttonText->SetText(ToUpper(Localization::Get(key)));
        _buttonTextIcon->SetActive(icon);
        _button->SetInteractable(interactable);
    };
    switch (info.ItemState) {
        case BoostedItemState::NotPurchased: button(_yellowBackground, _purchaseLocalizationKey, false, true); break;
        case BoostedItemState::NotEquipped: button(_orangeBackground, _equipLocalizationKey, false, true); break;
        case BoostedItemState::Equipped: button(_greenBackground, _upgradeLocalizationKey, true, true); break;
        case BoostedItemState::EquippedAndMaxed: button(_greenBackground, _maxedLocalizationKey, false, false); break;
        default: _button->GetSceneObject().SetActive(false); break;
    }
    _fromToIndicator->SetActive(!info.IsMaxedOut);
    _toPercentText->GetSceneObject().SetActive(!info.IsMaxedOut);
    _notificationView->Setup(info.NotificationCount);
    if (info.weapon) _onWeaponSet.Invoke(*this, info.weapon);
    if (info.gear) _onGearSet.Invoke(*this, info.gear);
}

void EventBoostItemView::Show() {
    _root->SetActive(true);
    // A row is copied from the popup's inactive row template, so a template whose `root` is a child would leave the
    // row itself hidden.
    GetSceneObject().SetActive(true);
}

void EventBoostItemView::SetClicked(std::function<void()> action) {
    Clicked.Clear();
    Clicked.Subscribe(this, std::move(action));
}

void EventBoostItemView::OnButtonClicked() {
    Clicked();
}

bool EventBoostItemView::IsEquippedShown() const {
    return _equippedMarker && _equippedMarker->ActiveSelf();
}

bool EventBoostItemView::IsButtonInteractable() const {
    return _button->GetSceneObject().ActiveSelf() && _button->Interactable();
}

std::string EventBoostPopupView::PercentText(float percent) {
    // The general form of a float: at most 7 significant digits and no trailing zeros (12.5, 30, 1.1).
    return Format("{0}", percent);
}

void EventBoostPopupView::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("scroller", _scroller);
    fields.Required("closeButton", _closeButton);
    fields.Required("weaponBoostContainer", _weaponBoostContainer);
    fields.Required("weaponItemsListContainer", _weaponItemsListContainer);
    fields.Required("weaponItemTemplate", _weaponItemTemplate);
    fields.Required("weaponBoostSlider", _weaponBoostSlider);
    fields.Required("weaponBoostText", _weaponBoostText);
    fields.Required("goToArsenalButton", _goToArsenalButton);
    fields.Required("goToArsenalButtonRect", _goToArsenalButtonRect);
    fields.Required("gearBoostContainer", _gearBoostContainer);
    fields.Required("gearItemsListContainer", _gearItemsListContainer);
    fields.Required("gearItemTemplate", _gearItemTemplate);
    fields.Required("gearBoostSlider", _gearBoostSlider);
    fields.Required("gearBoostText", _gearBoostText);
    fields.Required("goToGearStoreButton", _goToGearStoreButton);
    fields.Required("goToGearStoreButtonRect", _goToGearStoreButtonRect);
    fields.Required("autoEquipButton", _autoEquipButton);
    fields.Required("autoEquipButtonRect", _autoEquipButtonRect);
    fields.Required("autoEquipNotification", _autoEquipNotification);
    fields("minAutoEquipXPosition", _minAutoEquipXPosition);
}

void EventBoostPopupView::OnCreate() {
    PopupView::OnCreate();
    _closeButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayBackButtonClip();
        Dismiss(false);
    });
    _goToArsenalButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayPressArsenalClip();
        GoToArsenalClicked();
    });
    _goToGearStoreButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayPressArsenalClip();
        GoToGearStoreClicked();
    });
    _autoEquipButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayButtonPressClip();
        AutoEquipGearsClicked();
    });
}

void EventBoostPopupView::OnLateEnable() {
    PopupView::OnLateEnable();
    StartRoutine(AlignGoToButtonToItemHorizontallyRoutine());
}

Routine EventBoostPopupView::AlignGoToButtonToItemHorizontallyRoutine() {
    // The rows settle over the first frames: the buttons follow them five times.
    for (int pass = 0; pass < 5; ++pass) {
        AlignGoToButtonToItemHorizontally(_goToArsenalButtonRect, _weapons.empty() ? nullptr : _weapons.back(), 0, 0);
        Ref<EventBoostItemView> firstRowEnd;
        if (!_gears.empty()) {
            // The last item of the grid's first row, by their height in the grid.
            const auto rowOf = [](const Ref<EventBoostItemView>& view) {
                return view->GetTransform().LocalPosition().y;
            };
            const float firstRow = rowOf(_gears.front());
            firstRowEnd = _gears.front();
            for (const Ref<EventBoostItemView>& gear : _gears) {
                if (rowOf(gear) == firstRow) firstRowEnd = gear;
            }
        }
        AlignGoToButtonToItemHorizontally(_autoEquipButtonRect, firstRowEnd, itemsLeftPadding, _minAutoEquipXPosition);
        AlignGoToButtonToItemHorizontally(_goToGearStoreButtonRect, _gears.empty() ? nullptr : _gears.back(), 0, 0);
        if (pass < 4) co_await NextFrame();
    }
}

void EventBoostPopupView::AlignGoToButtonToItemHorizontally(const Ref<RectTransform>& buttonRect,
                                                            const Ref<EventBoostItemView>& item, float padding,
                                                            float least) {
    // A button, or an item, that is not laid out inside a rectangle has no edge to measure or to move.
    if (!buttonRect) return;
    const Transform* parent = buttonRect->GetTransform().ParentPointer();
    if (!parent) return;
    const auto parentRect = parent->GetComponent<RectTransform>();
    if (!parentRect) return;
    const float left = parentRect->LocalRect().x;
    Rect placed = buttonRect->RectInParent();
    // The target: the item's right edge, measured from the left edge of the button's parent; 0 without an item, and
    // then the least position does not apply.
    float edge = 0;
    if (item) {
        const auto itemRect = item->GetComponent<RectTransform>();
        if (!itemRect) return;
        edge = std::max(least, itemRect->RectIn(*parent).Max().x - left + padding);
    }
    if (edge <= 0) {
        // Only the left edge goes back to the parent's start; the right edge stays where it was.
        const float right = placed.x + placed.width;
        placed.x = left;
        placed.width = std::max(0.0f, right - left);
        buttonRect->SetRectInParent(placed);
        return;
    }
    placed.x = left + edge - placed.width;
    buttonRect->SetRectInParent(placed);
}

void EventBoostPopupView::Rebuild(std::vector<Ref<EventBoostItemView>>& views, const Ref<EventBoostItemView>& original,
                                  const Ref<Transform>& container,
                                  const std::vector<EventBoostItemView::ViewInfo>& infos, bool isWeapon) {
    for (const Ref<EventBoostItemView>& view : views) {
        if (view) Destroy(view->GetSceneObject());
    }
    views.clear();
    for (const EventBoostItemView::ViewInfo& info : infos) {
        const Ref<EventBoostItemView> view = Instantiate(original, container);
        view->Setup(info);
        // The entry's item is its picture (`BundledTexture`): a weapon in the weapons' section, a gear item in the
        // gear's.
        if (isWeapon) {
            const Ref<weapons::WeaponData> weapon(info.BundledTexture.As<weapons::WeaponData>());
            view->SetClicked([this, weapon, state = info.ItemState] { WeaponClicked(weapon, state); });
        } else {
            const Ref<gear::GearData> gear(info.BundledTexture.As<gear::GearData>());
            view->SetClicked([this, gear, state = info.ItemState] { GearClicked(gear, state); });
        }
        view->Show();
        views.push_back(view);
    }
}

void EventBoostPopupView::SetupUI(const ViewInfo& info) {
    UpdateWeaponBoost(info);
    UpdateGearsBoost(info);
}

void EventBoostPopupView::UpdateWeaponBoost(const ViewInfo& info) {
    if (info.WeaponsViewInfo.empty()) {
        _weaponBoostContainer->SetActive(false);
        return;
    }
    _weaponBoostContainer->SetActive(true);
    float maximum = 0;
    for (const EventBoostItemView::ViewInfo& weapon : info.WeaponsViewInfo)
        maximum = std::max(maximum, weapon.MaxPercent);
    _weaponBoostSlider->SetRange(0, maximum);
    _weaponBoostSlider->SetValue(info.EquippedWeaponBoostPercentValue);
    // "+ 12% LABEL" in English; the percent sign sits where the player's language puts it ("12 %" in French).
    _weaponBoostText->SetText(Format("+ {0} {1}", ui::ToPercent(PercentText(info.EquippedWeaponBoostPercentValue)),
                                     ToUpper(Localization::Get("LiveEventWeaponBonusPointsLabel"))));
    Rebuild(_weapons, _weaponItemTemplate, _weaponItemsListContainer, info.WeaponsViewInfo, true);
}

void EventBoostPopupView::UpdateGearsBoost(const ViewInfo& info) {
    if (info.GearsViewInfo.empty()) {
        _autoEquipButton->SetInteractable(false);
        _gearBoostContainer->SetActive(false);
        // The badge may sit outside the section: a count of an earlier showing would stay on it.
        _autoEquipNotification->Setup(0);
        return;
    }
    _gearBoostContainer->SetActive(true);
    float maximum = 0;
    for (const EventBoostItemView::ViewInfo& gear : info.GearsViewInfo) maximum += gear.MaxPercent;
    _gearBoostSlider->SetRange(0, maximum);
    _gearBoostSlider->SetValue(info.EquippedGearsBoostPercentValue);
    _gearBoostText->SetText(Format("+ {0} {1}", ui::ToPercent(PercentText(info.EquippedGearsBoostPercentValue)),
                                   ToUpper(Localization::Get("LiveEventGearBonusPointsLabel"))));
    Rebuild(_gears, _gearItemTemplate, _gearItemsListContainer, info.GearsViewInfo, false);
    int waiting = 0;
    bool canEquip = false;
    for (const EventBoostItemView::ViewInfo& gear : info.GearsViewInfo) {
        if (gear.ItemState != BoostedItemState::NotEquipped) continue;
        ++waiting;
        const gear::GearData* item = gear.BundledTexture.As<gear::GearData>();
        canEquip = canEquip || (item && item->Owned());
    }
    _autoEquipButton->SetInteractable(canEquip);
    _autoEquipNotification->Setup(waiting);
}

void EventBoostPopupView::ResetScroll() {
    _scroller->ResetPosition();
}

void EventBoostPopupView::SetOnWeaponClicked(std::function<void(Ref<weapons::WeaponData>, BoostedItemState)> handler) {
    WeaponClicked.Clear();
    WeaponClicked.Subscribe(this, std::move(handler));
}

void EventBoostPopupView::SetOnGearClicked(std::function<void(Ref<gear::GearData>, BoostedItemState)> handler) {
    GearClicked.Clear();
    GearClicked.Subscribe(this, std::move(handler));
}

void EventBoostPopupView::SetOnGoToArsenalClicked(std::function<void()> handler) {
    GoToArsenalClicked.Clear();
    GoToArsenalClicked.Subscribe(this, std::move(handler));
}

void EventBoostPopupView::SetOnGoToGearStoreClicked(std::function<void()> handler) {
    GoToGearStoreClicked.Clear();
    GoToGearStoreClicked.Subscribe(this, std::move(handler));
}

void EventBoostPopupView::SetAutoEquipGearsClicked(std::function<void()> handler) {
    AutoEquipGearsClicked.Clear();
    AutoEquipGearsClicked.Subscribe(this, std::move(handler));
}

EventBoostPopupViewController::EventBoostPopupViewController(
    ui::IViewSpawner& popupSpawner, const core::TagLogger& logger, gear::IGearManager& gearManager,
    profile::IWeaponManager& weaponManager, const profile::IPurchaser& purchaser,
    Ref<ui::ScreenViewPresenter> viewPresenter, ArsenalLiveEventPresenter& arsenalLiveEventPresenter)
    : _popupSpawner(popupSpawner),
      _logger(logger.WithTags({"event-boost-popup"})),
      _gearManager(gearManager),
      _weaponManager(weaponManager),
      _purchaser(purchaser),
      _viewPresenter(std::move(viewPresenter)),
      _arsenalLiveEventPresenter(arsenalLiveEventPresenter) {}

EventBoostPopupViewController::~EventBoostPopupViewController() {
    Detach();
}

void EventBoostPopupViewController::Detach() {
    // Nothing to let go of before the popup was first shown.
    if (!_popup) return;
    _popup->Shown.UnsubscribeAll(this);
    _popup->Dismissed.UnsubscribeAll(this);
}

EventBoostPopupView::ViewInfo EventBoostPopupViewController::BuildViewInfo() const {
    EventBoostPopupView::ViewInfo info;
    // The events may have been fetched again without this one while the popup was open: it then lists nothing.
    const LiveEvent* event = FindListedEvent(_eventId);
    if (!event) return info;
    const BoostOverview overview = event->GetBoostOverview(_weaponManager, _gearManager);
    info.EquippedWeaponBoostPercentValue = overview.currentWeaponBonus;
    info.EquippedGearsBoostPercentValue = overview.currentGearBonus;
    for (const BoostedItemOverview<weapons::WeaponData>& weapon : overview.weapons) {
        const Ref<weapons::WeaponData> data = weapon.Item;
        int count = 0;
        if (weapon.ItemState == BoostedItemState::NotPurchased) {
            count = _purchaser.CanAffordWeaponPurchase(*data).value_or(false) ? 1 : 0;
        } else {
            count = _purchaser.HasAnyWeaponUpgradeAffordable(*data) ? 1 : 0;
        }
        info.WeaponsViewInfo.push_back({
            .TextureGetter = [data] { return data->StandardizedThumbnail(); },
            .DownloaderGetter =
                [data] { return App::BundleDownloaderFactory().CreateWeaponStandardizedTextureDownloader(*data); },
            .BundledTexture = Ref<bundles::IBundledTexture>(data.Get()),
            .Title = Format(Localization::Get("WeaponTier"), data->Tier()),
            .FromPercent = weapon.FromPercent,
            .ToPercent = weapon.ToPercent,
            .MaxPercent = weapon.MaxPercent,
            .ItemState = weapon.ItemState,
            .IsMaxedOut = weapon.IsMaxedOut,
            .NotificationCount = count,
            .weapon = data,
        });
    }
    for (const BoostedItemOverview<gear::GearData>& gearItem : overview.gears) {
        const Ref<gear::GearData> data = gearItem.Item;
        const int count = gearItem.ItemState == BoostedItemState::NotPurchased
                              ? (_purchaser.CanAffordGearPurchase(*data).value_or(false) ? 1 : 0)
                              : _purchaser.GetNumberOfGearUpgradeAffordable(*data);
        info.GearsViewInfo.push_back({
            .TextureGetter =
                [data] { return data->GetTextureFromBundle(App::Bundles().GetBundle(gear::GearManager::BundleName)); },
            .DownloaderGetter = [data] { return data->Downloader(); },
            .BundledTexture = Ref<bundles::IBundledTexture>(data.Get()),
            .FromPercent = gearItem.FromPercent,
            .ToPercent = gearItem.ToPercent,
            .MaxPercent = gearItem.MaxPercent,
            .ItemState = gearItem.ItemState,
            .IsMaxedOut = gearItem.IsMaxedOut,
            .NotificationCount = count,
            .gear = data,
        });
    }
    return info;
}

void EventBoostPopupViewController::Show(const LiveEvent& liveEventToShow, bool resetScroll) {
    // The event is kept by its id and found again in the listed events on each rebuild: a refresh of the events list
    // replaces the event records, and a reference kept across it would point at a freed one.
    _eventId = liveEventToShow.id;
    Detach();
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    const Ref<SceneObject> popupTemplate = resources ? resources->GetEventBoostPopupTemplate() : Ref<SceneObject>();
    // Content without the popup's template: the press does nothing beyond a warning, rather than opening an empty
    // window.
    if (!popupTemplate) {
        _logger.LogWarning("The events hub has no boost popup");
        return;
    }
    _popup = _popupSpawner.InstantiateView<EventBoostPopupView>(popupTemplate);
    _popup->Shown.Subscribe(this, [this](ui::WindowView&) { Shown(); });
    _popup->Dismissed.Subscribe(this, [this](ui::WindowView&) { Dismissed(); });
    _popup->SetupUI(BuildViewInfo());
    _popup->SetOnWeaponClicked(Guard(
        this, [this](Ref<weapons::WeaponData> weapon, BoostedItemState state) { OnWeaponClicked(weapon, state); }));
    _popup->SetOnGearClicked(
        Guard(this, [this](Ref<gear::GearData> gear, BoostedItemState state) { OnGearClicked(gear, state); }));
    _popup->SetOnGoToArsenalClicked(Guard(this, [this] { _arsenalLiveEventPresenter.OpenArsenal(); }));
    _popup->SetOnGoToGearStoreClicked(Guard(this, [this] { OpenGearStore(nullptr); }));
    _popup->SetAutoEquipGearsClicked(Guard(this, [this] { AutoEquip(); }));
    _popup->Show();
    if (resetScroll) _popup->ResetScroll();
}

void EventBoostPopupViewController::Dismiss() {
    // A popup already closed by its own close button stays closed: dismissing it again would raise `Dismissed` twice.
    if (_popup && _popup->GetSceneObject().ActiveInHierarchy()) _popup->Dismiss(false);
}

// Rebuilds the open popup; before the first showing there is none.
void EventBoostPopupViewController::SetupUI() {
    if (_popup) _popup->SetupUI(BuildViewInfo());
}

void EventBoostPopupViewController::OpenUpgrades() {
    // A build without the screen leaves the press doing nothing rather than opening an empty screen.
    if (!app::Screens().Has(menus::MenusScreen::Upgrades)) return;
    _viewPresenter->PresentScreenViewController(_viewPresenter->GetScreenViewController(menus::MenusScreen::Upgrades));
}

void EventBoostPopupViewController::OnWeaponClicked(const Ref<weapons::WeaponData>& weapon, BoostedItemState state) {
    switch (state) {
        case BoostedItemState::NotEquipped:
            // The profile refuses, with an error, a weapon it does not let the player put on yet (before the
            // tutorial is done): the press then selects nothing.
            if (!_weaponManager.CanSelectWeapon(weapon)) return;
            App::MenuMusic().PlayChangeWeaponClip();
            _weaponManager.SetSelectedWeapon(weapon);
            _popup->UpdateWeaponBoost(BuildViewInfo());
            break;
        case BoostedItemState::Equipped:
            App::MenuMusic().PlayPressArsenalClip();
            OpenUpgrades();
            break;
        default:
            App::MenuMusic().PlayPressArsenalClip();
            _arsenalLiveEventPresenter.OpenArsenalWithWeaponList({weapon});
            break;
    }
}

void EventBoostPopupViewController::OnGearClicked(const Ref<gear::GearData>& gear, BoostedItemState state) {
    App::MenuMusic().PlayButtonPressClip();
    if (state == BoostedItemState::NotEquipped) {
        _gearManager.EquipGear(gear);
        _popup->UpdateGearsBoost(BuildViewInfo());
        return;
    }
    OpenGearStore(gear);
}

void EventBoostPopupViewController::OpenGearStore(const Ref<gear::GearData>& gear) {
    App::MenuMusic().PlayButtonPressClip();
    // As for the upgrades: no gear store in this build, no screen opened.
    if (!app::Screens().Has(menus::MenusScreen::GearStoreMain)) return;
    const auto store = _viewPresenter->GetScreenViewController<gear::GearStoreMainScreenViewController>(
        menus::MenusScreen::GearStoreMain);
    if (!store) return;
    _viewPresenter->PresentScreenViewController(store);
    if (gear) store->ShowGearSlot(gear->Slot(), gear);
}

void EventBoostPopupViewController::AutoEquip() {
    // As in `BuildViewInfo`: the event may be gone from a list fetched again.
    const LiveEvent* event = FindListedEvent(_eventId);
    if (!event) return;
    for (const BoostedItemOverview<gear::GearData>& gear :
         event->GetBoostOverview(_weaponManager, _gearManager).gears) {
        if (gear.ItemState == BoostedItemState::NotEquipped) _gearManager.EquipGear(gear.Item);
    }
    _popup->UpdateGearsBoost(BuildViewInfo());
}

}  // namespace karvex::liveevents
