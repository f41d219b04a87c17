#pragma once

#include "base/ref.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
class Material;
}  // namespace karvex

namespace karvex::clans {

/// Plays a flip-book on an image: the image draws with its own copy of the flip-book's material, whose "_Frame" follows
/// `frameAnimation`, which an animation moves.
class FlipbookFrameAnimation : public Component {
public:
    void Describe(Fields& fields) override;

    float FrameAnimation() const { return _frameAnimation; }
    /// The copy that the image draws with; none before the component starts.
    const Ref<Material>& MaterialCopy() const { return _materialCopy; }

protected:
    void OnStart() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

private:
    Ref<Image> _flipBookImage;
    Ref<Material> _flipbookMaterial;
    float _frameAnimation = 0;
    Ref<Material> _materialCopy;
};

}  // namespace karvex::clans
