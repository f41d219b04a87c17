/*
 * Gives level tests a scene object that carries both the event bus and the level controller, with
 * helpers to throw events, add targets and count scene actions. Begin has to come first, because
 * Level and AddTarget dereference the controller's single instance.
 */
#pragma once

#include <string>
#include <vector>

#include "game/level/controller/event_manager.h"
#include "game/level/controller/level_controller.h"
#include "support/engine/engine_test.h"

namespace karvex::level {

/// A mission without a player, and so without screens.
class LevelTest : public EngineTest {
protected:
    LevelController& Begin(const std::string& controllerFields = "{}") {
        LevelController& level =
            Spawn<LevelController>(R"({"EventManager": {}, "LevelController": )" + controllerFields + "}");
        // Subscribed before the first frame, so actions run during it are counted too. A Custom
        // event must carry at least one parameter, since the first is read without looking at the
        // size.
        EventManager::Instance()->NotifEvent.Subscribe(&level, [this](const Event& event) {
            if (event.eventType == EventType::Custom && event.parameters.front() == "Acted") ++_acted;
        });
        Step();
        return level;
    }

    static LevelController& Level() { return *LevelController::Instance(); }
    static void Throw(const std::string& name) { EventManager::ThrowEvent(EventType::Custom, nullptr, {name}); }
    static std::string Custom(const std::string& name) {
        return R"({"eventType": "Custom", "parameters": [")" + name + R"("]})";
    }

    static SceneObject& AddTarget() {
        SceneObject& target = SceneObject::Create("Target");
        Level().RegisterTarget(target);
        return target;
    }

    /// An action whose runs `_acted` counts.
    const std::string _act = R"([{"Event": )" + Custom("Acted") + "}]";
    int _acted = 0;
};

}  // namespace karvex::level
