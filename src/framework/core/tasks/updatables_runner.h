#pragma once

#include <vector>

#include "engine/scene/component.h"

namespace karvex::core {

class IUpdatable {
public:
    virtual ~IUpdatable() = default;
    virtual void DoUpdate() = 0;
};

class ILateUpdatable {
public:
    virtual ~ILateUpdatable() = default;
    virtual void DoLateUpdate() = 0;
};

class IUpdateRunner {
public:
    virtual ~IUpdateRunner() = default;
    virtual void Register(const Ref<IUpdatable>& updatable) = 0;
    virtual void Deregister(const Ref<IUpdatable>& updatable) = 0;
};

class ILateUpdateRunner {
public:
    virtual ~ILateUpdateRunner() = default;
    virtual void Register(const Ref<ILateUpdatable>& updatable) = 0;
    virtual void Deregister(const Ref<ILateUpdatable>& updatable) = 0;
};

/// Calls tracked objects that are not components once a frame, in registration order, for as long as they live.
class UpdatablesRunner : public Component, public IUpdateRunner, public ILateUpdateRunner {
public:
    void Register(const Ref<IUpdatable>& updatable) override;
    void Deregister(const Ref<IUpdatable>& updatable) override;
    void Register(const Ref<ILateUpdatable>& updatable) override;
    void Deregister(const Ref<ILateUpdatable>& updatable) override;

private:
    void OnUpdate() override;
    void OnLateUpdate() override;

    std::vector<Ref<IUpdatable>> _updatables;
    std::vector<Ref<ILateUpdatable>> _lateUpdatables;
};

/// Owns a runner on a scene object of its own.
class UpdatableRunnerObject {
public:
    UpdatableRunnerObject();
    UpdatableRunnerObject(const UpdatableRunnerObject&) = delete;
    UpdatableRunnerObject& operator=(const UpdatableRunnerObject&) = delete;
    /// An owner that goes without disposing would leave the runner's object behind, calling its objects every frame
    /// for the rest of the scene, with nothing left to reach it by: going disposes too.
    ~UpdatableRunnerObject() { Dispose(); }

    const Ref<core::UpdatablesRunner>& UpdatablesRunner() const { return _updatablesRunnerHolder; }
    void Dispose();

private:
    Ref<core::UpdatablesRunner> _updatablesRunnerHolder;
};

}  // namespace karvex::core
