/*
 * Carries an HTTP request from its creation to a single outcome, with an optional bundle cache in
 * front of the network. The factories set up a task and, unless its transfer is already done,
 * register it for polling; Send then answers from the cache or starts a transfer. Update runs on
 * each poll: it reports progress, fails a stalled request, and hands a done one to Conclude, which
 * checks the response, stores a versioned body and finishes the task. Failures go through Throw to
 * Finish, which aborts a transfer that is still running.
 */
#include "framework/core/tasks/web_request_task.h"

#include <algorithm>
#include <map>

#include "base/bytes.h"
#include "engine/math/scalar.h"
#include "engine/scene/time.h"

namespace karvex::core {

namespace {

// A stall noticed here carries the same status as a server's own 408, so code that looks at the
// status alone treats both alike.
constexpr int RequestTimeoutStatus = 408;

// Shared by all requests. Each use tests it first: without a cache, versioned requests go to the
// network and their bodies are not stored.
Global<Ref<IBundleCache>> bundleCache;

std::string StatusName(int status) {
    // Only failures are named: a status of 400 or more, or 0 from a request that got no answer, which has no name.
    static const std::map<int, std::string_view> names{{400, "BadRequest"},
                                                       {401, "Unauthorized"},
                                                       {402, "PaymentRequired"},
                                                       {403, "Forbidden"},
                                                       {404, "NotFound"},
                                                       {405, "MethodNotAllowed"},
                                                       {406, "NotAcceptable"},
                                                       {407, "ProxyAuthenticationRequired"},
                                                       {408, "RequestTimeout"},
                                                       {409, "Conflict"},
                                                       {410, "Gone"},
                                                       {411, "LengthRequired"},
                                                       {412, "PreconditionFailed"},
                                                       {413, "RequestEntityTooLarge"},
                                                       {414, "RequestUriTooLong"},
                                                       {415, "UnsupportedMediaType"},
                                                       {416, "RequestedRangeNotSatisfiable"},
                                                       {417, "ExpectationFailed"},
                                                       {421, "MisdirectedRequest"},
                                                       {422, "UnprocessableEntity"},
                                                       {423, "Locked"},
                                                       {424, "FailedDependency"},
                                                       {426, "UpgradeRequired"},
                                                       {428, "PreconditionRequired"},
                                                       {429, "TooManyRequests"},
                                                       {431, "RequestHeaderFieldsTooLarge"},
                                                       {451, "UnavailableForLegalReasons"},
                                                       {500, "InternalServerError"},
                                                       {501, "NotImplemented"},
                                                       {502, "BadGateway"},
                                                       {503, "ServiceUnavailable"},
                                                       {504, "GatewayTimeout"},
                                                       {505, "HttpVersionNotSupported"},
                                                       {506, "VariantAlsoNegotiates"},
                                                       {507, "InsufficientStorage"},
                                                       {508, "LoopDetected"},
                                                       {510, "NotExtended"},
                                                       {511, "NetworkAuthenticationRequired"}};
    const auto found = names.find(status);
    // A status outside the table is given as its number, so 418 becomes "418" and 0 becomes "0".
    return found == names.end() ? std::to_string(status) : std::string(found->second);
}

// With the error text "No route" and status 0 the message is "No route 0"; with no error text, a
// 404 gives "NotFound".
std::string MessageOf(const HttpResponse& response) {
    return response.error.empty() ? StatusName(response.status)
                                  : response.error + " " + std::to_string(response.status);
}

HttpRequest GetRequest(std::string address) {
    HttpRequest request;
    request.url = std::move(address);
    return request;
}

}  // namespace

WebRequestException::WebRequestException(const HttpResponse& response)
    : WebRequestException(response.status, MessageOf(response)) {}

void WebRequestTask::SetBundleCache(const Ref<IBundleCache>& cache) {
    *bundleCache = cache;
}

std::shared_ptr<WebRequestTask> WebRequestTask::Create(HttpRequest request, std::optional<Hash128> version) {
    auto task = std::make_shared<WebRequestTask>();
    // Asked before the request is moved into the task on the next line, since the lookup needs its
    // url.
    task->_isCached = version && *bundleCache && (*bundleCache)->IsVersionCached(request.url, *version);
    task->_request = std::move(request);
    task->_version = version;
    // The updater holds only a weak pointer, so the caller has to keep the task alive for it to be
    // polled to its end.
    TaskUpdater::Register(task);
    return task;
}

std::shared_ptr<WebRequestTask> WebRequestTask::Create(std::shared_ptr<HttpTransfer> transfer) {
    auto task = std::make_shared<WebRequestTask>();
    task->_transfer = std::move(transfer);
    // A transfer that has already ended is judged at once, so the caller gets a finished task,
    // whose OnFinished runs its action immediately.
    if (task->IsDone()) {
        task->Conclude();
    } else {
        TaskUpdater::Register(task);
    }
    return task;
}

std::shared_ptr<WebRequestTask> WebRequestTask::Get(std::string address) {
    return Create(GetRequest(std::move(address)));
}

std::shared_ptr<WebRequestTask> WebRequestTask::GetAssetBundle(std::string address, std::uint32_t crc) {
    auto task = Get(std::move(address));
    // Setting this after Create is early enough: the CRC is first read when Send tries the cache
    // or when Conclude checks the body.
    task->_crc = crc;
    return task;
}

std::shared_ptr<WebRequestTask> WebRequestTask::GetAssetBundle(std::string address, Hash128 version,
                                                               std::uint32_t crc) {
    auto task = Create(GetRequest(std::move(address)), version);
    task->_crc = crc;
    return task;
}

std::shared_ptr<WebRequestTask> WebRequestTask::GetAssetBundle(std::string address, std::uint32_t version,
                                                               std::uint32_t crc) {
    return GetAssetBundle(std::move(address), Hash128::OfVersion(version), crc);
}

std::shared_ptr<WebRequestTask::WaitSendTask> WebRequestTask::Send() {
    // A transfer means that the request has gone out already; the other tests refuse one that is
    // done without a transfer or was cancelled before it was sent.
    if (_transfer || IsDone() || IsFinished()) throw InvalidOperationError("The request cannot be sent again");
    auto sent = std::make_shared<WaitSendTask>();
    if (TryServeFromCache()) {
        sent->Complete();
    } else {
        // The waiter completes whatever the response says, because success is judged later in
        // Conclude. The callback holds the waiter and not this task, so a running transfer does
        // not keep the task alive.
        _transfer = http::Send(_request, [sent](const HttpResponse&) { sent->Complete(); });
    }
    return sent;
}

// A CRC of 0 means that none was given, and any body passes.
bool WebRequestTask::MatchesCrc(std::string_view bytes) const {
    return _crc == 0 || Crc32(bytes) == _crc;
}

// Every false sends the request to the network instead, so a cached body that can no longer be
// read, or whose CRC differs, costs a download and does not fail the task.
bool WebRequestTask::TryServeFromCache() {
    if (!_isCached || !_version || !*bundleCache) return false;
    std::optional<std::string> bytes = (*bundleCache)->Read(_request.url, *_version);
    if (!bytes || !MatchesCrc(*bytes)) return false;
    _localResponse.outcome = HttpOutcome::Success;
    _localResponse.body = std::move(*bytes);
    return true;
}

void WebRequestTask::SetTimeout(float seconds) {
    // This limits the time without progress, not the whole download. A value of 0 becomes 1 second
    // and 1000 becomes 300.
    _timeout = std::clamp(seconds, 1.0F, 300.0F);
}

WebRequestTask& WebRequestTask::OnProgress(std::function<void(WebRequestTask&)> listener) {
    _onProgress.push_back(std::move(listener));
    return *this;
}

void WebRequestTask::ReportProgress() {
    // Goes through a copy, so that a listener may add another during the report; the new one is
    // first called in the next report.
    for (const auto& listener : std::vector(_onProgress)) listener(*this);
}

void WebRequestTask::Update() {
    // The updater drops a task only once it is disposed of or gone, so a finished one is still
    // polled.
    if (IsFinished()) return;
    if (IsDone()) {
        ReportProgress();
        return Conclude();
    }
    // Before Send there is no transfer, and both figures stay at 0.
    const float progress = _transfer ? _transfer->Progress() : 0;
    const std::uint64_t bytes = _transfer ? _transfer->DownloadedBytes() : 0;
    const double now = Time::RealtimeSinceStartupAsDouble();
    // Without a known length the share stays 0, though bytes arrive; arriving bytes count as progress too, so that
    // such a download does not time out while it is still receiving.
    if (std::exchange(_lastBytes, bytes) != bytes) _lastProgressTime = now;
    if (!Approximately(progress, _lastProgress)) {
        _lastProgress = progress;
        _lastProgressTime = now;
        // Both fields are updated first, so a listener that throws does not cause the same
        // progress to be reported again on the next poll.
        ReportProgress();
    } else if (_lastProgressTime && now - *_lastProgressTime > _timeout) {
        // With a timeout of 30 and the last progress at 100, a poll at 130 still waits and one at
        // 130.1 fails. Throw ends in Finish, which aborts the transfer.
        Throw(std::make_exception_ptr(WebRequestException(RequestTimeoutStatus, "Timeout 408")));
    }
}

// A bundle download of the engine would check the CRC and keep the file in the engine's bundle cache by itself. Our
// transfers are plain HTTP, so the task does both: a body whose CRC differs fails the task as a corrupted download,
// and a versioned download that succeeded is stored for the next request of that version.
void WebRequestTask::Conclude() {
    const HttpResponse& response = Response();
    // Tested before the CRC, so that an error response is reported by its status and not as a
    // mismatch.
    if (!response.IsSuccess()) return Throw(std::make_exception_ptr(WebRequestException(response)));
    if (!MatchesCrc(response.body)) {
        return Throw(std::make_exception_ptr(WebRequestException(response.status, "CRC mismatch")));
    }
    // A body served from the cache has no transfer and is not stored again. Storing comes before
    // Finish, and so before the continuations run.
    if (_transfer && _version && *bundleCache) (*bundleCache)->Store(_request.url, *_version, response.body);
    Finish(true);
}

void WebRequestTask::Finish(bool ranToCompletion) {
    // The first outcome wins here too: a late success must not set the progress of a task that failed.
    if (IsFinished()) return;
    if (ranToCompletion) {
        // A download of unknown length may have stayed at 0 until now.
        _lastProgress = 1;
    } else if (_transfer && !_transfer->IsDone()) {
        // Reached by a cancellation or a timeout; a transfer that ended with a failed response is
        // already done and is left alone.
        _transfer->Abort();
    }
    Task::Finish(ranToCompletion);
}

bool WebRequestTask::ShouldObserveException(const std::exception_ptr& exception) const {
    // A failed request is an expected outcome, so it is not reported when nobody reads it; the
    // base does the same for cancellations.
    return !IsException<WebRequestException>(exception) && Task::ShouldObserveException(exception);
}

}  // namespace karvex::core
