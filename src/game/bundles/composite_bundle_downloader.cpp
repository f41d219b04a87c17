#include "game/bundles/composite_bundle_downloader.h"

#include <algorithm>
#include <optional>

#include "engine/scene/time.h"
#include "engine/sdk/monitoring.h"
#include "engine/sdk/sdk.h"
#include "framework/analytics/analytics_sender.h"
#include "game/bundles/bundles.h"

namespace karvex::bundles {

/// Reports a downloader's first cache request, and the time from that to the end of the download.
class CompositeBundleAnalyticsSender : public Tracked, private analytics::AnalyticsSender {
public:
    explicit CompositeBundleAnalyticsSender(CompositeBundleDownloader& target) : _target(&target) {
        target.OnCompositeBundleCached.Subscribe(this, &CompositeBundleAnalyticsSender::BundleCached);
        target.OnCompositeBundleCacheRequest.Subscribe(this, &CompositeBundleAnalyticsSender::BundleCacheRequest);
    }

    void Dispose() {
        UnsubscribeFromCachedEvent();
        UnsubscribleFromCacheRequestEvent();
    }

    /// A request was reported and its download has not ended yet.
    bool IsWaiting() const { return _didLogCacheRequested && !_didLogCached; }

private:
    /// Only the first request of the downloader's life is reported.
    void BundleCacheRequest(const std::string& id) {
        UnsubscribleFromCacheRequestEvent();
        _cacheRequestedTime = Time::RealtimeSinceStartup();
        LogEvent("CompositeBundleDownloadRequested", GetSenderParameters(id));
        _didLogCacheRequested = true;
    }

    void BundleCached(const std::string& id) {
        UnsubscribeFromCachedEvent();
        if (!_didLogCacheRequested || id.empty()) return;
        _didLogCached = true;
        analytics::Parameters parameters = GetSenderParameters(id);
        parameters["TimeToCache"] = Time::RealtimeSinceStartup() - _cacheRequestedTime;
        LogEvent("CompositeBundleDownloaded", std::move(parameters));
    }

    void UnsubscribeFromCachedEvent() {
        if (_target) _target->OnCompositeBundleCached.Unsubscribe(this, &CompositeBundleAnalyticsSender::BundleCached);
    }

    void UnsubscribleFromCacheRequestEvent() {
        if (_target) {
            _target->OnCompositeBundleCacheRequest.Unsubscribe(this,
                                                               &CompositeBundleAnalyticsSender::BundleCacheRequest);
        }
    }

    static analytics::Parameters GetSenderParameters(const std::string& compositeBundleId) {
        return {{"CompositeBundleId", compositeBundleId}};
    }

    Ref<CompositeBundleDownloader> _target;
    float _cacheRequestedTime = 0;
    bool _didLogCacheRequested = false;
    bool _didLogCached = false;
};

CompositeBundleDownloader::CompositeBundleDownloader(Bundles& control, BundleSet bundles)
    : CompositeBundleDownloader({}, control, std::move(bundles)) {}

CompositeBundleDownloader::CompositeBundleDownloader(std::string bundleIdentifier, Bundles& control, BundleSet bundles)
    : _control(&control), _bundles(std::move(bundles)) {
    control.BundleCached.Subscribe(this, &CompositeBundleDownloader::OnBundleCached);
    _compositeBundleIdentifier = bundleIdentifier.empty() ? GenerateBundleIdentifier(_bundles) : bundleIdentifier;
    FillRequestedBundles();
    _analyticsSender = std::make_unique<CompositeBundleAnalyticsSender>(*this);
}

CompositeBundleDownloader::CompositeBundleDownloader(std::string bundleIdentifier, Bundles& control,
                                                     std::shared_ptr<const BundleSet> bundles)
    : CompositeBundleDownloader(std::move(bundleIdentifier), control, *bundles) {
    // A set with gaps is walked as the cleaned copy that the construction kept.
    if (_bundles.size() == bundles->size()) _ownersBundles = std::move(bundles);
}

void CompositeBundleDownloader::FillRequestedBundles() {
    if (std::erase(_bundles, nullptr) > 0) {
        sdk::Get<sdk::Monitoring>().LogMessage(
            "compositeBundle " + _compositeBundleIdentifier + " contains an invalid bundle", sdk::Severity::Error);
    }
    for (const IBundle* bundle : _bundles) _requestedBundles.insert(bundle->GetName());
}

CompositeBundleDownloader::~CompositeBundleDownloader() {
    _analyticsSender->Dispose();
}

void CompositeBundleDownloader::LeaveReportTo(const CompositeBundleDownloader& replaced) {
    std::shared_ptr<const CompositeBundleDownloader> reporter = replaced._reporter.lock();
    if (!reporter) reporter = replaced.weak_from_this().lock();
    if (!reporter || !reporter->_analyticsSender->IsWaiting()) return;
    _analyticsSender->Dispose();
    _reporter = reporter;
}

// A sequence that is looked up anew each time it is walked has no counterpart in this language, so the downloader keeps
// the name and looks it up as it walks its set. Before the manifest a walk finds nothing, as the look-up would; it is
// not asked then, since it would log the error of a bundle asked for too early at every walk, which is every frame of
// a view.
std::shared_ptr<CompositeBundleDownloader> CompositeBundleDownloader::Named(Bundles& control,
                                                                            std::string_view bundleName,
                                                                            Lookup lookup) {
    BundleSet bundles;
    if (control.ManifestReady()) {
        bundles = control.GetBundlesByName({std::string(bundleName)});
        if (lookup == Lookup::OnceExpanded) {
            const std::vector<ManifestBundle*> records = ToBundleCollection(bundles);
            bundles.assign(records.begin(), records.end());
        }
    }
    auto downloader = std::make_shared<CompositeBundleDownloader>(control, std::move(bundles));
    if (lookup == Lookup::EveryWalk || !control.ManifestReady()) {
        downloader->_bundleName = bundleName;
        downloader->_lookup = lookup;
    }
    return downloader;
}

std::string CompositeBundleDownloader::GenerateBundleIdentifier(const BundleSet& bundles) {
    std::string identifier;
    for (const IBundle* bundle : bundles) {
        if (bundle) identifier += bundle->GetName() + ";";
    }
    return identifier;
}

bool CompositeBundleDownloader::IsReady() const {
    return _control->IsReady(Set());
}

bool CompositeBundleDownloader::IsCached() const {
    return _control->IsCached(Set());
}

BundlesDownloadState CompositeBundleDownloader::DownloadState() const {
    return _control->GetDownloadState(Set());
}

void CompositeBundleDownloader::Cache() {
    if (!_control->Cache(Set())) AnnounceCacheRequest();
}

bool CompositeBundleDownloader::Request() {
    const bool isReady = _control->Request(Set());
    if (!isReady && !IsCached()) AnnounceCacheRequest();
    return isReady;
}

std::int64_t CompositeBundleDownloader::GetAvailableSize() const {
    std::int64_t size = 0;
    for (const IBundle* bundle : Set()) {
        if (const auto found = _control->BundlesStates().find(bundle->GetName());
            found != _control->BundlesStates().end()) {
            for (const BundleState* state : found->second->BundleStates()) size += state->AvailableSize();
        }
    }
    return size;
}

void CompositeBundleDownloader::Uncache() {
    _control->UncacheBundles(Set());
}

bool CompositeBundleDownloader::IsValid() const {
    return std::ranges::all_of(Set(), [this](const IBundle* bundle) { return _control->HasBundle(bundle); });
}

IBundle* CompositeBundleDownloader::FirstBundle() const {
    const BundleSet& bundles = Set();
    return bundles.empty() ? nullptr : bundles.front();
}

bool CompositeBundleDownloader::ContainsBundle(std::string_view bundleName) const {
    const BundleSet& bundles = Set();
    return std::ranges::find(bundles, bundleName, &IBundle::GetName) != bundles.end();
}

std::vector<std::string> CompositeBundleDownloader::BundleNames() const {
    std::vector<std::string> names;
    for (const IBundle* bundle : Set()) names.push_back(bundle->GetName());
    return names;
}

const BundleSet& CompositeBundleDownloader::Set() const {
    if (_ownersBundles) return *_ownersBundles;
    if (_bundleName.empty() || !_control->ManifestReady()) return _bundles;
    // Replaced only when the look-up finds something else, so that a walk that is under way is not pulled from under
    // it by a second one.
    if (BundleSet found = _control->GetBundlesByName({_bundleName}); found != _bundles) _bundles = std::move(found);
    if (_lookup == Lookup::OnceExpanded) {
        // Made before the manifest, the expanded list would have stayed empty and read as ready for good; it is made
        // once the manifest is there instead, and then stays as the other expanded sets do.
        const std::vector<ManifestBundle*> records = ToBundleCollection(_bundles);
        _bundles.assign(records.begin(), records.end());
        _bundleName.clear();
    }
    return _bundles;
}

// The manager's event holds the downloader from the announced request until its set is cached: without that, one
// released by its holder while its download runs would never report the download's end. It is held from that request
// rather than from its making, as the event's handler alone would hold it: a downloader that never asks for a
// download, its content being on the device, would be kept for the whole run.
void CompositeBundleDownloader::AnnounceCacheRequest() {
    WaitOnlyForWhatIsFetched();
    if (_keepAlive == Subscription::None && !_requestedBundles.empty()) {
        if (auto self = weak_from_this().lock()) _keepAlive = _control->BundleCached.Subscribe([self] {});
    }
    OnCompositeBundleCacheRequest(_compositeBundleIdentifier);
}

// Waiting for every member named at the making, the end of a download would never be reported, and the downloader
// never let go, when some member was already on the device as its download was asked for, since that member is not
// fetched again; nor for the gear composite, which arrives as its members, each under its own name. So from the
// request on it waits for the members of each entry that are not on the device yet.
void CompositeBundleDownloader::WaitOnlyForWhatIsFetched() {
    std::set<std::string> fetched;
    for (const std::string& name : _requestedBundles) {
        const CompositeBundleState* composite = _control->FindState(name);
        if (!composite) {
            fetched.insert(name);
            continue;
        }
        for (const BundleState* member : composite->BundleStates()) {
            if (!member->IsCached()) fetched.insert(member->Name());
        }
    }
    _requestedBundles = std::move(fetched);
}

void CompositeBundleDownloader::OnBundleCached(const BundleState& state) {
    _requestedBundles.erase(state.Name());
    if (!_requestedBundles.empty()) return;
    const auto self = weak_from_this().lock();
    _control->BundleCached.UnsubscribeAll(this);
    _control->BundleCached.Unsubscribe(_keepAlive);
    OnCompositeBundleCached(_compositeBundleIdentifier);
}

}  // namespace karvex::bundles
