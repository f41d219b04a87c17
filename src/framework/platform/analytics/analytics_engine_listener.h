#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex::platform {

/// Hears of the engine's start and pauses without being a component.
class IEngineObserver {
public:
    virtual ~IEngineObserver() = default;

    virtual void OnStart() = 0;
    virtual void OnPause(bool paused) = 0;
};

/// The one component that passes the engine's start and pauses on to an observer.
class AnalyticsEngineListener : public Component {
public:
    static void CreateWithObserver(Ref<IEngineObserver> observer);

private:
    void OnStart() override;
    void OnApplicationPause(bool paused) override;

    /// A scene object of its own, which may be gone by the listener's start or a later pause.
    Ref<IEngineObserver> _observer;
};

}  // namespace karvex::platform
