#pragma once

#include "engine/scene/scene_object.h"

namespace karvex::ui {

/// A loading spinner in the look of the device's platform: the Android one, or the iOS one. A widget of the menus, it
/// lives here because the framework's own processing view shows it too.
class IosAndroidLoadingCircle : public Component {
public:
    void Describe(Fields& fields) override;

    /// The game is built for Android.
    static bool IsAndroid() { return true; }

    /// Shows itself with the spinner of the platform's look.
    void Show();
    void Hide();

private:
    Ref<SceneObject> _androidLoading;
    Ref<SceneObject> _iosLoading;
};

}  // namespace karvex::ui
