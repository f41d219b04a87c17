#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
}

namespace karvex::offers {

/// The glow around an offer's icon: shown while the offer can be opened, in its full colour once it is full. The
/// piggies and the vault are drawn as widgets here, not as meshes, so the glow is one tinted image rather than two
/// materials put on the renderers of a model; showing the glow shows that image, which sits beside the piggy under
/// the component's object, and not the object itself, which holds the piggy too.
class PiggyBankGlow : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateGlow(bool show, bool full);

protected:
    void OnCreate() override;

private:
    Ref<Image> _glow;
    Color _normalColor{1, 0.85F, 0.35F, 0.45F};
    Color _fullColor{1, 0.45F, 0.2F, 0.7F};
};

}  // namespace karvex::offers
