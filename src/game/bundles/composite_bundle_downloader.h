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
/// stays alive from that request to that end, so that the end is still reported after its holder has let it go.
class CompositeBundleDownloader final : public Tracked,
                                        public IBundleDownloader,
                                        public std::enable_shared_from_this<CompositeBundleDownloader> {
public:
    // Both carry the identifier.
    Signal<const std::string&> OnCompositeBundleCacheRequest;
    /// Every bundle waited for has been downloaded: from the first announced request, those that were not on the
    /// device then; before it, every bundle of the set.
    Signal<const std::string&> OnCompositeBundleCached;

    CompositeBundleDownloader(Bundles& control, BundleSet bundles);
    CompositeBundleDownloader(std::string bundleIdentifier, Bundles& control, BundleSet bundles);
    /// Over a set that its owner keeps and may add to: the set itself is walked, not a copy, so bundles added later
    /// take part as well. The identifier and the bundles waited for are those of the set as it is now.
    CompositeBundleDownloader(std::string bundleIdentifier, Bundles& control, std::shared_ptr<const BundleSet> bundles);
    ~CompositeBundleDownloader() override;

    static std::string GenerateBundleIdentifier(const BundleSet& bundles);

    bool IsReady() const override;
    bool IsCached() const override;
    BundlesDownloadState DownloadState() const override;
    void UserCache() override { Cache(); }
    void Cache() override;
    bool Request() override;
    std::int64_t GetAvailableSize() const override;
    void Uncache();
    /// Made to replace `replaced` over the same set. While a download whose request `replaced` has reported is under
    /// way, this downloader reports nothing: `replaced` lives until that download ends and reports it, once.
    void LeaveReportTo(const CompositeBundleDownloader& replaced);

    /// The manager knows every one of its bundles.
    bool IsValid() const;
    IBundle* FirstBundle() const;
    bool ContainsBundle(std::string_view bundleName) const;
    std::vector<std::string> BundleNames() const;

private:
    friend class BundleDownloaderFactory;

    /// How a set named by one bundle name follows the manifest.
    enum class Lookup {
        /// Looked up again at every walk, as the names of a texture are.
        EveryWalk,
        /// Looked up and expanded into its members once, when the manifest is there.
        OnceExpanded,
    };

    /// Of the bundle of that name, which the manifest may not hold yet.
    static std::shared_ptr<CompositeBundleDownloader> Named(Bundles& control, std::string_view bundleName,
                                                            Lookup lookup);

    /// Keeps the set's bundles, without the null ones, and waits for each of them to be cached.
    void FillRequestedBundles();

    const BundleSet& Set() const;
    void AnnounceCacheRequest();
    void WaitOnlyForWhatIsFetched();
    void OnBundleCached(const BundleState& state);

    Ref<Bundles> _control;
    mutable BundleSet _bundles;
    /// The owner's set, when it is made over one; it is then walked in place of `_bundles`.
    std::shared_ptr<const BundleSet> _ownersBundles;
    std::string _compositeBundleIdentifier;
    std::unique_ptr<CompositeBundleAnalyticsSender> _analyticsSender;
    std::set<std::string> _requestedBundles;
    /// The name that the set is looked up by, when it is; empty for a fixed set.
    mutable std::string _bundleName;
    Lookup _lookup = Lookup::EveryWalk;
    /// Holds this downloader from its first announced request until every member is cached.
    Subscription _keepAlive = Subscription::None;
    /// The downloader that reports the download under way in this one's place, while it does.
    std::weak_ptr<const CompositeBundleDownloader> _reporter;
};

}  // namespace karvex::bundles
