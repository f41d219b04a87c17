/*
 * Connects the go button's shared flow to the Christmas service and to the player's profile. The
 * constructor fetches the event's play data and a handler by the event's id, and the shared base
 * reaches them through PlayData() and Handler(). When a match is to start, RequestMatch sends the
 * selected weapon's id through that handler.
 */
#include "game/liveevents/seasonal/christmas/christmas_presentation.h"

#include "game/app/services/service_provider.h"
#include "game/liveevents/seasonal/christmas/christmas_data.h"
#include "game/liveevents/seasonal/christmas/christmas_handler.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/presentation_impl.h"
#include "game/profile/profile.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::liveevents::christmas {

ChristmasLiveEventPresentation::ChristmasLiveEventPresentation(
    const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    ui::PopupFactory& popupFactory)
    : SeasonalLiveEventPresentation(liveEvent, std::move(viewPresenter), windowRepository, viewSpawner,
                                    popupViewSpawner, logger, popupFactory) {
    auto& service = ChristmasMode::GetService();
    _christmasLiveEventData = service.GetDataFetcher(liveEvent.id).GetData();
    // Handler() dereferences this pointer without a check, so it has to be set before the go
    // button can be used.
    _handler = service.GetHandler(liveEvent.id);
}

ChristmasLiveEventPresentation::~ChristmasLiveEventPresentation() = default;

ChristmasLiveEventService& ChristmasMode::GetService() {
    return App::ServicesProvider().GetChristmasLiveEventService();
}

void ChristmasMode::RequestMatch(ProxyHandler& handler,
                                 std::function<void(const std::string&, const std::shared_ptr<Payload>&)> callback) {
    const Ref<weapons::WeaponData> weapon = App::User().SelectedWeapon();
    // The weapon check before this has passed, so a rifle is selected; a profile with none still sends the request,
    // naming no weapon, rather than leave the loading popup up with nothing asked.
    handler.StartGameplay(weapon ? weapon->UniqueId() : std::string(), std::move(callback));
}

}  // namespace karvex::liveevents::christmas

// Emits the shared template's members for this mode once, from the bodies in presentation_impl.h.
template class karvex::liveevents::seasonal::SeasonalLiveEventPresentation<
    karvex::liveevents::christmas::ChristmasMode>;
