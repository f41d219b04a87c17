/*
 * Declares the view of a single reward, which is driven from outside in a fixed order: one Setup
 * method for the kind of reward, then the optional compensation, then the optional jackpot, and
 * ShowAndPlayAnimation at the end. The Setup methods leave their results in the widgets and in two
 * flags, from which the private methods build the animation. The pictures that come from bundles
 * are handed out through getters, so that a controller can fill them.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/core/audio/audio_clip_info.h"
#include "framework/ui/views/component_view.h"
#include "game/economy/rewards/screen/reward_visual_selector.h"

namespace karvex {
class AudioSource;
class CanvasGroup;
class Image;
class Label;
class Material;
class TweenPosition;
}  // namespace karvex

namespace karvex::bundles {
class ThumbnailFromBundleView;
}

namespace karvex::gear {
class TemporaryBoostData;
}

namespace karvex::economy {

/// One reward on the rewards screen: a picture and its amount or name, maybe with what was given instead of an item
/// already owned, or the look of a jackpot.
class RewardView : public ui::ComponentView {
public:
    static constexpr std::string_view YouOwnKey = "YouOwn";

    void Describe(Fields& fields) override;

    // Serves both kinds, as neither has an amount to show.
    void SetupWeaponOrGear(const std::string& itemName);
    void SetupSpecialBullet(const std::string& title, const std::string& amountText);
    void SetupCurrency(const Sprite& thumbnailSprite, const std::string& currencyText);
    void SetupTemporaryBoost(const gear::TemporaryBoostData* boost, const std::string& amountText);
    void SetupCompensation(const std::string& value, const Sprite& thumbnailSprite, const Sprite& iconSprite);
    // Has no effect once SetupCompensation has been called.
    void SetupJackpot();
    // The index is the view's place in the order of appearance, counted from 0, and is multiplied
    // by the incremental delay.
    void ShowAndPlayAnimation(const RewardVisualSelector::RewardAnimation& rewardAnimation, int index);

    /// The label of "YouOwn" as the owned badge shows it: what follows its colon, in capitals.
    static std::string OwnedText(const std::string& formatted, bool rightToLeft);

    const Ref<bundles::ThumbnailFromBundleView>& WeaponThumbnailFromBundleView() const {
        return _weaponThumbnailFromBundleView;
    }
    const Ref<bundles::ThumbnailFromBundleView>& GearThumbnailFromBundleView() const {
        return _gearThumbnailFromBundleView;
    }
    const Ref<bundles::ThumbnailFromBundleView>& SpecialBulletThumbnailFromBundleView() const {
        return _specialBulletThumbnailFromBundleView;
    }
    const Ref<bundles::ThumbnailFromBundleView>& TemporaryBoostThumbnailFromBundleView() const {
        return _temporaryBoostThumbnailFromBundleView;
    }

private:
    Sequence FrameGlow(float duration, float interval);
    // The delay lies between the border's run and the flip, not before the whole sequence.
    Sequence CompensationSequence(float delay, float duration, float borderDuration);
    void ChangeCompensationAssets();

    Ref<Image> _thumbnail;
    Ref<Label> _text;
    Ref<Label> _boldText;
    Ref<SceneObject> _thumbnailGroup;
    Ref<CanvasGroup> _textCanvasGroup;
    Ref<bundles::ThumbnailFromBundleView> _weaponThumbnailFromBundleView;
    Ref<bundles::ThumbnailFromBundleView> _gearThumbnailFromBundleView;
    Ref<bundles::ThumbnailFromBundleView> _specialBulletThumbnailFromBundleView;
    Ref<bundles::ThumbnailFromBundleView> _temporaryBoostThumbnailFromBundleView;
    core::AudioClipInfo _spawnSound;
    Ref<AudioSource> _audioSource;
    Ref<Image> _frameBorder;
    // The shared source material. FrameGlow writes its values to a copy and never to this one.
    Ref<Material> _frameBorderMaterial;
    Ref<Image> _backgroundOverlay;
    Ref<SceneObject> _jackpotGroup;
    Ref<SceneObject> _compensationBorder;
    // Its fill amount runs from 1 to 0 and back to 1 before the flip.
    Ref<Image> _compensationBorderMask;
    Ref<SceneObject> _compensationArrow;
    Ref<SceneObject> _compensationOwnedLabel;
    Ref<SceneObject> _compensationValueGroup;
    Ref<Image> _compensationCurrencyIcon;
    Ref<Label> _compensationText;
    Ref<Label> _youWonText;
    std::vector<Ref<TweenPosition>> _borderAnimationTweens;

    // Set by SetupJackpot and read by FrameGlow, which then loops the glow.
    bool _isJackpot = false;
    bool _hasCompensation = false;
    // Waits here from SetupCompensation until the flip puts it on _thumbnail.
    Sprite _compensationThumbnail;
    // Empty until the first FrameGlow, then reused by later ones.
    Ref<Material> _frameMaterialCopy;
    // The running entrance, kept so that the next ShowAndPlayAnimation can end it.
    Tween _animation;
};

}  // namespace karvex::economy
