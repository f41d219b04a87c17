#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "framework/ui/views/component_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class Material;
}  // namespace karvex

namespace karvex::economy {

/// The supply cache of the premium-plus subscription: the box, grey until it can be claimed, and its state.
class LootBoxContainerView : public ui::ComponentView {
public:
    struct ViewInfo {
        std::string LocalizedStateMessage;
        bool ReadyToClaim = false;
        std::function<void()> OnInfoButtonClicked;
    };

    void Describe(Fields& fields) override;
    void SetupUi(const ViewInfo& viewInfo);

private:
    Ref<Label> _titleText;
    Ref<Label> _stateMessageText;
    std::vector<Ref<SceneObject>> _objectsToEnableForReadyToClaim;
    std::vector<Ref<SceneObject>> _objectsToDisableForReadyToClaim;
    Ref<Image> _lootBoxImage;
    Ref<Material> _grayScaleMaterial;
    Ref<Image> _border;
    /// The engine has no gradient effect to put on the box image and switch on and off; the gradient is drawn by an
    /// image object of its own, which is shown and hidden in its place.
    Ref<SceneObject> _gradient;
    Ref<Button> _infoButton;
    /// The border as authored, which the locked state shows; none until the first set-up.
    std::optional<float> _authoredBorderWidth;
};

}  // namespace karvex::economy
