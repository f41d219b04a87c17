#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/routines/waits.h"

namespace karvex {

/// Work that the engine finishes on a later frame, such as a load. A routine can await it.
class AsyncOperation : public Waitable {
public:
    virtual ~AsyncOperation() = default;

    /// Has the engine call `Advance` at the start of each frame, higher priorities first, until the work is done.
    static void Schedule(std::shared_ptr<AsyncOperation> operation);
    /// An operation that runs `work` at the start of the next frame.
    static std::shared_ptr<AsyncOperation> Run(std::function<void()> work);
    /// The engine's own step.
    static void AdvanceAll();

    bool IsDone() const { return _done; }
    float Progress() const { return _progress; }
    bool AllowSceneActivation() const { return _allowSceneActivation; }
    void SetAllowSceneActivation(bool allow) { _allowSceneActivation = allow; }
    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }

    /// Runs at once when the work is done already.
    void OnCompleted(std::function<void()> action);

    bool KeepWaiting() override { return !_done; }

protected:
    /// Does the next piece of the work. If it throws, the error is logged and the operation completes.
    virtual void Advance() = 0;

    void SetProgress(float progress) { _progress = progress; }
    void Complete();

private:
    std::vector<std::function<void()>> _onCompleted;
    float _progress = 0;
    int _priority = 0;
    bool _done = false;
    bool _allowSceneActivation = true;
};

}  // namespace karvex
