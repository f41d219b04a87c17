#include "game/pvp/hub/data/data_fetcher_orchestrator.h"

#include "game/metagame/core/metagame_interfaces.h"

#include <algorithm>

namespace karvex::pvp {

// The handlers are tied to this object's life, so the fetchers, which may already be gone, are left alone.
DataFetcherOrchestrator::~DataFetcherOrchestrator() = default;

void DataFetcherOrchestrator::RegisterDataFetcher(app::IDataFetcher& fetcher) {
    if (_isFetching) return;
    _dataFetchers.push_back({&fetcher, false});
}

void DataFetcherOrchestrator::Fetch() {
    if (_isFetching) return;
    for (std::size_t index = 0; index < _dataFetchers.size(); ++index) {
        Entry& entry = _dataFetchers[index];
        entry.succeeded = false;
        entry.fetcher->FetchSucceeded.Subscribe(this, [this, index] { OnFetcherSucceeded(index); });
        entry.fetcher->FetchFailed.Subscribe(this, [this] { OnFetcherFailed(); });
    }
    _isFetching = true;
    _successfulFetchCount = 0;
    // With nothing to fetch no report would ever end the batch.
    if (_dataFetchers.empty()) {
        _isFetching = false;
        _dataIsFetched = true;
        FetchSucceeded();
        return;
    }
    // A copy: a fetcher that answers at once may end the batch, and a handler may register more. Every fetcher is
    // asked, also after one has failed the batch: each keeps what it fetches for those who read it.
    const std::vector<Entry> fetchers = _dataFetchers;
    for (const Entry& entry : fetchers) entry.fetcher->Fetch();
}

bool DataFetcherOrchestrator::IsAllDataFetched() const {
    return std::ranges::all_of(_dataFetchers, [](const Entry& entry) { return entry.succeeded; });
}

// A fetcher's answer after the batch has failed or been invalidated is not heard.
void DataFetcherOrchestrator::OnFetcherSucceeded(std::size_t index) {
    if (!_isFetching) return;
    Entry& entry = _dataFetchers[index];
    // Counted by fetcher, not by report: one fetched again by someone else during the batch (the hub asks the arena
    // challenge at each opening) would otherwise end the batch as fetched while another has not answered yet.
    if (entry.succeeded) return;
    entry.succeeded = true;
    ++_successfulFetchCount;
    if (_successfulFetchCount < static_cast<int>(_dataFetchers.size())) return;
    _isFetching = false;
    Detach();
    _dataIsFetched = true;
    FetchSucceeded();
}

void DataFetcherOrchestrator::OnFetcherFailed() {
    // As above.
    if (!_isFetching) return;
    _isFetching = false;
    Detach();
    FetchFailed();
}

void DataFetcherOrchestrator::InvalidateCache() {
    _isFetching = false;
    _dataIsFetched = false;
    _successfulFetchCount = 0;
    for (Entry& entry : _dataFetchers) entry.succeeded = false;
    Detach();
}

void DataFetcherOrchestrator::Dispose() {
    FetchSucceeded.Clear();
    FetchFailed.Clear();
    // A fetcher that outlives its disposal (the service's own disposal follows) must not call back into a batch.
    Detach();
    for (const Entry& entry : _dataFetchers) entry.fetcher->Dispose();
}

void DataFetcherOrchestrator::Detach() {
    for (const Entry& entry : _dataFetchers) {
        entry.fetcher->FetchSucceeded.UnsubscribeAll(this);
        entry.fetcher->FetchFailed.UnsubscribeAll(this);
    }
}

void ConnectionChecker::Check() const {
    if (_metagameStatus.IsConnected()) {
        if (Connected) Connected();
    } else if (NotConnected) {
        NotConnected();
    }
}

void ConnectionChecker::Dispose() {
    Connected = nullptr;
    NotConnected = nullptr;
}

}  // namespace karvex::pvp
