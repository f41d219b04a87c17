#pragma once

#include "engine/scene/component.h"

namespace karvex::app {

/// A busy indicator in the platform's style, whose animation starts afresh each time it appears.
class Loading : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnEnable() override;

    Ref<SceneObject> _androidLoading;
    Ref<SceneObject> _iOSLoading;
};

/// A busy indicator that has the same style everywhere.
class LoadingProgress : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    Ref<SceneObject> _android;
    Ref<SceneObject> _others;
};

}  // namespace karvex::app
