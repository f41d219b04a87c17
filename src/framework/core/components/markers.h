#pragma once

#include "engine/scene/component.h"

// Components without behaviour, which only mark their objects.

namespace karvex::core {

/// Marks an object that the game's restart keeps. It carries nothing else, but for the restart to find it kept it must
/// outlive scene loads by itself: the first one of a process stays across scenes, and those that a later boot scene
/// brings go again at once.
class WWWDisposer : public Component {
    void OnCreate() override;
};

/// Marks an object that carries its author's remarks.
class CommentsComponent : public Component {};

/// Marks an object that is used for screen captures.
class PrintSaver : public Component {};

/// Tells authoring tools whether to list the object's other components.
class ComponentFilter : public Component {
public:
    void Describe(Fields& fields) override;

private:
    bool _hideComponents = true;
};

}  // namespace karvex::core
