#pragma once

#include <memory>
#include <vector>

#include "engine/scene/scene_object.h"
#include "framework/ui/screens/view_controller.h"

namespace karvex::ui {

/// Holds views and controllers placed in it: they are shown while it is enabled, and hidden when it is not.
class ViewContainer : public Component {
public:
    /// Placed at once; shown the next time the container is enabled.
    void AddViewController(std::shared_ptr<ViewController> viewController);
    void AddView(SceneObject& view);
    /// Hides all; destroying them also forgets them.
    void DismissViews(bool destroyOnDismiss);

    const std::vector<std::shared_ptr<ViewController>>& PresentedViewControllers() const {
        return _presentedViewControllers;
    }
    const std::vector<Ref<SceneObject>>& PresentedViews() const { return _presentedViews; }

private:
    void OnEnable() override;
    void OnDisable() override { DismissViews(false); }
    void InflateViewOnContainer(SceneObject& view);

    std::vector<std::shared_ptr<ViewController>> _presentedViewControllers;
    /// A presented view may have been destroyed since by its own screen; such an entry is passed over.
    std::vector<Ref<SceneObject>> _presentedViews;
};

}  // namespace karvex::ui
