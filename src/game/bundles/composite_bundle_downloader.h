#pragma once

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/signal.h"
#include "game/bundles/bundle_downloader.h"
#include "game/bundles/manifest.h"

namespace karvex::bundles {

class Bundles;
class BundleState;
class CompositeBundleAnalyticsSender;

/// Any set of bundles as one download, whose first request and whose end go to analytics. One that a `shared_ptr` owns
/// stays alive from that request to that end.
class CompositeBundleDownloader final : public Tracked,
                                        public IBundleDownloader,
                                        public std::enable_shared_from_this<CompositeBundleDownloader> {
public:
    // Both carry the identifier.
    Signal<const std::string&> OnCompositeBundleCacheRequest;
    /// Every bundle has been downloaded since this downloader was made.
    Signal<const std::string&> OnCompositeBundleCached;

    CompositeBundleDownloader(Bundles& control, BundleSet bundles);
    CompositeBundleDownloader(std::string bundleIdentifier, Bundles& control, BundleSet bundles);
    ~CompositeBundleDownloader() override;

    /// Of one bundle; it may be made before the manifest is loaded.
    static std::shared_ptr<CompositeBundleDownloader> OfName(Bundles& control, std::string_view bundleName);
    static std::string GenerateBundleIdentifier(const BundleSet& bundles);

    bool IsReady() const override;
    bool IsCached() const override;
    BundlesDownloadState DownloadState() const override;
    void UserCache() override { Cache(); }
    void Cache() override;
    bool Request() override;
    std::int64_t GetAvailableSize() const override;
    void Uncache();

    /// The manager knows every one of its bundles.
    bool IsValid() const;
    IBundle* FirstBundle() const;
    bool ContainsBundle(std::string_view bundleName) const;
    std::vector<std::string> BundleNames() const;

private:
    /// Keeps the set's bundles, without the null ones, and waits for each of them to be cached.
    void FillRequestedBundles();

    const BundleSet& Set() const;
    void AnnounceCacheRequest();
    void OnBundleCached(const BundleState& state);

    Ref<Bundles> _control;
    mutable BundleSet _bundles;
    /// Looked up as soon as the manifest is there.
    mutable std::string _unresolvedName;
    std::string _compositeBundleIdentifier;
    std::set<std::string> _requestedBundles;
    Subscription _keepAlive = Subscription::None;
    std::unique_ptr<CompositeBundleAnalyticsSender> _analyticsSender;
};

}  // namespace karvex::bundles
