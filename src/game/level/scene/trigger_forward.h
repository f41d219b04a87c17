#pragma once

#include <string>
#include <vector>

#include "engine/scene/scene_object.h"

namespace karvex::level {

/// Passes the contacts of its trigger on to other objects.
class TriggerForward : public Component {
public:
    class ITriggerForward {
    public:
        virtual ~ITriggerForward() = default;

        virtual void OnForwardTriggerEnter(Collider& other) = 0;
        virtual void OnForwardTriggerStay(Collider& other) = 0;
        virtual void OnForwardTriggerExit(Collider& other) = 0;
    };

    void Describe(Fields& fields) override;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void OnStart() override;
    void Forward(Collider& other, void (ITriggerForward::*operation)(Collider&), const std::string& message) const;

    std::vector<Ref<SceneObject>> _forwards;
    /// With these names, plain objects get the contact as if it were their own.
    std::string _onTriggerEnterMethod = "OnTriggerEnter";
    std::string _onTriggerStayMethod = "OnTriggerStay";
    std::string _onTriggerExitMethod = "OnTriggerExit";

    std::vector<Ref<ITriggerForward>> _iForwards;
    std::vector<Ref<SceneObject>> _mForwards;
};

}  // namespace karvex::level
