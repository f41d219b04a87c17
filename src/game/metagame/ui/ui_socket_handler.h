#pragma once

#include "engine/scene/component.h"
#include "game/metagame/core/metagame_interfaces.h"

namespace karvex::metagame {

/// Lets a piece of the interface talk to the game server, and drops the answers that come after it is destroyed.
class UISocketHandler : public Component, public IMetagameCommunication {
public:
    /// Adds one to the object, over the application's client. Its status is the application's too, so that a new
    /// one answers IsConnected and its events at once rather than only once its creator has set one.
    static IMetagameCommunication& CreateUIHandler(SceneObject& sceneObject) { return AddTo(sceneObject); }
    /// Adds one to the component's object.
    static IMetagameCommunication& CreateUIHandler(Component& component) { return AddTo(component.GetSceneObject()); }

    Ref<IMetagameCommunication> Handler;
    Ref<IMetagameStatus> MetagameStatus;

    bool IsConnected() const { return MetagameStatus->IsConnected(); }
    Signal<>& EventConnected() const { return MetagameStatus->Connected; }
    Signal<>& EventDisconnected() const { return MetagameStatus->Disconnected; }

    void SendNotify(const std::string& route, const JsonValue& payload) override;
    void SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler responseHandler) override;
    void SendRequestParallel(const std::string& route, const JsonValue& payload,
                             ResponseHandler responseHandler) override;
    Subscription RegisterPushListener(const std::string& route, ResponseHandler responseHandler) override;
    /// The subscription that registering answered stands for the wrapped listener, so it alone finds it.
    void DeregisterPushListener(const std::string& route, Subscription listener) override;

private:
    static UISocketHandler& AddTo(SceneObject& sceneObject);
    ResponseHandler WhileAlive(ResponseHandler handler);
};

}  // namespace karvex::metagame
