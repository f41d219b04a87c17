#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/routines/async_operation.h"
#include "engine/scene/component.h"

namespace karvex::app {

/// Something that a progress bar can follow, from 0 to 1.
class ILoadProgress {
public:
    virtual ~ILoadProgress() = default;

    virtual float LoadProgress() const = 0;
};

/// For a task that is either waiting (0) or done (1).
class FixedLoadProgress : public ILoadProgress {
public:
    explicit FixedLoadProgress(float progress) : _progress(progress) {}

    float LoadProgress() const override { return _progress; }

private:
    float _progress;
};

class AsyncOperationProgress : public ILoadProgress {
public:
    explicit AsyncOperationProgress(std::shared_ptr<AsyncOperation> operation) : _operation(std::move(operation)) {}

    void UpdateOperation(std::shared_ptr<AsyncOperation> operation) { _operation = std::move(operation); }
    float LoadProgress() const override { return _operation->Progress(); }

private:
    std::shared_ptr<AsyncOperation> _operation;
};

/// Fills by itself, to keep a bar moving while the real tasks give no news. It counts steps, so slow frames stretch it.
class FakeDelayedLoadingProgress : public ILoadProgress {
public:
    FakeDelayedLoadingProgress(Component& routineHost, float duration)
        : _routineHost(&routineHost), _duration(duration) {}
    FakeDelayedLoadingProgress(const FakeDelayedLoadingProgress&) = delete;
    ~FakeDelayedLoadingProgress() override { Reset(); }

    /// Starts again from 0, forgetting any earlier run.
    void Run(std::function<void()> finished = {});
    void Reset();
    float LoadProgress() const override { return _progress; }

private:
    Routine Fill(std::function<void()> finished);

    Ref<Component> _routineHost;
    float _duration;
    float _progress = 0;
    RoutineHandle _fakeProgressRoutine;
};

/// The average of some named sources; 0 when there are none.
class LoadProgressMap : public ILoadProgress {
public:
    void AddOrUpdateLoadProgress(const std::string& name, std::shared_ptr<const ILoadProgress> source);
    void Clear() { _loadings.clear(); }
    float LoadProgress() const override;

private:
    std::map<std::string, std::shared_ptr<const ILoadProgress>> _loadings;
};

}  // namespace karvex::app
