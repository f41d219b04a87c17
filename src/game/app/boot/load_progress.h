#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/routines/async_operation.h"
#include "engine/scene/component.h"

namespace karvex::app {

/// Something that a progress bar can follow, from 0 to 1, under a name.
class ILoadProgress {
public:
    virtual ~ILoadProgress() = default;

    virtual const std::string& LoadName() const = 0;
    virtual float LoadProgress() const = 0;
};

/// The name of a source, given once.
class NamedLoadProgress : public ILoadProgress {
public:
    const std::string& LoadName() const override { return _name; }

protected:
    explicit NamedLoadProgress(std::string name) : _name(std::move(name)) {}

private:
    std::string _name;
};

/// A task that is still waiting.
class ZeroLoadProgress : public NamedLoadProgress {
public:
    explicit ZeroLoadProgress(std::string name) : NamedLoadProgress(std::move(name)) {}

    float LoadProgress() const override { return 0; }
};

/// A task that is done.
class OneLoadProgress : public NamedLoadProgress {
public:
    explicit OneLoadProgress(std::string name) : NamedLoadProgress(std::move(name)) {}

    float LoadProgress() const override { return 1; }
};

class AsyncOperationProgress : public NamedLoadProgress {
public:
    AsyncOperationProgress(std::string asyncTaskName, std::shared_ptr<AsyncOperation> operation)
        : NamedLoadProgress(std::move(asyncTaskName)), _asyncOperation(std::move(operation)) {}

    void UpdateOperation(std::shared_ptr<AsyncOperation> operation) { _asyncOperation = std::move(operation); }
    float LoadProgress() const override { return _asyncOperation->Progress(); }

private:
    std::shared_ptr<AsyncOperation> _asyncOperation;
};

/// Fills by itself, to keep a bar moving while the real tasks give no news. It counts steps, so slow frames stretch it.
class FakeDelayedLoadingProgress : public NamedLoadProgress {
public:
    FakeDelayedLoadingProgress(Component& routineHost, std::string name, float duration)
        : NamedLoadProgress(std::move(name)), _routineHost(&routineHost), _duration(duration) {}
    FakeDelayedLoadingProgress(const FakeDelayedLoadingProgress&) = delete;
    ~FakeDelayedLoadingProgress() override { Reset(); }

    /// Starts again from 0, forgetting any earlier run.
    void Run(std::function<void()> finishedCallback = {});
    void Reset();
    float LoadProgress() const override { return _progress; }

private:
    Routine Fill();

    Ref<Component> _routineHost;
    float _duration;
    RoutineHandle _fakeProgressRoutine;
    std::function<void()> _finishedCallback;
    float _progress = 0;
};

using LoadProgresses = std::vector<std::shared_ptr<const ILoadProgress>>;

/// The average of some sources, one a name; 0 when there are none. A map is a source too, so maps can nest.
class LoadProgressMap : public ILoadProgress {
public:
    explicit LoadProgressMap(const LoadProgresses& loads = {}) { AddOrUpdateLoadProgress(loads); }

    /// Each replaces the source of its name.
    void AddOrUpdateLoadProgress(const LoadProgresses& loads);
    void Clear() { _loadings.clear(); }
    const std::string& LoadName() const override;
    float LoadProgress() const override;

private:
    std::map<std::string, std::shared_ptr<const ILoadProgress>> _loadings;
};

}  // namespace karvex::app
