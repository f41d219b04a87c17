/*
 * Joins several data fetchers into one that counts as fetched when all its members are, and builds
 * that composite and the matching bundle downloader for a live event. Member events flow into the
 * composite's own signals: success is raised once for the whole set, while failures are passed on
 * one by one. The factory picks the members and bundles by the event's type.
 */
#include "game/liveevents/hub/composite_data_fetcher.h"

#include "game/app/app.h"
#include "game/app/services/service_provider.h"
#include "game/bundles/bundles.h"
#include "game/bundles/composite_bundle_downloader.h"
#include "game/liveevents/hub/hub_resources.h"
#include "game/liveevents/seasonal/christmas/christmas_service.h"
#include "game/liveevents/seasonal/christmas/christmas_ui_resources.h"
#include "game/liveevents/seasonal/halloween/halloween_service.h"
#include "game/liveevents/seasonal/halloween/halloween_ui_resources.h"
#include "game/liveevents/service/live_events_service.h"

namespace karvex::liveevents {

CompositeDataFetcher::CompositeDataFetcher(std::vector<app::IDataFetcherWithError*> dataFetchers) {
    for (app::IDataFetcherWithError* member : dataFetchers) {
        if (!member) continue;  // a mode without a fetcher of its own hands none
        _dataFetchers.emplace_back(member);
        member->FetchSucceeded.Subscribe(this, &CompositeDataFetcher::OnFetchMemberSucceeded);
        member->FetchFailed.Subscribe(this, &CompositeDataFetcher::OnFetchMemberFailed);
    }
    // Members may have their data already. Nobody can listen to FetchSucceeded during
    // construction, so an owner has to ask IsDataFetched before it waits for the signal.
    CheckSuccessComplete();
}

CompositeDataFetcher::~CompositeDataFetcher() {
    // The members outlive a dropped composite; their events must not call into it once it is gone.
    Unsubscribe();
}

// The first error in list order wins; later ones stay unseen until it is gone.
std::string CompositeDataFetcher::GetError() const {
    for (const auto& member : _dataFetchers) {
        if (!member) continue;
        if (std::string error = member->GetError(); !error.empty()) return error;
    }
    return {};
}

// An empty list counts as fetched. A member that no longer exists counts as missing data, so the
// composite cannot complete without it.
bool CompositeDataFetcher::IsDataFetched() const {
    for (const auto& member : _dataFetchers) {
        if (!member || !member->IsDataFetched()) return false;
    }
    return true;
}

void CompositeDataFetcher::Fetch() {
    for (const auto& member : _dataFetchers) {
        if (member) member->Fetch();
    }
}

// Unsubscribes before disposing the members, so that nothing they raise meanwhile comes back here.
// Only the constructor subscribes, so the composite hears no member afterwards. The destructor, by
// contrast, leaves the members running.
void CompositeDataFetcher::Dispose() {
    _isFetchSucceded = _isFetchFailed = false;
    Unsubscribe();
    for (const auto& member : _dataFetchers) {
        if (member) member->Dispose();
    }
}

void CompositeDataFetcher::OnFetchMemberSucceeded() {
    CheckSuccessComplete();
}

// With two members, the first success returns here because IsDataFetched is still false, and the
// second raises the signal. The flag is set beforehand, so a member that reports again does not
// repeat it.
void CompositeDataFetcher::CheckSuccessComplete() {
    if (_isFetchSucceded || !IsDataFetched()) return;
    _isFetchSucceded = true;
    FetchSucceeded();
}

// Not limited to once: two failing members raise FetchFailed twice.
void CompositeDataFetcher::OnFetchMemberFailed() {
    _isFetchFailed = true;
    FetchFailed();
}

void CompositeDataFetcher::Unsubscribe() {
    for (const auto& member : _dataFetchers) {
        if (!member) continue;
        member->FetchSucceeded.UnsubscribeAll(this);
        member->FetchFailed.UnsubscribeAll(this);
    }
}

CompositeDataFetcherAndBundleDownloaderFactory::CompositeDataFetcherAndBundleDownloaderFactory(
    const LiveEvent& liveEvent, LiveEventsService& liveEventsService)
    : _eventId(liveEvent.id), _type(liveEvent.GetLiveEventType()), _liveEventsService(liveEventsService) {}

std::unique_ptr<CompositeDataFetcher> CompositeDataFetcherAndBundleDownloaderFactory::CreateAndGetCompositeDataFetcher()
    const {
    // The event's own fetcher goes first, so its error comes before the mode's in GetError.
    std::vector<app::IDataFetcherWithError*> members{
        &_liveEventsService.GetEventHandler(_eventId).GetEventDataFetcher()};
    if (app::IDataFetcherWithError* mode = GetDataFetcherForLiveEventType()) members.push_back(mode);
    return std::make_unique<CompositeDataFetcher>(std::move(members));
}

// Other types have no fetcher of their own, and the composite then waits for the event's data
// alone.
app::IDataFetcherWithError* CompositeDataFetcherAndBundleDownloaderFactory::GetDataFetcherForLiveEventType() const {
    switch (_type) {
        case LiveEventType::Halloween:
            return &App::ServicesProvider().GetHalloweenLiveEventService().GetDataFetcher(_eventId);
        case LiveEventType::Xmas:
            return &App::ServicesProvider().GetChristmasLiveEventService().GetDataFetcher(_eventId);
        default: return nullptr;
    }
}

// The hub's bundle is in every set, and a seasonal type adds its own in front: Halloween asks for
// two bundles, a type without a season for one.
std::shared_ptr<bundles::CompositeBundleDownloader>
CompositeDataFetcherAndBundleDownloaderFactory::CreateAndGetCompositeBundleDownloader() const {
    // Each bundle as the registry answers it: the downloader itself reports and leaves out one it does not know.
    bundles::BundleSet set;
    if (_type == LiveEventType::Halloween) {
        set.push_back(halloween::HalloweenLiveEventUIResourceProvider::GetBundle(App::Bundles()));
    }
    if (_type == LiveEventType::Xmas) {
        set.push_back(christmas::ChristmasLiveEventUIResourceProvider::GetBundle(App::Bundles()));
    }
    set.push_back(EventsHubResourceProvider::GetBundle(App::Bundles()));
    return std::make_shared<bundles::CompositeBundleDownloader>(App::Bundles(), std::move(set));
}

}  // namespace karvex::liveevents
