/*
 * Ties the Halloween event to the shared seasonal start flow. Construction hands the interface
 * objects to the base, then uses the event's id to take its play data and a server proxy from the
 * Halloween service. The mode's static functions give access to that service and pass a match
 * request on to the proxy.
 */
#include "game/liveevents/seasonal/halloween/halloween_presentation.h"

#include "game/app/services/service_provider.h"
#include "game/liveevents/seasonal/halloween/halloween_handler.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/seasonal/presentation_impl.h"

namespace karvex::liveevents::halloween {

HalloweenLiveEventPresentation::HalloweenLiveEventPresentation(
    const LiveEvent& liveEvent, Ref<ui::ScreenViewPresenter> viewPresenter, ui::WindowFactory& windowRepository,
    ui::IViewSpawner& viewSpawner, ui::IViewSpawner& popupViewSpawner, const core::TagLogger& logger,
    ui::PopupFactory& popupFactory)
    : SeasonalLiveEventPresentation(liveEvent, std::move(viewPresenter), windowRepository, viewSpawner,
                                    popupViewSpawner, logger, popupFactory) {
    auto& service = HalloweenMode::GetService();
    _halloweenLiveEventData = service.GetDataFetcher(liveEvent.id).GetData();
    // This object alone owns the proxy, and Handler() dereferences it without a check, so it must
    // be set before the go button is used.
    _handler = service.GetHandler(liveEvent.id);
}

// Defaulted here, where the handler's header is included, so that the unique_ptr deletes a
// complete type.
HalloweenLiveEventPresentation::~HalloweenLiveEventPresentation() = default;

HalloweenLiveEventService& HalloweenMode::GetService() {
    return App::ServicesProvider().GetHalloweenLiveEventService();
}

void HalloweenMode::RequestMatch(ProxyHandler& handler,
                                 std::function<void(const std::string&, const std::shared_ptr<Payload>&)> callback) {
    handler.FetchGameplayData(std::move(callback));
}

}  // namespace karvex::liveevents::halloween

// Stands outside the halloween namespace because an explicit instantiation must be written in a
// namespace that encloses the template's own.
template class karvex::liveevents::seasonal::SeasonalLiveEventPresentation<
    karvex::liveevents::halloween::HalloweenMode>;
