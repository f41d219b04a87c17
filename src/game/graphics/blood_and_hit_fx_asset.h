#pragma once

#include <vector>

#include "engine/content/asset.h"
#include "engine/scene/scene_object.h"

namespace karvex::graphics {

/// The hit effects for each parental level; level 0 shows no blood.
class BloodAndHitFXAsset : public Asset {
public:
    class Level {
    public:
        void Describe(Fields& fields);

        const Ref<SceneObject>& DamageHit() const { return _normalHit; }
        const Ref<SceneObject>& KillHit() const { return _normalHit; }
        const Ref<SceneObject>& KillCamHit() const { return _killCamHit; }
        const Ref<SceneObject>& WallFX() const { return _wallFX; }
        const Ref<SceneObject>& GroundFX() const { return _groundFX; }

    private:
        Ref<SceneObject> _normalHit;
        Ref<SceneObject> _killCamHit;
        Ref<SceneObject> _wallFX;
        Ref<SceneObject> _groundFX;
    };

    /// The resource "BloodAndHitFX".
    static Ref<BloodAndHitFXAsset> Load();

    void Describe(Fields& fields) override;
    /// One without effects when the asset lists none.
    Level GetParentalLevel() const;

private:
    std::vector<Level> _levels;
};

}  // namespace karvex::graphics
