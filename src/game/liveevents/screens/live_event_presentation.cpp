#include "game/liveevents/screens/live_event_presentation.h"

#include <algorithm>

#include "framework/ui/popups/loading_and_error_popup_factory.h"
#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/home/menus_navigation_info.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/screens/event_panels.h"
#include "game/liveevents/seasonal/christmas/christmas_presentation.h"
#include "game/liveevents/seasonal/halloween/halloween_presentation.h"
#include "game/liveevents/seasonal/zivazaru/zivaz_aru_event.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
#include "game/menus/screens/weapon_screens.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents {

LiveEventPresentation::LiveEventPresentation(const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
                                             ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner,
                                             ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
                                             ui::PopupFactory& popupFactory)
    : _liveEventId(liveEvent.id),
      _viewPresenter(std::move(viewPresenter)),
      _windowRepository(windowRepository),
      _viewSpawner(viewSpawner),
      _popupViewSpawner(popupViewSpawner),
      _popupFactory(popupFactory),
      _logger(logger.WithTags({"event-controller"})),
      _energyBuyPopupController(std::make_unique<economy::EnergyBuyPopupController>(popupFactory)) {}

LiveEventPresentation::~LiveEventPresentation() = default;

const LiveEvent* LiveEventPresentation::Event() const {
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().LiveEvents();
    return events ? events->GetEvent(_liveEventId) : nullptr;
}

std::shared_ptr<bundles::IBundleDownloader> LiveEventPresentation::GetBundleDownloaderForGameplay() const {
    return nullptr;
}

std::shared_ptr<bundles::IBundleDownloader> LiveEventPresentation::GetBundleDownloader(const std::string& bundleName) {
    bundles::BundleSet set;
    // A name the server gives is only looked up in the manifest.
    if (bundles::IBundle* bundle = App::Bundles().GetBundle(bundleName)) set.push_back(bundle);
    return std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), set);
}

Ref<ui::ILoadingAndErrorPopup> LiveEventPresentation::SpawnLoadingAndErrorPopup() const {
    return ui::LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(_popupFactory);
}

void LiveEventPresentation::JoinASquad() const {
    // A build without the squads' screen leaves the shortcut doing nothing rather than opening an empty screen.
    if (!app::Screens().Has(menus::MenusScreen::ClanScreen)) return;
    _viewPresenter->PresentScreenViewController(
        _viewPresenter->GetScreenViewController(menus::MenusScreen::ClanScreen));
}

void LiveEventPresentation::ShowInvalidWeaponCategoryPopup() {
    const LiveEvent* event = Event();
    const Ref<EventsHubResourceProvider> resources = EventsHubResourceProvider::Get();
    const Ref<SceneObject> popupTemplate = resources ? resources->GetEventRequiredWeaponTemplate() : Ref<SceneObject>();
    // An event gone from the list, or content without the popup's template, has no popup to show.
    if (!event || !popupTemplate) return;
    std::vector<weapons::Category> categories;
    if (event->pointProcessorFilter) {
        categories = event->pointProcessorFilter->GetValidWeaponCategories().value_or(std::vector<weapons::Category>{});
    }
    // The popup spawner hands back the same popup for the template each time; its dismissal drops its listener, so
    // each showing subscribes once.
    const Ref<EventRequiredWeaponPopup> popup =
        _popupViewSpawner.InstantiateView<EventRequiredWeaponPopup>(popupTemplate);
    // The popup is the popup factory's and may stay open after this presentation has gone with its screen (the menus
    // moved on under it): its button then opens nothing rather than calling into what is gone.
    popup->ToArsenalClick.Subscribe(popup.Get(), [this, alive = std::weak_ptr<const bool>(_alive)] {
        if (!alive.expired()) OpenArsenalBasedOnWeaponsAllowed();
    });
    popup->ShowRequiredWeapons(categories, {});
}

Ref<weapons::WeaponData> LiveEventPresentation::BestAllowedWeapon() const {
    // An event gone from a list fetched again, or sent without a filter, names no weapon to open the arsenal on.
    const LiveEvent* event = Event();
    if (!event || !event->pointProcessorFilter) return nullptr;
    const PointProcessorFilter& filter = *event->pointProcessorFilter;
    if (filter.HasWeaponIdRestriction()) {
        const auto& valid = filter.ValidWeapons();
        return valid && !valid->empty() ? valid->front() : nullptr;
    }
    const std::vector<weapons::Category> categories =
        filter.GetValidWeaponCategories().value_or(std::vector<weapons::Category>{});
    std::vector<Ref<weapons::WeaponData>> kept;
    for (const Ref<weapons::WeaponData>& weapon : App::User().AllWeapons()) {
        if (weapon->IsSpecial()) continue;
        if (std::ranges::find(categories, weapon->WeaponCategory()) != categories.end()) kept.push_back(weapon);
    }
    // The owned one with the most upgraded damage, the later on a tie; with none owned, the last one kept.
    const auto key = [](const Ref<weapons::WeaponData>& weapon) {
        return (weapon->Owned() ? 1.0f : 0.0f) * weapon->UpgradedParams().Damage();
    };
    std::stable_sort(kept.begin(), kept.end(), [&](const auto& a, const auto& b) { return key(a) < key(b); });
    return kept.empty() ? nullptr : kept.back();
}

void LiveEventPresentation::OpenArsenalBasedOnWeaponsAllowed() {
    App::MenuMusic().PlayPressArsenalClip();
    const Ref<weapons::WeaponData> target = BestAllowedWeapon();
    // No weapon qualifies (an event without categories, or a restriction that matches none of the player's
    // weapons): the arsenal stays closed rather than opening on an arbitrary weapon.
    if (!target) return;
    const auto arsenal =
        _viewPresenter->GetScreenViewController<menus::ArsenalScreenViewController>(menus::MenusScreen::Arsenal);
    // Menus made without the arsenal screen (some modes' own) open nothing.
    if (!arsenal) return;
    arsenal->SelectWeapon(*target);
    _viewPresenter->PresentScreenViewController(arsenal);
}

bool LiveEventPresentation::ShouldEnableGoButton() const {
    const LiveEvent* event = Event();
    return event && event->GetPlayEligibility() == LiveEventPlayEligibility::CanPlay &&
           event->GetEventState() == LiveEventState::InProgress;
}

bool LiveEventPresentation::HasEnergy(const std::string& energyType, int amount) {
    economy::IEnergy* energy = App::ServicesProvider().GetEnergyService().GetEnergy(energyType);
    return energy && energy->Status().Energy() >= amount;
}

void LiveEventPresentation::ConsumeEnergy(const std::string& energyType, int amount) {
    if (economy::IEnergy* energy = App::ServicesProvider().GetEnergyService().GetEnergy(energyType)) {
        energy->Status().SubtractEnergy(amount);
    }
}

void LiveEventPresentation::ShowBuyEnergyPopup(const std::string& energyType) {
    _energyBuyPopupController->Setup(energyType, true);
    _energyBuyPopupController->Show();
}

bool LiveEventPresentation::IsWeaponCategoryValid() const {
    const LiveEvent* event = Event();
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // With the event gone from the list, or no weapon selected, there is nothing to let through.
    if (!event || !weapon) return false;
    // An event that lists no categories does not restrict them.
    if (!event->pointProcessorFilter) return true;
    const auto categories = event->pointProcessorFilter->GetValidWeaponCategories();
    if (!categories) return true;
    return std::ranges::find(*categories, weapon->WeaponCategory()) != categories->end();
}

bool LiveEventPresentation::IsWeaponAllowed() const {
    // As for the categories: an event gone, sent without a filter or without a list of weapons restricts none.
    const LiveEvent* event = Event();
    if (!event || !event->pointProcessorFilter || !event->pointProcessorFilter->HasWeaponIdRestriction()) return true;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    const auto& valid = event->pointProcessorFilter->ValidWeapons();
    return weapon && valid && std::ranges::find(*valid, weapon) != valid->end();
}

std::shared_ptr<ui::ScreenViewController> LiveEventPresentation::GetDeepLinkScreenViewController(
    const ViewDeepLink& deepLink) const {
    // A link names only a menu screen the game has; its arguments go with it.
    if (!app::Screens().Has(deepLink.GetMenuScreen())) return nullptr;
    const auto controller = _viewPresenter->GetScreenViewController(deepLink.GetMenuScreen());
    if (controller && deepLink.args) {
        controller->SetArgs(ui::ScreenViewController::Arguments(deepLink.args->begin(), deepLink.args->end()));
    }
    return controller;
}

void LiveEventPresentation::GoToDeepLink(const ViewDeepLink& deepLink) const {
    if (const auto controller = GetDeepLinkScreenViewController(deepLink)) {
        _viewPresenter->PresentScreenViewController(controller);
    }
}

void LiveEventPresentation::SetLiveEventMenusToShowAfterGameplay() {
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::EventsHub);
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::LiveEvent);
}

DefaultLiveEventPresentation::DefaultLiveEventPresentation(
    const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    ui::PopupFactory& popupFactory)
    // The event is the base's, looked up by id.
    : LiveEventPresentation(liveEvent, std::move(viewPresenter), windowRepository, viewSpawner, popupViewSpawner,
                            logger, popupFactory),
      _logger(logger.WithTags({"default"})) {}

void DefaultLiveEventPresentation::GoButton() {
    App::MenuMusic().PlayButtonPressClip();
    const LiveEvent* event = Event();
    if (event && event->eventsHub && event->eventsHub->HasGoButtonDeepLink()) {
        GoToDeepLink(*event->eventsHub->GetGoButtonDeepLink());
    }
}

std::unique_ptr<LiveEventPresentation> LiveEventPresentationFactory::GetAndCreateLiveEventPresentation(
    LiveEventType liveEventType, const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter,
    ui::WindowFactory& windowRepository, ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner,
    const core::TagLogger& logger, ui::PopupFactory& popupFactory) {
    switch (liveEventType) {
        case LiveEventType::ZivazAru:
            return std::make_unique<zivazaru::ZivazAruLiveEventPresentation>(liveEvent, std::move(viewPresenter),
                                                                             windowRepository, viewSpawner,
                                                                             popupViewSpawner, logger, popupFactory);
        case LiveEventType::Xmas:
            return std::make_unique<christmas::ChristmasLiveEventPresentation>(liveEvent, std::move(viewPresenter),
                                                                               windowRepository, viewSpawner,
                                                                               popupViewSpawner, logger, popupFactory);
        case LiveEventType::Halloween:
            return std::make_unique<halloween::HalloweenLiveEventPresentation>(liveEvent, std::move(viewPresenter),
                                                                               windowRepository, viewSpawner,
                                                                               popupViewSpawner, logger, popupFactory);
        default: break;
    }
    return std::make_unique<DefaultLiveEventPresentation>(liveEvent, std::move(viewPresenter), windowRepository,
                                                          viewSpawner, popupViewSpawner, logger, popupFactory);
}

}  // namespace karvex::liveevents
