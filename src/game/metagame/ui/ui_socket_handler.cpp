/*
 * Forwards a component's server traffic to the application's client, first wrapping each response
 * or push handler so that it runs only while this component lives. AddTo fills both references,
 * and the sending and registering methods use them without a check, so a handler has to be created
 * through it before use.
 */
#include "game/metagame/ui/ui_socket_handler.h"

#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "game/app/app.h"

namespace karvex::metagame {

KARVEX_COMPONENT(UISocketHandler);

UISocketHandler& UISocketHandler::AddTo(SceneObject& sceneObject) {
    auto& handler = sceneObject.AddComponent<UISocketHandler>();
    handler.Handler = &App::MetagameCommunication();
    handler.MetagameStatus = &App::MetagameStatus();
    return handler;
}

void UISocketHandler::SendNotify(const std::string& route, const JsonValue& payload) {
    Handler->SendNotify(route, payload);
}

void UISocketHandler::SendRequest(const std::string& route, const JsonValue& payload, ResponseHandler responseHandler) {
    Handler->SendRequest(route, payload, WhileAlive(std::move(responseHandler)));
}

void UISocketHandler::SendRequestParallel(const std::string& route, const JsonValue& payload,
                                          ResponseHandler responseHandler) {
    Handler->SendRequestParallel(route, payload, WhileAlive(std::move(responseHandler)));
}

Subscription UISocketHandler::RegisterPushListener(const std::string& route, ResponseHandler responseHandler) {
    return Handler->RegisterPushListener(route, WhileAlive(std::move(responseHandler)));
}

void UISocketHandler::DeregisterPushListener(const std::string& route, Subscription listener) {
    Handler->DeregisterPushListener(route, listener);
}

ResponseHandler UISocketHandler::WhileAlive(ResponseHandler handler) {
    // An empty handler stays empty: once wrapped it would count as set, and the client could no
    // longer tell that nobody waits for the answer.
    return handler ? Guard(this, std::move(handler)) : ResponseHandler();
}

}  // namespace karvex::metagame
