#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/http/network_io.h"
#include "engine/routines/waits.h"

namespace karvex {

class BundleCache;
class HttpTransfer;

/// Gets one version of a bundle: from the cache when it is there, else from the network and into the cache. Bytes that
/// are not exactly that version are an error and are never kept. Checking, unpacking and writing happen on another
/// thread. Destroying it abandons the download.
class BundleDownload final : public IoSource, public Waitable {
public:
    struct Source {
        std::string url;
        std::string name;
        /// The `Hash128::Of` the file.
        Hash128 version;
        /// 0 skips that check.
        std::uint32_t crc = 0;
        /// The file's bytes; a download that brings more is stopped there. 0 for a size that is not known.
        std::int64_t size = 0;
        /// Of the whole transfer; 0 waits for ever.
        double timeoutSeconds = 0;
    };

    static std::shared_ptr<BundleDownload> Start(Source source);

    /// For Start, which also has the download served.
    explicit BundleDownload(Source source);
    ~BundleDownload() override;

    bool IsDone() const { return _isDone; }
    /// Of the bytes that the source names, when it names them.
    float Progress() const;
    /// Empty on success.
    const std::string& Error() const { return _outcome.error; }
    /// Whether the right file came, and is a readable bundle.
    bool HasBundle() const { return _outcome.contents.has_value(); }
    /// Mounts the bundle, once. Empty after an error, and when the right file is not a readable bundle.
    Ref<ContentLibrary> TakeBundle();

    bool KeepWaiting() override { return !_isDone; }
    bool Transfer() override;
    void Deliver() override;
    bool AwaitsLoopback() const override { return _work.valid(); }
    bool EndsByItself() const override { return _work.valid(); }

private:
    /// In pieces, since growing one large buffer would hold up a frame.
    using Body = std::vector<std::string>;

    struct Outcome {
        std::string error;
        std::optional<BundleContents> contents;
    };

    static Outcome Examine(const Source& source, std::string_view bytes);
    static Outcome ReadCached(const BundleCache& cache, const Source& source);
    static Outcome Accept(const BundleCache& cache, const Source& source, Body body);

    void Send();
    void OnTransferDone();

    Source _source;
    std::shared_ptr<HttpTransfer> _transfer;
    std::shared_ptr<Body> _body;
    std::shared_ptr<std::int64_t> _received;
    std::future<Outcome> _work;
    Outcome _outcome;
    bool _isDone = false;
};

}  // namespace karvex
