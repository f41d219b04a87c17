/*
 * Fills and drives the panels around an event's main screen: the row of required weapons, the
 * popup that explains them, the toast strip, and the buttons that can wait for a bundle download.
 * The views hold widgets and turn presses into signals, while controllers subscribe to those
 * signals, compute what to show and push it into the views. Controllers and presenters keep an
 * event's id and look the event up again when they need it, so a lookup may come back null after
 * the list changes. Presses that concern weapons end in ArsenalLiveEventPresenter, which hands a
 * weapon list to the shared arsenal view and then opens its screen. Controllers unsubscribe from
 * their views in their destructors, because a view can outlive its controller.
 */
#include "game/liveevents/screens/event_panels.h"

#include <algorithm>

#include "base/fields.h"
#include "base/format.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/tween/transform_tweens.h"
#include "engine/tween/tween.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/localization/localization.h"
#include "framework/localization/numbers.h"
#include "framework/localization/widget_localization.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "framework/ui/text/label_helpers.h"
#include "game/app/app.h"
#include "game/app/holdings.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/views/download_util.h"
#include "game/challenges/tournament/tournament_manager.h"
#include "game/liveevents/hub/async_loading.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/live_events_localization.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/live_event_presentation.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"
#include "game/weapons/screens/arsenal.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(RequiredElementView);
KARVEX_COMPONENT(RequiredView);
KARVEX_COMPONENT(EventRequiredWeaponPopup);
KARVEX_COMPONENT(ToastInfoView);
KARVEX_COMPONENT(ButtonWithAsyncBundleDownloaderView);

namespace {

using localization::Localization;

// The sprite is picked by name, the category's enum name followed by "Icon", so renaming an
// enumerator also changes which picture is asked for.
Sprite CategoryIcon(weapons::Category category) {
    // The hub's resources come with its bundle, which may not be loaded, and may hold no bullet pictures.
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    if (!resources || !resources->GetBulletSpriteSelector()) return {};
    return resources->GetBulletSpriteSelector()->SelectSprite(Format("{0}Icon", EnumName(category)));
}

// Folds two kinds of absence into one: an event without a filter and a filter without a category
// list both give an empty vector, so callers need to test for emptiness alone.
std::vector<weapons::Category> ValidCategories(const LiveEvent& event) {
    // An event sent without a filter names no category.
    if (!event.pointProcessorFilter) return {};
    return event.pointProcessorFilter->GetValidWeaponCategories().value_or(std::vector<weapons::Category>{});
}

}  // namespace

// Both references may be empty. Without the arsenal no weapon list is set, and without the screen
// presenter nothing is opened.
ArsenalLiveEventPresenter::ArsenalLiveEventPresenter(Ref<ui::ScreenViewPresenter> viewPresenter,
                                                     const LiveEvent& liveEvent, Ref<weapons::Arsenal> arsenal)
    : _viewPresenter(std::move(viewPresenter)), _eventId(liveEvent.id), _arsenal(std::move(arsenal)) {}

const LiveEvent* ArsenalLiveEventPresenter::Event() const {
    return FindListedEvent(_eventId);
}

// Picks the available weapons of one category out of the given list and orders them for the
// arsenal, weakest first.
std::vector<Ref<weapons::WeaponData>> ArsenalLiveEventPresenter::WeaponsOfCategory(
    const std::vector<Ref<weapons::WeaponData>>& all, weapons::Category category) {
    std::vector<Ref<weapons::WeaponData>> list;
    for (const Ref<weapons::WeaponData>& weapon : all) {
        // The profile's list holds tracked weapons: one unloaded with its catalogue is left out.
        if (weapon && weapon->WeaponCategory() == category && weapon->Available()) list.push_back(weapon);
    }
    // Orders by damage, and puts an ordinary weapon before a special one of equal damage. A
    // special of 40, a plain 25 and a plain 40 come out as plain 25, plain 40, special 40. The
    // sort is stable, so weapons equal on both counts keep the order of the source list.
    std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) {
        if (a->BaseParams().Damage() != b->BaseParams().Damage())
            return a->BaseParams().Damage() < b->BaseParams().Damage();
        return !a->IsSpecial() && b->IsSpecial();
    });
    return list;
}

// A restriction to named weapons wins over the category: the argument is then ignored and the
// filter's own weapons are shown. The category decides when the event has no such restriction, has
// no filter, or is gone from the list.
void ArsenalLiveEventPresenter::OpenArsenalBasedOnPointProcessorFilterRequirements(weapons::Category category) {
    const LiveEvent* event = Event();
    std::vector<Ref<weapons::WeaponData>> list;
    if (event && event->pointProcessorFilter && event->pointProcessorFilter->HasWeaponIdRestriction()) {
        list = event->pointProcessorFilter->ValidWeapons().value_or(std::vector<Ref<weapons::WeaponData>>{});
    } else {
        list = WeaponsOfCategory(App::User().AllWeapons(), category);
        if (_arsenal) _arsenal->SetWeaponShowList(list);
    }
    OpenArsenalWithWeaponList(std::move(list));
}

// The list is set before the screen is presented, so that the arsenal comes up already narrowed to
// it. The screen is opened even when there is no arsenal view to narrow.
void ArsenalLiveEventPresenter::OpenArsenalWithWeaponList(std::vector<Ref<weapons::WeaponData>> weaponList) {
    if (_arsenal) _arsenal->SetWeaponShowList(std::move(weaponList));
    PresentArsenal();
}

// Narrows the arsenal when the event allows exactly one category. With {Shotgun} it opens on the
// list for shotguns; with {Shotgun, Pistol}, with no category or with the event gone, the screen
// opens and the arsenal's current weapon list is left untouched.
void ArsenalLiveEventPresenter::OpenArsenal() {
    const LiveEvent* event = Event();
    const std::vector<weapons::Category> categories =
        event ? ValidCategories(*event) : std::vector<weapons::Category>{};
    if (categories.size() == 1) {
        OpenArsenalBasedOnPointProcessorFilterRequirements(categories.front());
        return;
    }
    PresentArsenal();
}

// The last step of every way into the arsenal in this class. It sets no weapon list itself, so a
// caller that wants one must set it first.
void ArsenalLiveEventPresenter::PresentArsenal() {
    // A build whose menus have no arsenal screen leaves the press doing nothing rather than opening an empty screen.
    if (!_viewPresenter) return;
    const auto arsenal =
        _viewPresenter->GetScreenViewController<menus::ArsenalScreenViewController>(menus::MenusScreen::Arsenal);
    if (!arsenal) return;
    arsenal->MarkShouldGoBackAfterEquipping();
    _viewPresenter->PresentScreenViewController(arsenal);
}

void RequiredElementView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("icon", _icon);
    fields.Required("elementText", _elementText);
    fields.Required("button", _button);
    fields.Required("border", _border);
}

void RequiredElementView::OnCreate() {
    // The category is read when the press comes, not when the handler is attached, so subscribing
    // here works although Setup assigns the category later.
    _button->Clicked.Subscribe(this, [this] { ButtonClick(_category); });
}

void RequiredElementView::OnDestroy() {
    // The button stands on the element's own object and may be destroyed first with it.
    if (_button) _button->Clicked.UnsubscribeAll(this);
    ButtonClick.Clear();
}

void RequiredElementView::Setup(const ViewInfo& info, bool disableBorder) {
    _category = info.Category;
    _icon->SetSprite(info.Icon);
    _elementText->SetText(ToUpper(info.LocalizedText));
    _border->SetActive(!disableBorder);
}

// Turns the element into an invisible spacer. Its own object stays active so that it still takes
// up a place in the row, and hiding the children is not enough to stop presses, because the button
// stands on that object itself; hence it is disabled separately.
void RequiredElementView::Setup() {
    for (const Ref<Transform>& child : GetTransform().Children()) child->GetSceneObject().SetActive(false);
    _button->SetEnabled(false);
}

void RequiredView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("requiredElementViewTemplate", _requiredElementViewTemplate);
    fields.Required("title", _title);
    fields.Required("requiredElementViewRoot", _requiredElementViewRoot);
    fields.Required("resizeGroupFontSize", _resizeGroupFontSize);
}

void RequiredView::OnDestroy() {
    ButtonClick.Clear();
}

// Builds one element for each entry, in the given order. Elements are appended and earlier ones
// are not removed, so this is meant to run once for a view. An empty list leaves the title with no
// elements under it.
void RequiredView::Setup(const std::vector<RequiredElementView::ViewInfo>& viewsInfo) {
    _title->SetText(ToUpper(Localization::Get("Required")));
    const std::size_t count = viewsInfo.size();
    for (std::size_t i = 0; i < count; ++i) {
        const Ref<RequiredElementView> element = Instantiate(_requiredElementViewTemplate, _requiredElementViewRoot);
        // The copy is switched on explicitly, so the template itself can be kept inactive in the
        // scene.
        element->GetSceneObject().SetActive(true);
        // The border is dropped on the last of several elements. With three entries, elements 0
        // and 1 keep it and element 2 loses it; a single entry keeps its border, because the
        // spacer added below follows it.
        element->Setup(viewsInfo[i], i + 1 == count && count > 1);
        element->ButtonClick.Subscribe(this, &RequiredView::OnButtonClick);
        // All the labels join one group so that they end up at a common font size. The spacer's
        // label is left out, as its text is hidden.
        _resizeGroupFontSize->AddText(element->GetText());
        _elements.push_back(element);
    }
    if (count == 1) {
        // A single requirement never fills the row alone.
        const Ref<RequiredElementView> spacer = Instantiate(_requiredElementViewTemplate, _requiredElementViewRoot);
        spacer->GetSceneObject().SetActive(true);
        spacer->Setup();
        _elements.push_back(spacer);
    }
    // The group fits its labels when it is switched on; one already showing fits the new labels now.
    if (_resizeGroupFontSize->GetSceneObject().ActiveInHierarchy()) _resizeGroupFontSize->ForceResize();
}

// Passes the presses of all the elements on through the view's one signal, so that the controller
// need not know the elements.
void RequiredView::OnButtonClick(weapons::Category category) {
    ButtonClick(category);
}

RequiredViewController::RequiredViewController(const core::TagLogger& logger, const LiveEvent& liveEvent,
                                               Ref<RequiredView> view,
                                               ArsenalLiveEventPresenter& arsenalLiveEventPresenter)
    : _logger(logger.WithTags({"required-controller"})),
      _eventId(liveEvent.id),
      _requiredElementView(std::move(view)),
      _arsenalLiveEventPresenter(arsenalLiveEventPresenter) {}

// The handler is bound to this controller, so it has to come off a view that is still alive, or a
// later press would call into a destroyed object.
RequiredViewController::~RequiredViewController() {
    if (_requiredElementView) _requiredElementView->ButtonClick.UnsubscribeAll(this);
}

// Describes what the row shows: the named weapons when the filter restricts to them, otherwise the
// allowed categories. The limit of four elements applies to weapons; categories are listed in
// full.
std::vector<RequiredElementView::ViewInfo> RequiredViewController::BuildElements(const LiveEvent& liveEvent) {
    std::vector<RequiredElementView::ViewInfo> elements;
    const PointProcessorFilter* filter = liveEvent.pointProcessorFilter ? &*liveEvent.pointProcessorFilter : nullptr;
    if (filter && filter->HasWeaponIdRestriction()) {
        const std::vector<Ref<weapons::WeaponData>> weapons =
            filter->ValidWeapons().value_or(std::vector<Ref<weapons::WeaponData>>{});
        for (const Ref<weapons::WeaponData>& weapon : weapons) {
            // The list holds tracked weapons: one unloaded with its catalogue has nothing to show.
            if (!weapon) continue;
            // With five or more weapons the fourth and last element shows its weapon's category in
            // place of its title, to stand for the rest. For six loaded weapons the row reads
            // title, title, title, category; for four it reads four titles. The first count
            // includes unloaded weapons, while the second counts elements already made.
            const bool byCategory = weapons.size() >= 5 && elements.size() >= 3;
            elements.push_back({
                .Icon = CategoryIcon(weapon->WeaponCategory()),
                .LocalizedText = byCategory ? LiveEventsLocalization::LocalizeWeaponCategory(weapon->WeaponCategory())
                                            : weapon->Title(),
                .Category = weapon->WeaponCategory(),
            });
            // Four elements fill the row, so the remaining weapons are not looked at.
            if (elements.size() >= 4) break;
        }
        return elements;
    }
    for (const weapons::Category category : ValidCategories(liveEvent)) {
        elements.push_back({
            .Icon = CategoryIcon(category),
            .LocalizedText = LiveEventsLocalization::LocalizeWeaponCategory(category),
            .Category = category,
        });
    }
    return elements;
}

void RequiredViewController::BuildContent() {
    // Built by the main screen as it makes this controller, right after it found the event and made the view.
    const LiveEvent* event = FindListedEvent(_eventId);
    _requiredElementView->Setup(BuildElements(*event));
    _requiredElementView->ButtonClick.Subscribe(this, &RequiredViewController::OnElementViewClickButton);
}

// The pressed element supplies its category, but when the event names its weapons the presenter
// ignores it, and every element opens the same list.
void RequiredViewController::OnElementViewClickButton(weapons::Category category) {
    App::MenuMusic().PlayPressArsenalClip();
    _arsenalLiveEventPresenter.OpenArsenalBasedOnPointProcessorFilterRequirements(category);
}

void EventRequiredWeaponPopup::Describe(Fields& fields) {
    PopupView::Describe(fields);
    fields.Required("cancelButton", _cancelButton);
    fields.Required("arsenalButton", _arsenalButton);
    fields.Required("cancelButtonLabel", _cancelButtonLabel);
    fields.Required("arsenalButtonLabel", _arsenalButtonLabel);
    fields.Required("title", _title);
    fields.Required("descriptionLabel", _descriptionLabel);
    fields.Required("deziveRifleLabel", _deziveRifleLabel);
    fields.Required("assaultRifleLabel", _assaultRifleLabel);
    fields.Required("shotgunLabel", _shotgunLabel);
    fields.Required("pistolLabel", _pistolLabel);
    fields.Required("requiredWeaponLabel", _requiredWeaponLabel);
    fields.Required("deziveRifleItem", _deziveRifleItem);
    fields.Required("assaultRifleItem", _assaultRifleItem);
    fields.Required("shotgunItem", _shotgunItem);
    fields.Required("pistolItem", _pistolItem);
}

// Wires the two buttons and fills in the texts that do not depend on the event. What does depend
// on it is set by ShowRequiredWeapons.
void EventRequiredWeaponPopup::OnCreate() {
    PopupView::OnCreate();
    _cancelButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayBackButtonClip();
        Dismiss(false);
    });
    _arsenalButton->Clicked.Subscribe(this, [this] {
        App::MenuMusic().PlayPressArsenalClip();
        // The signal has to be raised before the popup is dismissed: Dismiss clears its listeners,
        // so in the other order nobody would hear the press.
        ToArsenalClick();
        Dismiss(false);
    });
    _cancelButtonLabel->SetText(ToUpper(Localization::Get("Cancel")));
    _arsenalButtonLabel->SetText(ToUpper(Localization::Get("RecomendedArsenal")));
    _title->SetText(ToUpper(Localization::Get("RecomendedTitle")));
    _descriptionLabel->SetText(localization::RichTextLocalization::Get("RequiredContent"));
    _deziveRifleLabel->SetText(Localization::Get("WeaponCategoryDezive"));
    _assaultRifleLabel->SetText(Localization::Get("WeaponCategoryAssault"));
    _shotgunLabel->SetText(Localization::Get("WeaponCategoryShotgun"));
    _pistolLabel->SetText(Localization::Get("WeaponCategoryPistol"));
}

// Hides all four items before showing the wanted ones, so the popup can be shown again for another
// event without keeping the earlier event's categories. A category with no item here is skipped,
// and a repeated one changes nothing.
void EventRequiredWeaponPopup::ShowCategories(const std::vector<weapons::Category>& categories) {
    for (const Ref<SceneObject>& item : {_deziveRifleItem, _assaultRifleItem, _shotgunItem, _pistolItem}) {
        item->SetActive(false);
    }
    for (const weapons::Category category : categories) {
        switch (category) {
            case weapons::Category::DeziveRifle: _deziveRifleItem->SetActive(true); break;
            case weapons::Category::AssaultRifle: _assaultRifleItem->SetActive(true); break;
            case weapons::Category::Shotgun: _shotgunItem->SetActive(true); break;
            case weapons::Category::Pistol: _pistolItem->SetActive(true); break;
            default: break;
        }
    }
}

// Reads the item's own active flag, not whether it is visible on screen, so the answer does not
// depend on the popup itself being shown.
bool EventRequiredWeaponPopup::IsCategoryShown(weapons::Category category) const {
    switch (category) {
        case weapons::Category::DeziveRifle: return _deziveRifleItem->ActiveSelf();
        case weapons::Category::AssaultRifle: return _assaultRifleItem->ActiveSelf();
        case weapons::Category::Shotgun: return _shotgunItem->ActiveSelf();
        case weapons::Category::Pistol: return _pistolItem->ActiveSelf();
        default: return false;
    }
}

// Names just the first required weapon, even when several are given: for {A, B} the label shows
// A's title in upper case.
void EventRequiredWeaponPopup::ShowRequiredWeapons(const std::vector<weapons::Category>& requiredWeaponCategories,
                                                   const std::vector<Ref<weapons::WeaponData>>& requiredWeapons) {
    ShowCategories(requiredWeaponCategories);
    // The emptiness test must come first, since front() on an empty vector is undefined. The
    // second test covers a weapon unloaded with its catalogue; the label is then hidden, even if a
    // later weapon in the list is still loaded.
    const bool named = !requiredWeapons.empty() && requiredWeapons.front();
    _requiredWeaponLabel->GetSceneObject().SetActive(named);
    if (named) _requiredWeaponLabel->SetText(ToUpper(requiredWeapons.front()->Title()));
    Show();
}

void EventRequiredWeaponPopup::ShowRequiredWeapons(const std::vector<weapons::Category>& requiredWeaponCategories) {
    ShowCategories(requiredWeaponCategories);
    Show();
}

// Listeners last for one showing, so a caller has to subscribe to ToArsenalClick again each time
// it shows the popup. The argument is ignored: the base class is always given false, even when a
// caller passes true.
void EventRequiredWeaponPopup::Dismiss(bool /*instant*/) {
    ToArsenalClick.Clear();
    PopupView::Dismiss(false);
}

void ToastInfoView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("toastInfoText", _toastInfoText);
    fields.Required("button", _button);
    // The four animation settings are read without Required, unlike the text and the button above,
    // which the strip cannot work without.
    fields("animationDuration", _animationDuration);
    fields("animationVibrato", _animationVibrato);
    fields("animationElasticity", _animationElasticity);
    fields("animationLoops", _animationLoops);
    // The strip's button calls this from its template's "onClick".
    fields.Method("OnButtonClick", &ToastInfoView::OnButtonClick);
}

void ToastInfoView::OnDestroy() {
    ClickButton.Clear();
    // The button stands on the strip's own object and may be destroyed first with it.
    if (_button) _button->Clicked.Clear();
}

void ToastInfoView::Setup(const std::string& infoText) {
    _toastInfoText->SetText(localization::RichTextLocalization::ConvertFormat(infoText));
}

void ToastInfoView::OnButtonClick() {
    ClickButton();
}

// Shakes the strip sideways to answer a press on a button that cannot be used now. A loop count of
// 0 or less plays the shake once.
void ToastInfoView::PlayToastInfoDeniedAnimation() {
    Transform& transform = GetTransform();
    // A request during a running shake is dropped, so that punches do not pile up on a strip that
    // is already out of its place.
    if (tween::IsTweening(&transform)) return;
    tween::PunchPosition(transform, {-2, 0, 0}, _animationDuration, _animationVibrato,
                         static_cast<float>(_animationElasticity))
        .SetLoops(std::max(1, _animationLoops));  // a template's -1 would shake the strip without end
}

// The view must exist at this point, because the constructor subscribes to it at once. The later
// null checks are for a view that has gone in the meantime.
ToastInfoViewController::ToastInfoViewController(const core::TagLogger& logger, Ref<ToastInfoView> toastInfoView,
                                                 const LiveEvent& liveEvent,
                                                 LiveEventPresentation& liveEventPresentation,
                                                 ArsenalLiveEventPresenter& arsenalLiveEventPresenter)
    : _logger(logger.WithTags({"toast-info-controller"})),
      _toastInfoView(std::move(toastInfoView)),
      _eventId(liveEvent.id),
      _liveEventPresentation(liveEventPresentation),
      _arsenalLiveEventPresenter(arsenalLiveEventPresenter) {
    // The most derived handling, whichever controller this is.
    _toastInfoView->ClickButton.Subscribe(this, [this] { OnClickButton(); });
}

ToastInfoViewController::~ToastInfoViewController() {
    if (_toastInfoView) _toastInfoView->ClickButton.UnsubscribeAll(this);
}

const LiveEvent* ToastInfoViewController::Event() const {
    return FindListedEvent(_eventId);
}

// Whether the shake is allowed follows the last presentation: PresentDefault turns it on and
// PresentLeaderboard turns it off, because there the strip speaks of points and not of why the
// event can't be played.
void ToastInfoViewController::PlayToastInfoDeniedAnimation() {
    if (_canShowDeniedAnimation && _toastInfoView) _toastInfoView->PlayToastInfoDeniedAnimation();
}

// Tells the player why the event can't be played.
void ToastInfoViewController::PresentDefault() {
    _canShowDeniedAnimation = true;
    const LiveEvent* event = Event();
    // An event gone from the list, or a screen without the strip, has nothing to tell.
    if (!event || !_toastInfoView) return;
    const LiveEventPlayEligibility eligibility = event->GetPlayEligibility();
    // The strip appears when both conditions hold. A running event whose player is in no squad
    // shows the reason; a running event that can be played hides the strip, and so does one that
    // is not running, whatever the eligibility.
    const bool shown = eligibility != LiveEventPlayEligibility::CanPlay && event->IsEventRunning();
    if (shown) {
        _toastInfoView->Setup(
            ToUpper(LiveEventsLocalization::LocalizePlayEligibility(event->localizationKey, eligibility)));
    }
    _toastInfoView->GetSceneObject().SetActive(shown);
}

// Tells how many points unlock the leaderboard, in the event's own wording. A requirement of 1500
// reads 1,500 in English. The shake is switched off first, so that holds on the early returns too.
void ToastInfoViewController::PresentLeaderboard() {
    _canShowDeniedAnimation = false;
    const LiveEvent* event = Event();
    // An event without a leaderboard has no leaderboard tab to say anything on.
    if (!event || !_toastInfoView || !event->leaderboard) return;
    if (event->leaderboard->IsUnlocked(event->progress)) return;
    // The points are grouped as the player's language writes numbers, like every number the screens show.
    _toastInfoView->Setup(
        ToUpper(Format(LiveEventsLocalization::Get(event->localizationKey, "LeaderboardUnlockRequirement"),
                       localization::Number(event->leaderboard->PointsToUnlock()))));
    _toastInfoView->GetSceneObject().SetActive(true);
}

// Leads the player to whatever removes the obstacle. The eligibility is worked out again at the
// press, so the action follows the present state even if the strip's text was set earlier.
void ToastInfoViewController::DefaultOnClickButton() {
    const LiveEvent* event = Event();
    // An event gone from the list meanwhile has no fix to lead to.
    if (!event) return;
    switch (event->GetPlayEligibility()) {
        case LiveEventPlayEligibility::NotInASquad:
            App::MenuMusic().PlayButtonPressClip();
            _liveEventPresentation.JoinASquad();
            break;
        case LiveEventPlayEligibility::InvalidWeapon:
        case LiveEventPlayEligibility::InvalidWeaponCategory: {
            App::MenuMusic().PlayPressArsenalClip();
            // The first allowed category decides what opens: {Shotgun, Pistol} leads to the
            // shotguns. None stands in when there is no category, which has no effect for an event
            // that names its weapons, since the presenter then uses the filter's own list.
            const std::vector<weapons::Category> categories = ValidCategories(*event);
            _arsenalLiveEventPresenter.OpenArsenalBasedOnPointProcessorFilterRequirements(
                categories.empty() ? weapons::Category::None : categories.front());
            break;
        }
        // The other outcomes have nothing here to lead to, so the press makes no sound and does
        // nothing.
        default: break;
    }
}

// The tab provider is kept by reference and must outlive this controller. The base constructor
// subscribes to the strip before that reference is bound, which works because the handler reads it
// only when a press arrives.
TabAwareToastInfoViewController::TabAwareToastInfoViewController(const core::TagLogger& logger,
                                                                 Ref<ToastInfoView> toastInfoView,
                                                                 const LiveEvent& liveEvent,
                                                                 LiveEventPresentation& liveEventPresentation,
                                                                 const ICurrentTabProvider& currentTabProvider,
                                                                 ArsenalLiveEventPresenter& arsenalLiveEventPresenter)
    : ToastInfoViewController(logger, std::move(toastInfoView), liveEvent, liveEventPresentation,
                              arsenalLiveEventPresenter),
      _currentTabProvider(currentTabProvider) {}

// Asks for the current tab at the moment of the call, so it has to be called again after the tab
// changes, and after the provider has taken over the new tab.
void TabAwareToastInfoViewController::Present() {
    if (_currentTabProvider.CurrentContentId() == LiveEventContentId::Id::Leaderboard) {
        PresentLeaderboard();
    } else {
        PresentDefault();
    }
}

// On the leaderboard tab the strip states a number of points to reach, which no screen can settle
// at once, so a press there is ignored.
void TabAwareToastInfoViewController::OnClickButton() {
    if (_currentTabProvider.CurrentContentId() != LiveEventContentId::Id::Leaderboard) DefaultOnClickButton();
}

void ButtonWithAsyncBundleDownloaderView::Describe(Fields& fields) {
    Component::Describe(fields);
    fields.Required("bundleDownloadUtilTemplate", _bundleDownloadUtilTemplate);
    fields.Required("bundleDownloadUtilAnchoringAid", _bundleDownloadUtilAnchoringAid);
    fields.Required("button", _button);
    fields.Required("textButton", _textButton);
    fields("colorEnabled", _colorEnabled);
    fields("colorDisabled", _colorDisabled);
}

void ButtonWithAsyncBundleDownloaderView::OnDestroy() {
    ButtonClick.Clear();
    // The button may be destroyed first with the view's object.
    if (_button) _button->Clicked.UnsubscribeAll(this);
}

// Attaches the press handler and creates the download overlay, so it belongs once at the start of
// the view's life; later changes go through UpdateUi. BundleDownloadUtilView has the new overlay
// to return only after this has run.
void ButtonWithAsyncBundleDownloaderView::Setup(const ViewInfo& info) {
    _button->Clicked.Subscribe(this, [this] { ButtonClick(); });
    _bundleDownloadUtilView = Instantiate(_bundleDownloadUtilTemplate, Ref<Transform>(&_button->GetTransform()));
    // It lies over the button, out of the button's own row of icon and caption.
    if (const auto rect = _bundleDownloadUtilView->GetComponent<RectTransform>()) rect->SetIgnoresLayout(true);
    _bundleDownloadUtilView->Init(_bundleDownloadUtilAnchoringAid);
    UpdateUi(info);
}

// The two flags act separately: Enabled changes just the colour, while Downloading blocks presses
// and shows the download area. With Enabled false and Downloading false the button looks disabled
// but still takes presses, which GoToEventButtonBundleDownloaderPresenter relies on to answer
// them.
void ButtonWithAsyncBundleDownloaderView::UpdateUi(const ViewInfo& info) {
    if (const Ref<Image> face = _button->GetComponent<Image>())
        face->SetTint(info.Enabled ? _colorEnabled : _colorDisabled);
    _button->SetInteractable(!info.Downloading);
    _bundleDownloadUtilAnchoringAid->GetSceneObject().SetActive(info.Downloading);
    // Despite its name, the field already holds the finished caption: ParseViewInfo has translated
    // the key and put it in upper case, so no lookup is done here.
    _textButton->SetText(info.LocalizationKey);
}

bool ButtonWithAsyncBundleDownloaderView::IsInteractable() const {
    return _button->Interactable();
}

// White is the answer for a button that has no image to tint.
Color ButtonWithAsyncBundleDownloaderView::Tint() const {
    const Ref<Image> face = _button->GetComponent<Image>();
    return face ? face->Tint() : Color::White;
}

// The action may be an empty function; a press while the go button is not enabled then does
// nothing.
GoToEventButtonBundleDownloaderPresenter::GoToEventButtonBundleDownloaderPresenter(
    LiveEventPresentation& liveEventPresentation, std::function<void()> buttonNotEnabledAction)
    : _liveEventPresentation(liveEventPresentation), _buttonNotEnabledAction(std::move(buttonNotEnabledAction)) {}

bool GoToEventButtonBundleDownloaderPresenter::ShouldEnableButton() const {
    return _liveEventPresentation.ShouldEnableGoButton();
}

// Checks the condition again at the press, since the colour shows the state as it was at the last
// UpdateUi and may be out of date.
void GoToEventButtonBundleDownloaderPresenter::GoButton() {
    if (_liveEventPresentation.ShouldEnableGoButton()) {
        _liveEventPresentation.GoButton();
    } else if (_buttonNotEnabledAction) {
        _buttonNotEnabledAction();
    }
}

ModStoreButtonBundleDownloaderPresenter::ModStoreButtonBundleDownloaderPresenter(
    const LiveEvent& liveEvent, LiveEventPresentation& liveEventPresentation)
    : _eventId(liveEvent.id), _liveEventPresentation(liveEventPresentation) {}

// Affects the button's colour and nothing else, as GoButton follows the link without asking it.
bool ModStoreButtonBundleDownloaderPresenter::ShouldEnableButton() const {
    // With no tournament manager held by the game, the store counts as not showable.
    const auto* tournament = app::Holdings::Find<challenges::TournamentManager>();
    return tournament && tournament->CanShow();
}

void ModStoreButtonBundleDownloaderPresenter::GoButton() {
    const LiveEvent* event = FindListedEvent(_eventId);
    // Yields null if the event is gone, has no events hub part or has no store link. The pointer
    // may lead into the listed event, which a reload replaces, so it is used at once and not
    // stored.
    const ViewDeepLink* modStore = event && event->eventsHub ? event->eventsHub->GetModStoreButtonDeepLink() : nullptr;
    // The button is made only with a link; an event gone from the list meanwhile has none to follow.
    if (modStore) _liveEventPresentation.GoToDeepLink(*modStore);
}

// Keeps two loggers: its own with the added tag, and the one it was given, which is passed on to
// the download controller so that this class's tag does not appear there. An empty downloader
// handle means there is no bundle to wait for.
ButtonWithAsyncBundleDownloaderViewController::ButtonWithAsyncBundleDownloaderViewController(
    const core::TagLogger& logger, Ref<ButtonWithAsyncBundleDownloaderView> button,
    bundles::DownloaderHandle bundleDownloader,
    std::unique_ptr<IButtonBundleDownloaderPresenter> buttonBundleDownloaderPresenter, std::string localizationKey)
    : _logger(logger.WithTags({"button-async-bundle-downloader"})),
      _givenLogger(logger),
      _button(std::move(button)),
      _bundleDownloader(std::move(bundleDownloader)),
      _buttonBundleDownloaderPresenter(std::move(buttonBundleDownloaderPresenter)),
      _localizationKey(std::move(localizationKey)) {}

// Both the button's handler and the download controller's callback reach back into this object, so
// they are cut off here, before the members are destroyed.
ButtonWithAsyncBundleDownloaderViewController::~ButtonWithAsyncBundleDownloaderViewController() {
    if (_button) _button->ButtonClick.UnsubscribeAll(this);
    if (_asyncBundleDownloaderViewController) _asyncBundleDownloaderViewController->Dispose();
}

// Asks the presenter anew on each call, so a refresh after the download also picks up a change in
// whether the button is enabled.
ButtonWithAsyncBundleDownloaderView::ViewInfo ButtonWithAsyncBundleDownloaderViewController::ParseViewInfo(
    bool downloading) const {
    return {
        .LocalizationKey = ToUpper(Localization::Get(_localizationKey)),
        .Enabled = _buttonBundleDownloaderPresenter->ShouldEnableButton(),
        .Downloading = downloading,
    };
}

// Setup has to come before the download controller is made, because it creates the overlay that
// the controller is given. With a downloader the button starts out blocked and is released by
// BundleReady; without one it takes presses from the start.
void ButtonWithAsyncBundleDownloaderViewController::Present() {
    _button->ButtonClick.Subscribe(this, &ButtonWithAsyncBundleDownloaderViewController::OnButtonClick);
    _button->Setup(ParseViewInfo(static_cast<bool>(_bundleDownloader)));
    // A button with no bundle to wait for is ready at once.
    if (!_bundleDownloader) return;
    _asyncBundleDownloaderViewController = std::make_unique<AsyncBundleDownloaderViewController>(
        _givenLogger, _button->BundleDownloadUtilView(), _bundleDownloader, "");
    // Subscribed before Present, so that a bundle reported ready during that call still releases
    // the button.
    _asyncBundleDownloaderViewController->BundleReady.Subscribe(this,
                                                                [this] { _button->UpdateUi(ParseViewInfo(false)); });
    _asyncBundleDownloaderViewController->Present();
}

// No check for a running download is needed here, because UpdateUi makes the button not
// interactable for as long as one is going on.
void ButtonWithAsyncBundleDownloaderViewController::OnButtonClick() {
    _buttonBundleDownloaderPresenter->GoButton();
}

}  // namespace karvex::liveevents
