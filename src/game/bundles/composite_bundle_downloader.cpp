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

std::shared_ptr<CompositeBundleDownloader> CompositeBundleDownloader::OfName(Bundles& control,
                                                                             std::string_view bundleName) {
    if (control.ManifestReady()) {
        return std::make_shared<CompositeBundleDownloader>(control,
                                                           control.GetBundlesByName({std::string(bundleName)}));
    }
    auto downloader = std::make_shared<CompositeBundleDownloader>(control, BundleSet());
    downloader->_unresolvedName = bundleName;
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

// The download state makes the same sum: each member's available bytes, once per composite of the set that holds it,
// and nothing for a name that the manager does not know or before the manifest is there.
std::int64_t CompositeBundleDownloader::GetAvailableSize() const {
    return DownloadState().AvailableSize;
}

void CompositeBundleDownloader::Uncache() {
    _control->UncacheBundles(Set());
}

bool CompositeBundleDownloader::IsValid() const {
    return std::ranges::all_of(Set(), [this](const IBundle* bundle) { return _control->HasBundle(bundle); });
}

IBundle* CompositeBundleDownloader::FirstBundle() const {
    return Set().empty() ? nullptr : Set().front();
}

bool CompositeBundleDownloader::ContainsBundle(std::string_view bundleName) const {
    return std::ranges::find(Set(), bundleName, &IBundle::GetName) != Set().end();
}

std::vector<std::string> CompositeBundleDownloader::BundleNames() const {
    std::vector<std::string> names;
    for (const IBundle* bundle : Set()) names.push_back(bundle->GetName());
    return names;
}

const BundleSet& CompositeBundleDownloader::Set() const {
    if (!_unresolvedName.empty() && _control->ManifestReady()) {
        _bundles = _control->GetBundlesByName({std::exchange(_unresolvedName, {})});
    }
    return _bundles;
}

void CompositeBundleDownloader::AnnounceCacheRequest() {
    if (_keepAlive == Subscription::None && !_requestedBundles.empty()) {
        if (auto self = weak_from_this().lock()) _keepAlive = _control->BundleCached.Subscribe([self] {});
    }
    OnCompositeBundleCacheRequest(_compositeBundleIdentifier);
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
