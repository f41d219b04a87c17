#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/asset_bundle.h"
#include "engine/http/http.h"
#include "framework/core/tasks/task.h"
#include "framework/core/tasks/task_updater.h"

namespace karvex::core {

class WebRequestException : public Error {
public:
    explicit WebRequestException(const HttpResponse& response);
    WebRequestException(int statusCode, const std::string& message) : Error(message), _statusCode(statusCode) {}

    int StatusCode() const { return _statusCode; }

private:
    int _statusCode;
};

/// Downloaded bundle files, by address and version.
class IBundleCache {
public:
    virtual ~IBundleCache() = default;

    virtual bool IsVersionCached(const std::string& url, const Hash128& version) const = 0;
    virtual std::optional<std::string> Read(const std::string& url, const Hash128& version) = 0;
    virtual void Store(const std::string& url, const Hash128& version, std::string_view bytes) = 0;
};

/// One web request. It fails with a `WebRequestException` on a network error, on a status of 400 or more, and when the
/// download stands still for longer than its time-out, which runs whether or not the request has been sent.
class WebRequestTask : public Task, public IUpdatableTask {
public:
    /// Completes when the transfer is over, whatever its outcome. The engine's transfer calls back when it is done
    /// rather than offering an operation to poll, so the callback completes an action task in place of a loading task
    /// over a send operation.
    using WaitSendTask = ActionTask<>;

    /// The cache that versioned requests use; without one they always download.
    static void SetBundleCache(const Ref<IBundleCache>& cache);

    static std::shared_ptr<WebRequestTask> Create(HttpRequest request, std::optional<Hash128> version = {});
    /// For a transfer that is under way or over.
    static std::shared_ptr<WebRequestTask> Create(std::shared_ptr<HttpTransfer> transfer);
    static std::shared_ptr<WebRequestTask> Get(std::string address);
    /// A download whose CRC-32 is not `crc`, unless that is 0, fails.
    static std::shared_ptr<WebRequestTask> GetAssetBundle(std::string address, std::uint32_t crc = 0);
    static std::shared_ptr<WebRequestTask> GetAssetBundle(std::string address, Hash128 version, std::uint32_t crc);
    static std::shared_ptr<WebRequestTask> GetAssetBundle(std::string address, std::uint32_t version,
                                                          std::uint32_t crc);

    ~WebRequestTask() override { LogIfUnobserved(); }

    /// Throws for a second send: one request is one transfer, and the task follows only the first.
    std::shared_ptr<WaitSendTask> Send();

    /// The body, once the request is over; a bundle's goes to `AssetBundle::LoadFromMemory`. The engine's requests
    /// take no handler for what they download: the response holds it.
    const std::string& Text() const { return Response().body; }
    const HttpResponse& Response() const { return _transfer ? _transfer->Response() : _localResponse; }
    bool IsCached() const { return _isCached; }
    void SetIsCached(bool isCached) { _isCached = isCached; }
    /// -1 before the first frame.
    float Progress() const { return _lastProgress; }
    float Timeout() const { return _timeout; }
    /// Clamped to 1 to 300 seconds.
    void SetTimeout(float seconds);
    WebRequestTask& OnProgress(std::function<void(WebRequestTask&)> listener);

    void Update() override;
    bool IsDisposed() const override { return Task::IsDisposed(); }

private:
    void Finish(bool ranToCompletion) override;
    bool ShouldObserveException(const std::exception_ptr& exception) const override;
    /// The transfer has no disposal of its own: disposing of the task cancels it, which aborts a running transfer, and
    /// the transfer goes with the task.
    void OnDispose() override { _onProgress.clear(); }

    bool IsDone() const { return _transfer ? _transfer->IsDone() : _localResponse.IsSuccess(); }
    bool MatchesCrc(std::string_view bytes) const;
    bool TryServeFromCache();
    void ReportProgress();
    void Conclude();

    HttpRequest _request;
    std::optional<Hash128> _version;
    std::uint32_t _crc = 0;
    std::shared_ptr<HttpTransfer> _transfer;
    /// Stands in while nothing is sent, and holds what the cache gave.
    HttpResponse _localResponse;
    bool _isCached = false;
    float _lastProgress = -1;
    std::uint64_t _lastBytes = 0;
    std::optional<double> _lastProgressTime;
    float _timeout = 31;
    std::vector<std::function<void(WebRequestTask&)>> _onProgress;
};

}  // namespace karvex::core
