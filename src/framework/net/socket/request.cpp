/*
 * Runs a request's optional hooks, catching what they throw and passing it to the request's task.
 */
#include "framework/net/socket/request.h"

namespace karvex::net::impl {

Request::Request(std::string route, JsonValue param, std::shared_ptr<core::ActionTask<>> requestTask,
                 JsonHandler callback, ValidateCallback validateCallback, FilterCallback filterCallback)
    : _route(std::move(route)),
      _param(std::move(param)),
      _callback(std::move(callback)),
      _validateCallback(std::move(validateCallback)),
      _filterCallback(std::move(filterCallback)),
      _requestTask(std::move(requestTask)) {}

void Request::Complete(const JsonValue& result) {
    try {
        if (_callback) _callback(result);
        // Comes after the callback, so whoever waits on the task finds the callback's work done,
        // while a callback that throws skips this and fails the task.
        _requestTask->Complete();
    } catch (...) {
        Fail(std::current_exception());
    }
}

bool Request::Validate(const JsonValue& result) {
    if (!_validateCallback) return true;
    try {
        return _validateCallback(result);
    } catch (...) {
        Fail(std::current_exception());
        return true;
    }
}

JsonValue Request::Filter(const JsonValue& result) {
    if (!_filterCallback) return result;
    try {
        return _filterCallback(result);
    } catch (...) {
        Fail(std::current_exception());
        return result;
    }
}

void Request::Fail(std::exception_ptr error) {
    // The first outcome stands: if the filter has already failed the task, a later error from the
    // callback is dropped.
    if (!_requestTask->IsFinished()) _requestTask->Throw(std::move(error));
}

}  // namespace karvex::net::impl
