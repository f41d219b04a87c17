/*
 * Keeps the list of unfinished operations and steps them all on each AdvanceAll. An operation
 * enters through Schedule, is marked done by Complete, and leaves the list in the sweep that ends
 * the same call.
 */
#include "engine/routines/async_operation.h"

#include <algorithm>

#include "base/log.h"
#include "engine/scene/global.h"

namespace karvex {

namespace {

Global<std::vector<std::shared_ptr<AsyncOperation>>> scheduled;

class DeferredWork : public AsyncOperation {
public:
    explicit DeferredWork(std::function<void()> work) : _work(std::move(work)) {}

private:
    void Advance() override {
        if (_work) _work();
        Complete();
    }

    std::function<void()> _work;
};

}  // namespace

void AsyncOperation::Schedule(std::shared_ptr<AsyncOperation> operation) {
    scheduled->push_back(std::move(operation));
}

std::shared_ptr<AsyncOperation> AsyncOperation::Run(std::function<void()> work) {
    auto operation = std::make_shared<DeferredWork>(std::move(work));
    Schedule(operation);
    return operation;
}

void AsyncOperation::AdvanceAll() {
    if (scheduled->empty()) return;
    // A copy, because Advance may schedule more and so move the list's storage; newcomers wait for
    // the next call.
    auto operations = *scheduled;
    // Stable, so priorities 0, 5, 0 run as 5, then both zeros in the order scheduled.
    std::ranges::stable_sort(operations, std::greater(), &AsyncOperation::_priority);
    for (const auto& operation : operations) {
        if (!operation->_done && !Log::Catching([&operation] { operation->Advance(); })) operation->Complete();
    }
    std::erase_if(*scheduled, [](const auto& operation) { return operation->_done; });
}

void AsyncOperation::OnCompleted(std::function<void()> action) {
    if (_done) {
        action();
    } else {
        _onCompleted.push_back(std::move(action));
    }
}

void AsyncOperation::Complete() {
    // Set before the actions run, so OnCompleted called from one of them runs its action at once.
    _done = true;
    _progress = 1;
    for (const auto& action : std::exchange(_onCompleted, {})) Log::Catching(action);
}

}  // namespace karvex
