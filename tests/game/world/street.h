#pragma once

#include <fmt/core.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/level/controller/event_manager.h"
#include "game/world/people/person.h"
#include "support/engine/engine_test.h"

namespace karvex::world {

/// Flat ground and an event bus, but no mission and no player.
class Street : public EngineTest {
protected:
    Street() {
        Add<level::EventManager>().NotifEvent.Subscribe([this](const level::Event& event) {
            events.push_back(event.parameters.empty() ? EnumName(event.eventType) : event.parameters.front());
        });
        Spawn(
            R"({"layer": "Ground", "tag": "Ground", "BoxCollider": {"center": [0, -0.5, 0], "size": [120, 1, 120]}})");
    }

    /// Places a template, with more members for its node, and lets it start.
    SceneObject& Place(std::string_view base, Vector3 at, std::string_view members = "") {
        SceneObject& object = Spawn(fmt::format(R"({{"base": "{}", "position": [{}, {}, {}]{}{}}})", base, at.x, at.y,
                                                at.z, members.empty() ? "" : ", ", members));
        Step();
        return object;
    }

    Person& PlacePerson(std::string_view base, Vector3 at, std::string_view members = "") {
        return *Place(base, at, members).GetComponent<Person>();
    }

    /// As a shot that flies along +Z does.
    static bool Shoot(Person& person, double damage, bool inTheHead = false) {
        Transform& part = (inTheHead ? person.HeadHitCollider() : person.BodyHitCollider())->GetTransform();
        const bool killed = person.TakeDamages(damage, inTheHead, false);
        person.DoFeedBack(part.Position() + Vector3::Back * 0.12F, Vector3::Back, part, false);
        return killed;
    }

    static void Throw(level::EventType type, std::vector<std::string> parameters = {}) {
        level::EventManager::ThrowEvent(type, {}, std::move(parameters));
    }

    static Vector3 PlaceOf(const SceneElement& element) { return element.GetTransform().Position(); }

    /// Each event's first parameter, or else its type.
    std::vector<std::string> events;
};

using Texts = std::vector<std::string>;

}  // namespace karvex::world
