#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "base/log.h"
#include "base/tracked.h"
#include "framework/core/dispatch/main_queue_dispatcher.h"
#include "framework/platform/metagame/platform_client.h"

namespace karvex::platform::metagame {

struct QueuedRequestOptions {
    /// False leaves a failure to the caller alone: the queue simply moves on.
    bool ShouldHandleError = true;
};

struct QueuedRequestMetadata {
    int Identifier = 0;
    std::string Route;
    QueuedRequestOptions Options;
};

using RequestParameters = std::function<JsonValue()>;
/// Hears how a request ended, before its caller does: none for an answer.
using RequestCompletion = std::function<void(const std::optional<MetagameError>&)>;

/// One request to the platform's metagame server. Its parameters are made when it leaves.
class IMetagameRequest : public std::enable_shared_from_this<IMetagameRequest> {
public:
    virtual ~IMetagameRequest() = default;

    /// The caller hears nothing more; the request still goes out, or waits its turn.
    virtual void Cancel() = 0;
    /// Sends the request; `completion` runs on the main thread before the caller hears the outcome.
    virtual void Execute(IMetagameClient& client, RequestCompletion completion) = 0;

    int Identifier() const { return _identifier; }
    const std::string& Route() const { return _route; }
    /// Only requests that wait in the queue have options.
    virtual QueuedRequestOptions* Options() { return nullptr; }
    bool ShouldHandleError() {
        const QueuedRequestOptions* options = Options();
        return options && options->ShouldHandleError;
    }
    /// "route (#3)".
    std::string ToString() const { return _route + " (#" + std::to_string(_identifier) + ")"; }

protected:
    IMetagameRequest(int identifier, std::string route, RequestParameters parameters)
        : _identifier(identifier), _route(std::move(route)), _parameters(std::move(parameters)) {}

    JsonValue Parameters() const { return _parameters ? _parameters() : JsonValue::Object(); }

private:
    int _identifier;
    std::string _route;
    RequestParameters _parameters;
};

/// A request whose caller hears the outcome through two callbacks, in the frame after it came. Its log lines go to the
/// engine's log and its delivery through the engine's main queue, so it holds no logger or threading of its own.
template <class Response>
class MetagameRequest : public IMetagameRequest {
public:
    using Success = std::function<void(const Response&)>;
    using Failure = std::function<void(const MetagameError&)>;

    MetagameRequest(int identifier, std::string route, RequestParameters parameters, Success success, Failure failure)
        : IMetagameRequest(identifier, std::move(route), std::move(parameters)),
          _success(std::move(success)),
          _failure(std::move(failure)) {}

    void Cancel() override {
        _success = [](const Response&) { Log::Debug("Ignored canceled response."); };
        _failure = [](const MetagameError&) { Log::Debug("Ignored canceled error."); };
    }

    void Execute(IMetagameClient& client, RequestCompletion completion) override {
        // Held until answered, even by a queue that has been emptied meanwhile.
        const auto self = std::static_pointer_cast<MetagameRequest>(shared_from_this());
        // The callbacks are read when the dispatched call runs, not when it is posted, so that a cancellation that
        // comes in between is heard.
        const auto respond = [self, completion](const Response& response) {
            completion(std::nullopt);
            core::MainQueueDispatcher::Dispatch([self, response] {
                if (self->_success) self->_success(response);
            });
        };
        const auto fail = [self, completion](const MetagameError& error) {
            completion(error);
            core::MainQueueDispatcher::Dispatch([self, error] {
                if (self->_failure) self->_failure(error);
            });
        };
        client.Request(
            Route(), MetagameClient::WriteParameters(Parameters()),
            [respond, fail](const JsonValue& body) {
                const std::optional<Response> response = MetagameClient::ReadResponse<Response>(body);
                response ? respond(*response) : fail(UnreadableResponse);
            },
            fail);
    }

private:
    Success _success;
    Failure _failure;
};

/// A request whose outcome is awaited.
template <class Response>
class MetagameTaskRequest : public IMetagameRequest {
public:
    using Awaitable = std::shared_ptr<core::ActionTask<RequestOutcome<Response>>>;

    MetagameTaskRequest(int identifier, std::string route, RequestParameters parameters)
        : IMetagameRequest(identifier, std::move(route), std::move(parameters)),
          _task(std::make_shared<core::ActionTask<RequestOutcome<Response>>>()) {}

    const Awaitable& GetAwaitable() const { return _task; }

    void Cancel() override {
        if (!_task->IsFinished()) _task->Cancel();
    }

    void Execute(IMetagameClient& client, RequestCompletion completion) override {
        const Awaitable task = _task;
        const auto finish = [task, completion](RequestOutcome<Response> outcome) {
            completion(outcome.error);
            if (!task->IsFinished()) task->Complete(std::move(outcome));
        };
        JsonValue parameters;
        try {
            parameters = MetagameClient::WriteParameters(Parameters());
        } catch (...) {
            if (!task->IsFinished()) task->Throw(std::current_exception());
            return;
        }
        client.Request(
            Route(), parameters,
            [finish](const JsonValue& body) {
                const std::optional<Response> response = MetagameClient::ReadResponse<Response>(body);
                finish(response ? RequestOutcome<Response>{*response, std::nullopt}
                                : RequestOutcome<Response>{Response{}, UnreadableResponse});
            },
            [finish](const MetagameError& error) { finish({Response{}, error}); });
    }

private:
    Awaitable _task;
};

template <class Response>
class MetagameQueueRequest final : public MetagameRequest<Response> {
public:
    MetagameQueueRequest(int identifier, std::string route, QueuedRequestOptions options, RequestParameters parameters,
                         typename MetagameRequest<Response>::Success success,
                         typename MetagameRequest<Response>::Failure failure)
        : MetagameRequest<Response>(identifier, std::move(route), std::move(parameters), std::move(success),
                                    std::move(failure)),
          _options(options) {}

    QueuedRequestOptions* Options() override { return &_options; }
    void Cancel() override {
        MetagameRequest<Response>::Cancel();
        _options.ShouldHandleError = false;
    }

private:
    QueuedRequestOptions _options;
};

template <class Response>
class MetagameQueueTaskRequest final : public MetagameTaskRequest<Response> {
public:
    MetagameQueueTaskRequest(int identifier, std::string route, QueuedRequestOptions options,
                             RequestParameters parameters)
        : MetagameTaskRequest<Response>(identifier, std::move(route), std::move(parameters)), _options(options) {}

    QueuedRequestOptions* Options() override { return &_options; }
    void Cancel() override {
        MetagameTaskRequest<Response>::Cancel();
        _options.ShouldHandleError = false;
    }

private:
    QueuedRequestOptions _options;
};

/// Numbers every request it builds: 1, 2, 3 and on, whatever the kind.
class MetagameRequestFactory {
public:
    template <class Response>
    std::shared_ptr<MetagameRequest<Response>> BuildRequest(
        std::string route, RequestParameters parameters, typename MetagameRequest<Response>::Success success,
        typename MetagameRequest<Response>::Failure failure,
        std::optional<QueuedRequestOptions> options = std::nullopt) {
        if (!options) {
            return std::make_shared<MetagameRequest<Response>>(++_counter, std::move(route), std::move(parameters),
                                                               std::move(success), std::move(failure));
        }
        return std::make_shared<MetagameQueueRequest<Response>>(
            ++_counter, std::move(route), *options, std::move(parameters), std::move(success), std::move(failure));
    }

    template <class Response>
    std::shared_ptr<MetagameTaskRequest<Response>> BuildTaskRequest(
        std::string route, RequestParameters parameters, std::optional<QueuedRequestOptions> options = std::nullopt) {
        if (!options) {
            return std::make_shared<MetagameTaskRequest<Response>>(++_counter, std::move(route), std::move(parameters));
        }
        return std::make_shared<MetagameQueueTaskRequest<Response>>(++_counter, std::move(route), *options,
                                                                    std::move(parameters));
    }

    int LastIdentifier() const { return _counter; }

private:
    int _counter = 0;
};

/// What a queue's failure handler may do to the queue.
class IMetagameClientQueueWriteAccess {
public:
    virtual ~IMetagameClientQueueWriteAccess() = default;
    /// Drops the head of the queue and sends the next.
    virtual void FinishQueuedRequest() = 0;
    /// Drops every queued request.
    virtual void ResetQueue() = 0;
};

/// Decides what a failed queued request does to the queue and the connection.
class IQueueServerErrorHandler {
public:
    virtual ~IQueueServerErrorHandler() = default;
    virtual void HandleQueuedRequestFailed(IMetagameRequest& request, const MetagameError& error) = 0;
};

/// The usual handling: a failure the caller handles itself moves the queue on; any other one disconnects, and a
/// critical one also empties the queue. The abort goes to the main thread through the engine's main queue and its
/// warning to the engine's log, so it holds neither the platform's threading nor a logger.
class MetagameQueueServerErrorHandler final : public Tracked, public IQueueServerErrorHandler {
public:
    using AbortCallback = std::function<void(IMetagameRequest& request, const MetagameError& error)>;

    MetagameQueueServerErrorHandler(IMetagameClientQueueWriteAccess& queue, AbortCallback abortCallback)
        : _queue(queue), _abortCallback(std::move(abortCallback)) {}

    void HandleQueuedRequestFailed(IMetagameRequest& request, const MetagameError& error) override;

    /// A code that does not end in three digits, or ends in one of 400 or more, or in a lower one with a message.
    static bool IsCriticalError(const MetagameError& error);

private:
    IMetagameClientQueueWriteAccess& _queue;
    AbortCallback _abortCallback;
};

/// Sends queued requests strictly one at a time, the next one as soon as the last is answered, and independent ones
/// at once. All of it happens on the main thread, and the queue has moved on before a caller hears its answer. An
/// awaitable request is sent and completed there too, not on a worker task of its own: the queue and its map of
/// pending requests are not locked, so one thread keeps them whole.
/// Its requests are templates of the answer's type, so they have no interface to be declared in; only the queue's
/// write access is one.
class MetagameRequestHandler final : public Tracked, public IMetagameClientQueueWriteAccess {
public:
    MetagameRequestHandler(IMetagameClient& client, MetagameRequestFactory& factory);
    ~MetagameRequestHandler() override;

    IQueueServerErrorHandler& QueueServerErrorHandler() const { return *_errorHandler; }
    void SetQueueServerErrorHandler(std::shared_ptr<IQueueServerErrorHandler> handler);

    template <class Response>
    typename MetagameTaskRequest<Response>::Awaitable Request(std::string route, RequestParameters parameters,
                                                              QueuedRequestOptions options = {}) {
        auto request = _factory.BuildTaskRequest<Response>(std::move(route), std::move(parameters), options);
        auto awaitable = request->GetAwaitable();
        AddRequestToQueue(std::move(request));
        return awaitable;
    }

    template <class Response>
    int Request(std::string route, RequestParameters parameters, typename MetagameRequest<Response>::Success success,
                typename MetagameRequest<Response>::Failure failure, QueuedRequestOptions options = {}) {
        auto request = _factory.BuildRequest<Response>(std::move(route), std::move(parameters), std::move(success),
                                                       std::move(failure), options);
        const int identifier = request->Identifier();
        AddRequestToQueue(std::move(request));
        return identifier;
    }

    template <class Response>
    typename MetagameTaskRequest<Response>::Awaitable RequestOffQueue(std::string route, RequestParameters parameters) {
        auto request = _factory.BuildTaskRequest<Response>(std::move(route), std::move(parameters));
        auto awaitable = request->GetAwaitable();
        StartIndependentRequest(std::move(request));
        return awaitable;
    }

    template <class Response>
    int RequestOffQueue(std::string route, RequestParameters parameters,
                        typename MetagameRequest<Response>::Success success,
                        typename MetagameRequest<Response>::Failure failure) {
        auto request = _factory.BuildRequest<Response>(std::move(route), std::move(parameters), std::move(success),
                                                       std::move(failure));
        const int identifier = request->Identifier();
        StartIndependentRequest(std::move(request));
        return identifier;
    }

    /// The caller of that request hears nothing more.
    void CancelRequest(int identifier);
    void ClearAllRequests();
    /// Sends the head of the queue and every independent request again, after a reconnection.
    void ResumeRequests();
    void FinishQueuedRequest() override;
    void ResetQueue() override;

    /// The sizes of the queue and of the requests sent beside it, which the tests read to see when a request leaves.
    std::size_t QueuedCount() const { return _requestQueue.size(); }
    std::size_t IndependentCount() const { return _independentRequests.size(); }

private:
    using RequestPtr = std::shared_ptr<IMetagameRequest>;

    void AddRequestToQueue(RequestPtr request);
    void TriggerNextQueuedRequest();
    void ExecuteQueued(const RequestPtr& request);
    void StartIndependentRequest(RequestPtr request);
    void ExecuteIndependent(const RequestPtr& request);

    IMetagameClient& _client;
    MetagameRequestFactory& _factory;
    std::shared_ptr<IQueueServerErrorHandler> _errorHandler;
    std::deque<RequestPtr> _requestQueue;
    std::map<int, RequestPtr> _independentRequests;
};

}  // namespace karvex::platform::metagame
