#pragma once

#include <string>
#include <string_view>

#include "engine/scene/component.h"
#include "engine/scene/scenes.h"

namespace karvex::analytics {

/// Sits in the boot scene, starts the monitoring service and keeps it told who plays and in which scene. It stays
/// across scene loads, and one copy runs in a process: that of a boot scene loaded again removes itself.
class MonitoringBehavior : public Component {
public:
    /// The application's user id. This component lies below the game and cannot read App's user id or hear its
    /// change, so the game's analytics hands each new id here: the component passes it on at start, and a call with a
    /// new id stands for App's user-id change.
    static void SetUserId(std::string_view userId);

    void StartView(std::string_view name);
    void EndView(std::string_view name);

private:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
    void OnSceneLoaded(Scene& scene, LoadSceneMode mode);
    void SendUserId();

    /// Empty until the first view starts: no scene has an empty name.
    std::string _lastLoadedScene;
};

}  // namespace karvex::analytics
