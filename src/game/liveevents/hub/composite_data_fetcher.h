#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/ref.h"
#include "game/app/services/retry_data_fetcher.h"
#include "game/liveevents/model/live_event.h"

namespace karvex::bundles {
class CompositeBundleDownloader;
}

namespace karvex::liveevents {

class LiveEventsService;

/// Several fetchers as one: fetched when all are, once; failed whenever one fails, with the first error of its
/// members. A listener that comes after the success or a failure hears it at once.
class CompositeDataFetcher final : public Tracked, public app::IDataFetcherWithError {
public:
    /// The members belong to their services and outlive it.
    explicit CompositeDataFetcher(std::vector<app::IDataFetcherWithError*> dataFetchers);
    ~CompositeDataFetcher() override;

    std::string GetError() const override;
    bool IsDataFetched() const override;
    void Fetch() override;
    void Dispose() override;
    /// Calls the handler at once when the success has been raised already, then keeps it. The fetchers' shared
    /// interface has plain events, which cannot call a late listener: the game's one listener, the dependencies
    /// loader, holds the composite through that interface and asks `IsDataFetched` and `GetError` itself when it is
    /// presented. No screen of the game holds the composite as such today; these two keep the late-listener rule for
    /// one that does, and the tests hold it to it.
    template <class Owner, class Handler>
    void AddFetchSucceeded(Owner* owner, Handler handler) {
        if (_isFetchSucceded) Invoke(owner, handler);
        FetchSucceeded.Subscribe(owner, handler);
    }
    template <class Owner, class Handler>
    void AddFetchFailed(Owner* owner, Handler handler) {
        if (_isFetchFailed) Invoke(owner, handler);
        FetchFailed.Subscribe(owner, handler);
    }

private:
    template <class Owner, class Handler>
    static void Invoke(Owner* owner, Handler& handler) {
        if constexpr (std::is_member_function_pointer_v<Handler>) {
            (owner->*handler)();
        } else {
            handler();
        }
    }
    void OnFetchMemberSucceeded();
    /// Raises the success once, when every member has its data.
    void CheckSuccessComplete();
    void OnFetchMemberFailed();
    void Unsubscribe();

    /// Tracked references: a member gone with its service is skipped and counts as not fetched.
    std::vector<Ref<app::IDataFetcherWithError>> _dataFetchers;
    bool _isFetchSucceded = false;
    bool _isFetchFailed = false;
};

/// What one event's screen waits for: its own data, its mode's data, and its interface bundles.
class CompositeDataFetcherAndBundleDownloaderFactory {
public:
    CompositeDataFetcherAndBundleDownloaderFactory(const LiveEvent& liveEvent, LiveEventsService& liveEventsService);

    std::unique_ptr<CompositeDataFetcher> CreateAndGetCompositeDataFetcher() const;
    /// None for the kinds without a mode of their own.
    app::IDataFetcherWithError* GetDataFetcherForLiveEventType() const;
    std::shared_ptr<bundles::CompositeBundleDownloader> CreateAndGetCompositeBundleDownloader() const;

private:
    // The event is kept by what the factory reads of it, its id and its type: a reload replaces the event itself.
    std::string _eventId;
    LiveEventType _type;
    LiveEventsService& _liveEventsService;
};

}  // namespace karvex::liveevents
