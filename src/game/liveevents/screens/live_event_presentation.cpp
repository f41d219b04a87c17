#include "game/liveevents/screens/live_event_presentation.h"

#include <algorithm>

#include "framework/ui/screens/screen_view_presenter.h"
#include "game/app/app.h"
#include "game/app/screens.h"
#include "game/app/services/service_provider.h"
#include "game/economy/energy/energy.h"
#include "game/economy/energy/energy_service.h"
#include "game/economy/energy/popups/energy_buy_popup_controller.h"
#include "game/home/menus_navigation_info.h"
#include "game/liveevents/model/live_event.h"
#include "game/liveevents/seasonal/halloween/halloween_presentation.h"
#include "game/liveevents/service/live_events_service.h"
#include "game/menus/menu_music.h"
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
    const LiveEvents* events = App::ServicesProvider().GetLiveEventsService().GetLiveEvents();
    return events ? events->GetEvent(_liveEventId) : nullptr;
}

bool LiveEventPresentation::ShouldEnableGoButton() const {
    const LiveEvent* event = Event();
    return event && event->GetPlayEligibility() == LiveEventPlayEligibility::CanPlay && event->IsEventRunning();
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
    if (!event || !weapon) return false;
    // An event that lists no categories does not restrict them.
    if (!event->pointProcessorFilter) return true;
    const auto categories = event->pointProcessorFilter->GetValidWeaponCategories();
    if (!categories) return true;
    return std::ranges::find(*categories, weapon->WeaponCategory()) != categories->end();
}

bool LiveEventPresentation::IsWeaponAllowed() const {
    const LiveEvent* event = Event();
    if (!event || !event->pointProcessorFilter || !event->pointProcessorFilter->HasWeaponIdRestriction()) return true;
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    const auto& valid = event->pointProcessorFilter->ValidWeapons();
    return weapon && valid && std::ranges::find(*valid, weapon) != valid->end();
}

std::shared_ptr<ui::ScreenViewController> LiveEventPresentation::GetDeepLinkScreenViewController(
    const ViewDeepLink& deepLink) const {
    if (!_viewPresenter || !app::Screens().Has(deepLink.GetMenuScreen())) return nullptr;
    return _viewPresenter->GetScreenViewController(deepLink.GetMenuScreen());
}

void LiveEventPresentation::GoToDeepLink(const ViewDeepLink& deepLink) const {
    // A link names only a menu screen the game has; its arguments go with it.
    if (_viewPresenter && app::Screens().Has(deepLink.GetMenuScreen())) deepLink.Process(*_viewPresenter);
}

void LiveEventPresentation::SetLiveEventMenusToShowAfterGameplay() {
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::EventsHub);
    App::MenusNavigationInfo().SetNextScreenToShow(menus::MenusScreen::LiveEvent);
}

DefaultLiveEventPresentation::DefaultLiveEventPresentation(
    const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    ui::PopupFactory& popupFactory)
    : LiveEventPresentation(liveEvent, std::move(viewPresenter), windowRepository, viewSpawner, popupViewSpawner,
                            logger.WithTags({"default"}), popupFactory) {}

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
    if (liveEventType == LiveEventType::Halloween) {
        return std::make_unique<halloween::HalloweenLiveEventPresentation>(
            liveEvent, std::move(viewPresenter), windowRepository, viewSpawner, popupViewSpawner, logger, popupFactory);
    }
    // TODO(seasonal): the Christmas and zivaz-aru presentations, which start their own matches.
    return std::make_unique<DefaultLiveEventPresentation>(liveEvent, std::move(viewPresenter), windowRepository,
                                                          viewSpawner, popupViewSpawner, logger, popupFactory);
}

}  // namespace karvex::liveevents
