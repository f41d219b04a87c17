#pragma once

// The elite pass's track views (this reward frame, the premium track's mask and the unlock popup) belong to the pass,
// but live here beside the live-event milestone views, which own and drive them and which they include.

#include <functional>
#include <string>
#include <string_view>

#include "base/ref.h"
#include "engine/math/curve.h"
#include "engine/math/vector.h"
#include "engine/scene/component.h"
#include "engine/tween/tween.h"
#include "game/liveevents/screens/milestone_views.h"

namespace karvex {
class Image;
class Material;
class ParticleSystem;
class RectTransform;
class Transform;
}  // namespace karvex

namespace karvex::liveevents {

class ProgressIndicatorView;

/// The animated frame around one reward of an elite pass's milestone: locked, then once per reward the unlock effect
/// (a dissolving shine, glows and embers, and for a premium reward the padlock, an impact and an explosion), then
/// claimable, and at last redeemed. The preferences remember, by event and reward, that the effect was played.
class RewardUnlocking final : public Component {
public:
    static constexpr Color LockedGrey{100.0f / 255, 100.0f / 255, 100.0f / 255, 1};
    static constexpr Color UnreachedGrey{0.39f, 0.39f, 0.39f, 1};
    static constexpr Color RedeemedGrey{0.18f, 0.18f, 0.18f, 1};
    static constexpr float FreeLightSpotHeight = -64;
    static constexpr float LowLightSpotHeight = -200;
    /// The padlock's animator state that opens it.
    static constexpr std::string_view PadLockAnimation = "PadLockAnimation";

    void Describe(Fields& fields) override;

    /// Shows the cell as it should be: claimable or redeemed when its effect was played, else plays it.
    void CheckPlayUnlockAnimations(const MilestoneNodeView::ViewData& milestoneViewData, const std::string& eventId,
                                   bool activeStatus);
    void RedeemReward();
    void DisablePadlockContainer();
    void StopFrameGlow();
    static bool WasPlayed(const std::string& eventId, int rewardIndex);
    /// The milestone's index twice, and one more for the free reward.
    static int RewardIndex(int milestoneIndex, bool premiumReward) {
        return 2 * milestoneIndex + (premiumReward ? 0 : 1);
    }

    void Setup();
    void SetClaimableReward(bool premiumReward);
    void PlayFrameInteraction(bool reached, bool premiumStatus, const std::string& eventId, int rewardIndex);
    void PlayUnlockAnimation(const std::string& eventId, int rewardIndex);
    void PlayFrameGlow(bool reached, std::function<void()> callback);

    // Read by the tests.
    bool IsFrameGlowing() const { return _frameAnimation.IsActive(); }
    bool IsUnlocking() const { return _unlockSequence.IsActive(); }
    // Read by the tests.
    const Ref<Image>& FrameImage() const { return _frameImage; }
    const Ref<SceneObject>& LightSpot() const { return _lightSpot; }
    const Ref<Image>& ConstantShine() const { return _constantShine; }

private:
    void OnEnable() override { Setup(); }
    void OnDestroy() override;
    float RaisedLightSpotHeight() const { return _premiumReward ? _positionToMoveLightSpot : FreeLightSpotHeight; }
    Tween TintFrame(Color color, float seconds);
    Tween MoveLightSpot(float height, float seconds);
    void SetFrame(float value);
    static std::string PlayedKey(const std::string& eventId, int rewardIndex);

    Ref<Material> _dissolveShineMaterial;
    Ref<Image> _dissolveShineImage;
    Ref<SceneObject> _dissolveGlow;
    Ref<Image> _constantShine;
    Ref<Material> _constantShineMaterial;
    Ref<ParticleSystem> _backgroundGlow;
    Ref<Image> _rewardGlow;
    Ref<Material> _rewardGlowMaterial;
    Ref<ParticleSystem> _emberParticles;
    Ref<SceneObject> _lightSpot;
    bool _premiumReward = false;
    bool _moveLightSpot = true;
    float _positionToMoveLightSpot = -120;
    Ref<ParticleSystem> _explosionParticles;
    Ref<Transform> _rewardRoot;
    Curve _premiumRewardCurve = Curve::Linear(0, 0, 1, 1);
    Ref<Image> _impactGlow;
    Ref<Image> _frameImage;
    Ref<Image> _frameBorder;
    Ref<Material> _frameBorderMaterial;
    Ref<SceneObject> _padlockContainer;
    Sequence _unlockSequence;
    Sequence _frameAnimation;
    bool _isSetup = false;

    // The copies the dissolve shine and the border were given, kept to reset and to drive their shader values; the
    // templates above stay untouched.
    Ref<Material> _dissolveCopy;
    // None when the cell has no frame border material to copy.
    Ref<Material> _frameBorderCopy;
};

/// The premium track's background, filled only over the part that the progress indicator has not reached yet.
class PremiumTrackBgMask final : public Component {
public:
    void Describe(Fields& fields) override;

    void SetProgressIndicator(const Ref<ProgressIndicatorView>& progressIndicatorView);
    void DisableBgMask();
    /// The background's fill for the indicator at that local x of a rectangle of that width.
    static float FillFor(float x, float width);

private:
    void OnEnable() override;
    void OnUpdate() override;

    Ref<Image> _background;
    Ref<ProgressIndicatorView> _progressIndicatorView;
    Ref<RectTransform> _bgRect;
    Ref<RectTransform> _progressRect;
    Vector2 _progressScreePos;
    // No camera field: the canvas maps screen points into its rectangles itself.
    bool _setup = false;
};

}  // namespace karvex::liveevents
