#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "base/enum.h"

namespace karvex::platform::liveops {

KARVEX_ENUM(ActionType, Popup, Wheel, Game);

/// One live-ops action that the server sent: what it is, what it concerns, and the server's trace id.
class AActionBase {
public:
    virtual ~AActionBase() = default;

    const std::string& LiveOpsTraceId() const { return _liveOpsTraceId; }
    const std::string& Payload() const { return _payload; }
    ActionType Type() const { return _type; }
    /// For wheels, the grouped wheel's id.
    const std::string& ContentId() const { return _contentId; }

    /// Actions of different kinds are never equal; each kind says what makes two of its own equal.
    virtual bool Equals(const AActionBase& other) const = 0;

protected:
    AActionBase(std::string payload, ActionType type, std::string traceId, std::string contentId)
        : _liveOpsTraceId(std::move(traceId)),
          _payload(std::move(payload)),
          _type(type),
          _contentId(std::move(contentId)) {}

private:
    std::string _liveOpsTraceId;
    std::string _payload;
    ActionType _type;
    std::string _contentId;
};

using ActionPtr = std::shared_ptr<AActionBase>;

/// Both present and equal.
inline bool SameAction(const AActionBase* first, const AActionBase* second) {
    return first && second && (first == second || first->Equals(*second));
}

struct ExecutionSuccess {
    /// The action that ran, in the executor's kind.
    ActionPtr AActionBase;
};

struct ExecutionError {
    /// The action that failed, in the executor's kind.
    ActionPtr AActionBase;
    std::string Message;
};

/// Runs the actions of one type. Its report comes once, now or later, on the main thread; absent reports are faults of
/// the executor that the queue reports. One interface over the base action stands for an executor per action kind: a
/// C++ class template has no variance, so an executor of one kind cannot be used where one of the base is expected,
/// and the queue keeps the executors of every kind in one map. Each executor's Convert turns the base action into its
/// own kind, which its Execute then receives.
class IActionExecutor {
public:
    using SuccessHandler = std::function<void(std::optional<ExecutionSuccess>)>;
    using ErrorHandler = std::function<void(std::optional<ExecutionError>)>;

    virtual ~IActionExecutor() = default;

    /// The action in the executor's own kind.
    virtual ActionPtr Convert(const ActionPtr& action) = 0;
    virtual void Execute(const ActionPtr& action, SuccessHandler onSuccess, ErrorHandler onError) = 0;
    /// The queue disposes the executors that are disposable; this empty one stands for an executor that is not, so
    /// that the queue need not ask which kind it holds.
    virtual void Dispose() {}
};

/// The failure of a live-ops web call.
struct Error {
    /// The answer's HTTP status; 0 when no answer came.
    int StatusCode = 0;
    /// The answer's body as text, or what the transport said when no answer came.
    std::string ErrorMessage;
};

KARVEX_ENUM(ModuleStage, NotInitialized, Initialized, Error);

struct LiveOpsModuleInitializedEventArgs {
    /// "Queue", "Triggering" or "Wheel".
    std::string Name;
    ModuleStage Stage = ModuleStage::NotInitialized;
};

using OnLiveOpsModuleInitialized = std::function<void(const LiveOpsModuleInitializedEventArgs&)>;

/// Callbacks that may be subscribed and unsubscribed from any thread: each change copies the list and puts the copy
/// in place by an atomic compare-and-swap, retried until no other change came in between. Raising runs them over the
/// list as it was when the raise began.
template <class... Args>
class Subscribers {
public:
    using Callback = std::function<void(Args...)>;

    int Subscribe(Callback callback) {
        const int id = ++_lastId;
        Change([&](List& list) { list.emplace_back(id, callback); });
        return id;
    }
    void Unsubscribe(int id) {
        Change([id](List& list) { std::erase_if(list, [id](const auto& entry) { return entry.first == id; }); });
    }
    bool HasSubscribers() const { return !_list.load()->empty(); }
    void Raise(Args... args) const {
        const std::shared_ptr<const List> list = _list.load();
        for (const auto& [id, callback] : *list) callback(args...);
    }

private:
    using List = std::vector<std::pair<int, Callback>>;

    template <class Edit>
    void Change(const Edit& edit) {
        std::shared_ptr<const List> current = _list.load();
        std::shared_ptr<const List> next;
        do {
            auto copy = std::make_shared<List>(*current);
            edit(*copy);
            next = std::move(copy);
        } while (!_list.compare_exchange_weak(current, next));
    }

    std::atomic<std::shared_ptr<const List>> _list{std::make_shared<const List>()};
    std::atomic<int> _lastId = 0;
};

}  // namespace karvex::platform::liveops
