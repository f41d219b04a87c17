// Requests, the download queue, and the routine that downloads one composite.

#include <algorithm>

#include "base/log.h"
#include "engine/content/bundle_download.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"
#include "game/app/app.h"
#include "game/bundles/bundles.h"
#include "game/bundles/manager/addresses.h"

namespace karvex::bundles {

namespace {

using Error = BundleState::Error;

template <class T>
bool Holds(const std::vector<T*>& list, const T* entry) {
    return std::ranges::find(list, entry) != list.end();
}

/// A listener that throws must not strand the download.
void Raise(const Signal<BundleState&>& event, BundleState& state) {
    Log::Catching([&] { event(state); });
}

bool HasMemberToTry(const CompositeBundleState& composite) {
    return std::ranges::any_of(composite.BundleStates(),
                               [](const BundleState* state) { return !state->HasRequest() && !state->Waiting(); });
}

}  // namespace

void Bundles::RaiseBundleEnteredQueue(const ManifestBundle& bundle, std::int64_t size) {
    Log::Catching([&] { BundleEnteredQueue(bundle, size); });
}

void Bundles::RaiseBundleNotDownloadedAccessed(BundleState& state, std::int64_t size, std::int32_t count) {
    Log::Catching([&] { BundleNotDownloadedAccessed(state, size, count); });
}

void Bundles::RaiseBundleDownloadStarted(BundleState& state) {
    Raise(BundleDownloadStarted, state);
}

void Bundles::RaiseBundleDownloadFailed(BundleState& state) {
    Raise(BundleDownloadFailed, state);
}

void Bundles::RaiseBundleDownloaded(BundleState& state) {
    Raise(BundleDownloaded, state);
}

void Bundles::BundleDownloadFinished(BundleState& state) {
    RaiseBundleDownloaded(state);
}

bool Bundles::Request(const IBundle& bundle) {
    CompositeBundleState& composite = (*this)[bundle.GetName()];
    composite.SetRequested(true);
    if (composite.IsReady()) {
        Log("Bundle Ready " + composite.GetName());
        for (BundleState* state : composite.BundleStates()) state->Touch();
        BundleLoaded(composite);
        return true;
    }
    if (composite.IsCached()) {
        Log("Bundle Cached, loading " + composite.GetName());
        if (!composite.IsLoading() && !Holds(_loadingList, &composite)) StartRoutine(DoLoadAsync(&composite));
        return false;
    }
    Log("Queueing Bundle " + composite.GetName());
    QueueDownload(composite);
    return false;
}

bool Bundles::Cache(const IBundle& bundle) {
    CompositeBundleState& composite = (*this)[bundle.GetName()];
    if (composite.IsCached()) return true;
    QueueDownload(composite);
    return false;
}

bool Bundles::Request(const BundleSet& bundles) {
    if (!_manifestReady) return false;
    bool isReady = true;
    for (const IBundle* bundle : bundles) {
        if (StateOrBreadcrumb(bundle) && !Request(*bundle)) isReady = false;
    }
    return isReady;
}

bool Bundles::Cache(const BundleSet& bundles) {
    if (!_manifestReady) return false;
    bool isCached = true;
    for (const IBundle* bundle : bundles) {
        if (StateOrBreadcrumb(bundle) && !Cache(*bundle)) isCached = false;
    }
    return isCached;
}

bool Bundles::RequestKnown(const BundleSet& bundles) {
    if (!_manifestReady) return false;
    bool isReady = true;
    for (const IBundle* bundle : bundles) {
        if (!Request(*bundle)) isReady = false;
    }
    return isReady;
}

bool Bundles::CacheKnown(const BundleSet& bundles) {
    if (!_manifestReady) return false;
    bool isCached = true;
    for (const IBundle* bundle : bundles) {
        if (!Cache(*bundle)) isCached = false;
    }
    return isCached;
}

bool Bundles::QueueDownload(CompositeBundleState& composite) {
    if (Holds(_downloadQueue, &composite)) return false;
    _downloadQueue.push_back(&composite);
    if (composite.Priority() != 0) {
        std::ranges::stable_sort(_downloadQueue, {}, &CompositeBundleState::Priority);
        std::ranges::reverse(_downloadQueue);
    }
    return true;
}

void Bundles::UpdateDownloadQueue() {
    if (!_loadingList.empty()) return ResetIdleTime();
    if (std::ranges::any_of(_downloadQueue, &CompositeBundleState::Requested)) ResetIdleTime();

    const auto freeConnections =
        MaxConnections - std::ranges::count_if(_downloadQueue, &CompositeBundleState::IsDownloading);
    Composites starting;
    for (CompositeBundleState* composite : _downloadQueue) {
        if (std::ssize(starting) >= freeConnections) break;
        if (!_downloadRoutines.contains(composite) && HasMemberToTry(*composite)) starting.push_back(composite);
    }
    for (CompositeBundleState* composite : starting) {
        // Registered before it starts: the routine's first step runs inside the call and may already end it, which
        // takes the registration away again.
        _downloadRoutines.insert(composite);
        StartRoutine(DoDownload(composite));
    }
}

bool Bundles::IsNewestRequest(const CompositeBundleState& composite, const BundleState& state) const {
    const auto first = std::ranges::find_if(
        _downloadQueue, [&state](const CompositeBundleState* queued) { return queued->GetBundleState(state.Name()); });
    // A bundle that no queued composite holds is not this routine's to download: the error is logged and the member
    // passed over. Thrown inside the routine, it would end it before its closing steps, and its composite would stay
    // queued and registered, never to be started again.
    if (first == _downloadQueue.end()) {
        Log::Error("Could not find composite bundle state {} in download queue", composite.GetName());
        return false;
    }
    return *first == &composite;
}

Routine Bundles::DoDownload(CompositeBundleState* composite) {
    composite->OnDownloadStarted();
    Members remaining = composite->BundleStates();
    bool triedAll = true;
    for (BundleState* state : composite->BundleStates()) {
        state->OnBundleDownloadStarted();
        if (!App::IsValid()) {
            std::erase(_downloadQueue, composite);
            // Its registration goes too, as at every other end of the routine (see below).
            _downloadRoutines.erase(composite);
            co_return;
        }
        // Besides what is cached or ready, a member that another request is downloading or loading is left to it, so
        // that one bundle never has two requests open.
        if (state->CurrentStatus() != BundleState::Status::Unknown) continue;
        if (!Holds(remaining, state) || !IsNewestRequest(*composite, *state)) continue;
        std::erase(remaining, state);
        triedAll = co_await DownloadMember(composite, state, &remaining);
        if (!triedAll) break;
    }

    // Ended early too (no network, or a stall), the composite leaves the queue and its registration: left in both,
    // it could never be started again, and a requested one would keep background downloads away for good. It is
    // neither stamped as downloaded nor recorded as loaded then.
    if (triedAll) composite->OnDownloadFinished();
    composite->SetPriority(0);
    std::erase(_downloadQueue, composite);
    if (triedAll && composite->Requested()) BundleLoaded(*composite);
    _downloadRoutines.erase(composite);
    if (!triedAll || !composite->Requested()) co_return;
    if (composite->ParallelDownload() && !composite->IsReady()) co_await LoadOnceCached(composite);
}

ValueRoutine<bool> Bundles::DownloadMember(CompositeBundleState* composite, BundleState* state, Members* remaining) {
    RaiseBundleDownloadStarted(*state);
    DebugRequest* const record = AddDebugRequest(state->Name());
    if (!IsConnectionAvailable()) {
        state->SetLastError(Error::NoInternetConnection);
        if (record) record->error = "NoInternet";
        LogDownload("NoInternet", state->Name(), nullptr);
        RaiseBundleDownloadFailed(*state);
        state->WebRequest.reset();
        co_return false;
    }

    // The engine's download is sent as it is made, so it goes out before the first progress is read and logged.
    const auto request = BundleDownload::Start(SourceOf(state->Bundle, _httpQueryParams));
    state->WebRequest = request;
    state->SetLastError(Error::None);
    float lastProgress = request->Progress();
    float lastProgressTime = Time::RealtimeSinceStartup();
    LogDownload("Start Download", state->Name(), nullptr);
    while (!request->IsDone()) {
        const float progress = request->Progress();
        if (record) record->progress = progress;
        if (progress >= 1 || !Approximately(progress, lastProgress)) {
            lastProgressTime = Time::RealtimeSinceStartup();
        } else if (Time::RealtimeSinceStartup() >= lastProgressTime + StallSeconds) {
            LogDownload("Download Timeout ", state->Name(), nullptr);
            if (record) record->error = "Timeout";
            FailDownload(*state, Error::DownloadFailed);
            LogDownload("Download Delay ", state->Name(), nullptr);
            // A request moves on only between frames, so it cannot have become done since this step began: a stall
            // always ends the download here. The request is let go when the routine ends.
            state->WebRequest.reset();
            LogDownload("Download break ", state->Name(), nullptr);
            co_return false;
        }
        if (record) record->timeoutTime = Time::RealtimeSinceStartup() - lastProgressTime;
        lastProgress = progress;
        if (composite->ParallelDownload() && std::ssize(_downloadQueue) < MaxConnections) HandOverToPartner(*remaining);
        co_await NextFrame();
    }
    FinishDownload(*state, *request, record);
    co_return true;
}

Bundles::DebugRequest* Bundles::AddDebugRequest(const std::string& bundleName) {
    if (_debugRequests.size() >= MaxDebugRequests) return nullptr;
    return &_debugRequests.emplace_back(DebugRequest{.bundleName = bundleName});
}

CompositeBundleState* Bundles::FindCompositeBundleToDownload(const Members& bundleStates) const {
    for (const BundleState* state : bundleStates) {
        CompositeBundleState* own = FindState(state->Name());
        if (!own->IsReady() && !own->IsCached() && !Holds(_downloadQueue, own)) return own;
    }
    return nullptr;
}

void Bundles::HandOverToPartner(Members& remaining) {
    CompositeBundleState* partner = FindCompositeBundleToDownload(remaining);
    if (!partner) return;
    for (const BundleState* member : partner->BundleStates()) std::erase(remaining, member);
    partner->SetPriority(1);
    Request(*partner);
}

void Bundles::FinishDownload(BundleState& state, BundleDownload& request, DebugRequest* record) {
    if (!request.Error().empty()) {
        if (!IsConnectionAvailable()) {
            state.SetLastError(Error::NoInternetConnection);
            if (record) record->error = "NoInternet";
            LogDownload("NoInternet", state.Name(), &request);
        } else {
            state.SetLastError(Error::DownloadFailed);
            LogDownload("Download Failed", state.Name(), &request);
            if (record) record->error = request.Error();
        }
        RaiseBundleDownloadFailed(state);
        state.WebRequest.reset();
        _idleTime = IdleSecondsBetweenBackgroundDownloads;
        return;
    }

    Raise(BundleCached, state);
    if (state.Requested) {
        const Ref<ContentLibrary> loaded = request.TakeBundle();
        if (!loaded) {
            state.WebRequest.reset();
            _idleTime = IdleSecondsBetweenBackgroundDownloads;
            state.SetLastError(Error::InvalidBundle);
            LogDownload("Bundle Invalid", state.Name(), nullptr);
            RaiseBundleDownloadFailed(state);
            return;
        }
        ResetIdleTime();
        LogDownload("Bundle Request Finished", state.Name(), nullptr);
        state.SetReady(loaded);
        BundleDownloadFinished(state);
        AnnounceReady(state.Name());
        return;
    }
    // A file that is not a readable bundle was not stored, so it must not read as cached: it fails as a requested one
    // does.
    if (!request.HasBundle()) {
        state.WebRequest.reset();
        _idleTime = IdleSecondsBetweenBackgroundDownloads;
        state.SetLastError(Error::InvalidBundle);
        LogDownload("Bundle Invalid", state.Name(), nullptr);
        RaiseBundleDownloadFailed(state);
        return;
    }
    LogDownload("Cache Finished", state.Name(), nullptr);
    _idleTime = IdleSecondsBetweenBackgroundDownloads;
    state.SetCache();
}

void Bundles::FailDownload(BundleState& state, Error error) {
    state.SetLastError(error);
    RaiseBundleDownloadFailed(state);
}

Routine Bundles::LoadOnceCached(CompositeBundleState* composite) {
    while (!composite->IsCached()) {
        co_await NextFrame();
        if (_downloadRoutines.contains(composite)) co_return;
    }
    // A load that a request started meanwhile, on finding the set cached, is left to finish: two would load it twice.
    if (!Holds(_loadingList, composite)) co_await DoLoadAsync(composite);
}

void Bundles::AddBackgroundDownloadScheduler(const Ref<IBackgroundDownloadScheduler>& scheduler) {
    _backgroundDownloadSchedulers.push_back(scheduler);
}

void Bundles::QueueNextBackgroundDownload() {
    auto& schedulers = _backgroundDownloadSchedulers;
    // The list holds its schedulers weakly: one whose feature has gone has nothing left to download.
    std::erase_if(schedulers, [](const auto& scheduler) { return !scheduler; });
    // Highest priority first, equal ones in the order they came. A stable sort by insertion rather than the standard
    // one, which takes a buffer: a pass runs in an idle menu frame, and a menu frame that exchanges nothing with the
    // server allocates nothing (the pack store's allocation benchmark fails on one that does).
    for (std::size_t sorted = 1; sorted < schedulers.size(); ++sorted) {
        for (std::size_t at = sorted; at > 0 && schedulers[at]->Priority() > schedulers[at - 1]->Priority(); --at) {
            std::swap(schedulers[at], schedulers[at - 1]);
        }
    }
    for (std::size_t index = 0; index < schedulers.size(); ++index) {
        if (!schedulers[index]->ShouldScheduleDownload()) continue;
        IBundleDownloader& downloader = schedulers[index]->Downloader();
        if (downloader.IsCached()) {
            schedulers.erase(schedulers.begin() + static_cast<std::ptrdiff_t>(index));
            break;
        }
        downloader.Cache();
    }
    ResetIdleTime();
}

}  // namespace karvex::bundles
