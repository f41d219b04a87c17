#pragma once

#include <memory>

#include "engine/routines/routine.h"
#include "engine/routines/routine_handle.h"
#include "engine/scene/component.h"

namespace karvex::home {
class DeziveModelProvider;
class DeziveModelView;
}  // namespace karvex::home

namespace karvex::subscriptions {

/// The perks screen's character picture: the player's own character in the gear he wears, rendered in the booth that
/// the home screen's card uses once its content is there, and turned by a drag. Until then, or without it, it shows
/// nothing.
class PerksCharacterView : public Component {
public:
    PerksCharacterView();
    ~PerksCharacterView() override;

    void Describe(Fields& fields) override;
    bool IsShowing() const { return _showing; }

private:
    void OnEnable() override;
    void OnDisable() override;
    Routine ShowWhenReady();
    void Release();

    Ref<home::DeziveModelView> _modelView;
    std::unique_ptr<home::DeziveModelProvider> _provider;
    RoutineHandle _waiting;
    bool _showing = false;
};

}  // namespace karvex::subscriptions
