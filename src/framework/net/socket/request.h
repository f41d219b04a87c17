#pragma once

#include <functional>
#include <memory>
#include <string>

#include "base/json.h"
#include "framework/core/tasks/task.h"
#include "framework/net/socket/socket_handler.h"

namespace karvex::net {

/// One request in flight on the metagame's request queue: the queue sends its route and parameters, completes it with
/// the answer and waits for its task.
class IRequest {
public:
    virtual ~IRequest() = default;

    virtual void Complete(const JsonValue& result) = 0;
    virtual bool Validate(const JsonValue& result) = 0;
    virtual JsonValue Filter(const JsonValue& result) = 0;
    virtual void ThrowExceptionIfExists() = 0;
    virtual const std::string& Route() const = 0;
    virtual const JsonValue& Param() const = 0;
    virtual const std::shared_ptr<core::ActionTask<>>& RequestTask() const = 0;
};

namespace impl {

/// A request whose task ends once its callback has run: as succeeded, or failed with what the callback threw. Each of
/// the callback, the validation and the filter may be missing.
class Request final : public IRequest {
public:
    using ValidateCallback = std::function<bool(const JsonValue&)>;
    using FilterCallback = std::function<JsonValue(const JsonValue&)>;

    Request(std::string route, JsonValue param, std::shared_ptr<core::ActionTask<>> requestTask,
            JsonHandler callback = {}, ValidateCallback validateCallback = {}, FilterCallback filterCallback = {});

    void Complete(const JsonValue& result) override;
    /// True without a validation, and when the validation throws; the task then fails with that error.
    bool Validate(const JsonValue& result) override;
    /// The result unchanged without a filter, and when the filter throws; the task then fails with that error.
    JsonValue Filter(const JsonValue& result) override;
    /// A failure is kept on the task, where its owner reads it, so there is nothing to throw here.
    void ThrowExceptionIfExists() override {}
    const std::string& Route() const override { return _route; }
    const JsonValue& Param() const override { return _param; }
    const std::shared_ptr<core::ActionTask<>>& RequestTask() const override { return _requestTask; }

private:
    void Fail(std::exception_ptr error);

    std::string _route;
    JsonValue _param;
    JsonHandler _callback;
    ValidateCallback _validateCallback;
    FilterCallback _filterCallback;
    std::shared_ptr<core::ActionTask<>> _requestTask;
};

}  // namespace impl
}  // namespace karvex::net
