#include "game/liveevents/screens/reward_unlocking.h"

#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "engine/animation/animator.h"
#include "engine/device/preferences.h"
#include "engine/render/material.h"
#include "engine/render/particle_system.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/image.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/logging/debuglytics.h"

namespace karvex::liveevents {

KARVEX_COMPONENT(RewardUnlocking);
KARVEX_COMPONENT(PremiumTrackBgMask);

namespace {

// The helpers serve the optional parts too: the impact glow, the particles, the padlock and the materials, which a
// cell may lack.
void SetActive(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

template <class Part>
void SetActive(const Ref<Part>& part, bool active) {
    if (part) part->GetSceneObject().SetActive(active);
}

void StopEmitting(const Ref<ParticleSystem>& particles) {
    if (particles) particles->Stop();
}

/// Its own copy of a material, given to the image, so that cells do not animate each other.
Ref<Material> GiveCopy(const Ref<Image>& image, const Ref<Material>& material) {
    if (!image || !material) return nullptr;
    const Ref<Material> copy = Instantiate(material);
    image->SetMaterial(copy);
    return copy;
}

// The image may be destroyed with its cell while the fade runs.
Tween FadeImage(const Tracked* owner, const Ref<Image>& image, Color to, float seconds) {
    Image* target = image.Get();
    return tween::To(
        owner, [target] { return target ? target->GetColor() : Color::White; },
        [target](Color color) {
            if (target) target->SetColor(color);
        },
        to, seconds);
}

Tween TintMaterial(const Tracked* owner, const Ref<Image>& image, Color to, float seconds) {
    Image* target = image.Get();
    const auto material = [target]() -> Material* { return target ? target->GetMaterial().Get() : nullptr; };
    return tween::To(
        owner, [material] { return material() ? material()->GetColor("_Tint") : Color::White; },
        [material](Color tint) {
            if (Material* found = material()) found->SetColor("_Tint", tint);
        },
        to, seconds);
}

}  // namespace

void RewardUnlocking::Describe(Fields& fields) {
    fields("dissolveShineMaterial", _dissolveShineMaterial);
    fields.Required("dissolveShineImage", _dissolveShineImage);
    fields.Required("dissolveGlow", _dissolveGlow);
    fields.Required("constantShine", _constantShine);
    fields("constantShineMaterial", _constantShineMaterial);
    fields("backgroundGlow", _backgroundGlow);
    fields.Required("rewardGlow", _rewardGlow);
    fields("rewardGlowMaterial", _rewardGlowMaterial);
    fields("emberParticles", _emberParticles);
    fields.Required("lightSpot", _lightSpot);
    fields("premiumReward", _premiumReward);
    fields("moveLightSpot", _moveLightSpot);
    fields("positionToMoveLightSpot", _positionToMoveLightSpot);
    fields("explosionParticles", _explosionParticles);
    fields("rewardRoot", _rewardRoot);
    fields("premiumRewardCurve", _premiumRewardCurve);
    fields("impactGlow", _impactGlow);
    fields.Required("frameImage", _frameImage);
    fields.Required("frameBorder", _frameBorder);
    fields("frameBorderMaterial", _frameBorderMaterial);
    fields("padlockContainer", _padlockContainer);
}

std::string RewardUnlocking::PlayedKey(const std::string& eventId, int rewardIndex) {
    return eventId + "::" + std::to_string(rewardIndex) + "::wasPlayed";
}

bool RewardUnlocking::WasPlayed(const std::string& eventId, int rewardIndex) {
    return Preferences::GetInt(PlayedKey(eventId, rewardIndex), 0) == 1;
}

void RewardUnlocking::CheckPlayUnlockAnimations(const MilestoneNodeView::ViewData& milestoneViewData,
                                                const std::string& eventId, bool activeStatus) {
    // A node may ask before the cell was first enabled, which is when it sets itself up; like every entry point of
    // the cell this sets it up first, which happens once.
    Setup();
    const int rewardIndex = RewardIndex(milestoneViewData.MilestoneIndex, _premiumReward);
    if (WasPlayed(eventId, rewardIndex)) {
        const bool redeemed = _premiumReward ? milestoneViewData.WasPremiumClaimed : milestoneViewData.WasClaimed;
        return redeemed ? RedeemReward() : SetClaimableReward(_premiumReward);
    }
    if (_premiumReward) {
        PlayFrameInteraction(milestoneViewData.IsComplete, activeStatus, eventId, rewardIndex);
    } else {
        PlayUnlockAnimation(eventId, rewardIndex);
    }
}

void RewardUnlocking::Setup() {
    if (_isSetup) return;
    SetActive(_dissolveShineImage, false);
    SetActive(_dissolveGlow, false);
    SetActive(_constantShine, false);
    SetActive(_backgroundGlow, false);
    SetActive(_rewardGlow, false);
    SetActive(_emberParticles, false);
    SetActive(_lightSpot, false);
    SetActive(_impactGlow, false);
    GiveCopy(_constantShine, _constantShineMaterial);
    GiveCopy(_rewardGlow, _rewardGlowMaterial);
    _frameImage->SetColor(LockedGrey);
    if (_moveLightSpot) _lightSpot->GetTransform().SetLocalPosition({0, LowLightSpotHeight, 0});
    _isSetup = true;
}

Tween RewardUnlocking::TintFrame(Color color, float seconds) {
    return FadeImage(this, _frameImage, color, seconds);
}

Tween RewardUnlocking::MoveLightSpot(float height, float seconds) {
    Transform& spot = _lightSpot->GetTransform();
    Vector3 to = spot.LocalPosition();
    to.y = height;
    return tween::LocalMove(spot, to, seconds);
}

void RewardUnlocking::SetFrame(float value) {
    if (_frameBorderCopy) _frameBorderCopy->SetFloat("_Frame", value);
}

void RewardUnlocking::PlayFrameInteraction(bool reached, bool premiumStatus, const std::string& eventId,
                                           int rewardIndex) {
    std::string checkpoint = "Started";
    try {
        _frameBorder->GetTransform().SetLocalEulerAngles({0, 0, 0});
        checkpoint = "Reset frameBorder rotation";
        if (premiumStatus) {
            checkpoint = "PremiumStatus true";
            // The padlock opens and goes: the pass is on. Its own animation when it has one, else a shrink: the shipped
            // padlock has no animator, and would otherwise stay shut over the reward that the pass has just opened.
            if (_padlockContainer) {
                const Ref<Animator> animator = _padlockContainer->GetComponent<Animator>();
                if (animator && animator->HasState(PadLockAnimation)) {
                    animator->Play(PadLockAnimation);
                } else {
                    tween::Scale(_padlockContainer->GetTransform(), {0, 0, 1}, 0.4F)
                        .SetEase(Ease::InBack)
                        .OnComplete([this] { DisablePadlockContainer(); });
                }
                checkpoint = "Played padlock animation";
            }
        } else {
            checkpoint = "PremiumStatus false";
            _lightSpot->SetActive(true);
            checkpoint = "Set lightSpot active";
            // A cell laid out with no padlock (the field is optional) still glows and raises its light spot.
            if (_padlockContainer) {
                Transform* padlock = &_padlockContainer->GetTransform();
                // The engine's shake takes each jump at random within the strength and fades out; it has no separate
                // randomness to set to 90 degrees.
                tween::Shake(this, {0, 0, 35}, 0.7F, 35, [padlock](Vector3 offset) {
                    padlock->SetLocalEulerAngles({0, 0, offset.z});
                }).SetDelay(1);
                checkpoint = "Shook padlock";
            }
            MoveLightSpot(RaisedLightSpotHeight(), 0.95F).SetDelay(1.5F).SetEase(Ease::OutCubic);
            checkpoint = "Moved lightSpot";
        }
        TintFrame(Color::White, 0.3F);
        checkpoint = "Tinted frame";
        PlayFrameGlow(reached, [this, reached, premiumStatus, eventId, rewardIndex] {
            if (premiumStatus && reached) PlayUnlockAnimation(eventId, rewardIndex);
        });
        checkpoint = "Played frame glow";
        core::Debuglytics::LogMessage("RewardUnlocking.PlayFrameInteraction", "No exception");
    } catch (const std::exception& error) {
        core::Debuglytics::LogMessage("RewardUnlocking.PlayFrameInteraction",
                                      checkpoint + "/ exception : " + error.what());
        throw;
    }
}

void RewardUnlocking::PlayFrameGlow(bool reached, std::function<void()> callback) {
    // A cell made claimable after its unlock glows again: the glow before it ends, or the two would turn one border.
    _frameAnimation.Kill();
    _frameBorderCopy = GiveCopy(_frameBorder, _frameBorderMaterial);
    Transform* border = &_frameBorder->GetTransform();
    const auto setFrame = [this](float value) { SetFrame(value); };
    auto once = std::make_shared<std::function<void()>>(std::move(callback));
    Sequence glow(this);
    glow.AppendInterval(0.5F)
        .AppendCallback([border] { border->SetLocalEulerAngles({0, 0, 0}); })
        .Append(tween::FromTo(this, 0.0F, 15.0F, 0.65F, setFrame))
        .AppendCallback([border] { border->SetLocalEulerAngles({0, 0, 180}); })
        .Append(tween::FromTo(this, 15.0F, 0.0F, 0.65F, setFrame))
        .AppendCallback([once] {
            // Only the end of the first cycle.
            if (*once) std::exchange(*once, {})();
        });
    if (reached) glow.SetLoops(Tween::Forever);
    _frameAnimation = glow;
    if (!reached) TintFrame(UnreachedGrey, 0.5F);
}

void RewardUnlocking::SetClaimableReward(bool premiumReward) {
    // Set up first, as every entry point does: the cell may be asked before it was first enabled.
    Setup();
    TintFrame(Color::White, 0.3F);
    SetActive(_backgroundGlow, true);
    _lightSpot->SetActive(true);
    MoveLightSpot(RaisedLightSpotHeight(), 0.95F).SetEase(Ease::OutCubic);
    SetActive(_emberParticles, true);
    SetActive(_constantShine, true);
    SetActive(_rewardGlow, true);
    if (premiumReward) PlayFrameGlow(true, {});
}

void RewardUnlocking::RedeemReward() {
    // Set up first, as every entry point does: the cell may be asked before it was first enabled.
    Setup();
    TintFrame(RedeemedGrey, 0.5F);
    if (_moveLightSpot) MoveLightSpot(LowLightSpotHeight, 0.8F);
    if (const Ref<Image> spot = _lightSpot->GetComponent<Image>())
        FadeImage(this, spot, Color::White.WithAlpha(0), 0.5F).SetEase(Ease::InCubic);
    Sequence fade(this);
    fade.Append(TintMaterial(this, _rewardGlow, Color::White.WithAlpha(0), 0.5F))
        .Append(TintMaterial(this, _constantShine, Color::White.WithAlpha(0), 0.5F));
    StopEmitting(_emberParticles);
    StopEmitting(_backgroundGlow);
    StopFrameGlow();
}

void RewardUnlocking::DisablePadlockContainer() {
    SetActive(_padlockContainer, false);
}

void RewardUnlocking::StopFrameGlow() {
    if (!_premiumReward) return;
    _frameAnimation.Kill();
    SetFrame(0);
}

void RewardUnlocking::PlayUnlockAnimation(const std::string& eventId, int rewardIndex) {
    // Set up first, as every entry point does: the cell may be asked before it was first enabled.
    Setup();
    _dissolveCopy = GiveCopy(_dissolveShineImage, _dissolveShineMaterial);
    Material* dissolve = _dissolveCopy.Get();
    // A cell laid out without the dissolve material still unlocks: the shine shows plain and only its tint and
    // threshold steps have nothing to move.
    if (dissolve) {
        dissolve->SetFloat("_DissolveThreshold", 0);
        dissolve->SetColor("_Tint", Color::White);
    }
    SetActive(_dissolveShineImage, true);
    _dissolveGlow->SetActive(true);

    const auto setTint = [dissolve](Color tint) {
        if (dissolve) dissolve->SetColor("_Tint", tint);
    };
    const auto setThreshold = [dissolve](float threshold) {
        if (dissolve) dissolve->SetFloat("_DissolveThreshold", threshold);
    };
    Transform& glow = _dissolveGlow->GetTransform();
    // A second unlock on the same cell (the pass switched on while the first still runs) takes over from the first,
    // which would otherwise go on moving the same glow and shine.
    _unlockSequence.Kill();
    Sequence unlock(this);
    unlock.Join(TintFrame(Color::White, 0.3F));
    unlock.Join(tween::FromTo(this, Color::White, _premiumReward ? Color(1, 1, 0, 1) : Color::White, 0.3F, setTint)
                    .OnComplete([this] {
                        SetActive(_constantShine, true);
                        SetActive(_backgroundGlow, true);
                        SetActive(_rewardGlow, true);
                        SetActive(_emberParticles, true);
                        _lightSpot->SetActive(true);
                    }));
    if (_premiumReward) {
        SetActive(_impactGlow, true);
        // The reward's root is optional on the cell: one laid out without it skips the pop and its explosion.
        if (_rewardRoot) {
            unlock.Join(
                tween::Scale(*_rewardRoot, {1.2F, 1.2F, 1}, 0.95F).SetEase(_premiumRewardCurve).OnComplete([this] {
                    SetActive(_explosionParticles, true);
                    // Still on from an earlier burst, switching it on would not burst it again.
                    if (_explosionParticles) _explosionParticles->Play();
                }));
        }
        if (_impactGlow) {
            unlock.Insert(0.95F, tween::Scale(_impactGlow->GetTransform(), {3, 3, 1}, 0.95F).SetEase(Ease::OutCubic));
            unlock.Join(FadeImage(this, _impactGlow, Color::White.WithAlpha(0), 0.95F).SetEase(Ease::InCubic));
        }
    }
    unlock.Join(tween::Scale(glow, {1, 1, 1}, 0.3F));
    unlock.Insert(0.3F, tween::FromTo(this, 0.0F, 1.0F, 1.1F, setThreshold).SetEase(Ease::InCubic));
    unlock.Join(tween::Scale(glow, {0, 0, 0}, 1.1F).SetEase(Ease::InCubic));
    unlock.AppendInterval(0.2F);
    unlock.Append(MoveLightSpot(RaisedLightSpotHeight(), 0.95F).SetEase(Ease::OutCubic));
    _unlockSequence = unlock;
    Preferences::SetInt(PlayedKey(eventId, rewardIndex), 1);
}

void RewardUnlocking::OnDestroy() {
    SetActive(_dissolveShineImage, false);
    SetActive(_dissolveGlow, false);
    SetActive(_constantShine, false);
    SetActive(_backgroundGlow, false);
    SetActive(_rewardGlow, false);
    SetActive(_emberParticles, false);
    if (_dissolveCopy) {
        _dissolveCopy->SetFloat("_DissolveThreshold", 0);
        _dissolveCopy->SetColor("_Tint", Color::White);
    }
    _unlockSequence.Kill();
    _isSetup = false;
}

// The premium track's background.

void PremiumTrackBgMask::Describe(Fields& fields) {
    fields.Required("background", _background);
}

void PremiumTrackBgMask::OnEnable() {
    _bgRect = GetComponent<RectTransform>();
}

void PremiumTrackBgMask::SetProgressIndicator(const Ref<ProgressIndicatorView>& progressIndicatorView) {
    _progressIndicatorView = progressIndicatorView;
    _progressRect = progressIndicatorView ? progressIndicatorView->GetComponent<RectTransform>() : nullptr;
    _setup = static_cast<bool>(_progressRect);
}

void PremiumTrackBgMask::DisableBgMask() {
    GetSceneObject().SetActive(false);
}

float PremiumTrackBgMask::FillFor(float x, float width) {
    const float ratio = width == 0 || x / width < 0 ? 0 : std::min(x / width, 1.0F);
    return 1 - ratio;
}

void PremiumTrackBgMask::OnUpdate() {
    // Nothing to follow before the track hands over its marker; once the points reach the last milestone the marker
    // goes, and the row's background with it.
    if (!_setup) return;
    if (!_progressIndicatorView || !_progressRect) return GetSceneObject().SetActive(false);
    // Enabled on an object outside a canvas there is no rectangle to measure in; the fill stays as it was.
    if (!_bgRect) return;
    // The canvas maps screen points itself, with no camera of its own. The indicator is measured from the track's left
    // edge, not from its pivot: the track stretches about a centred pivot, from which the half of it left of the
    // middle would read as not reached at all. The indicator's centre stands for its position.
    _progressScreePos = _bgRect->ScreenToLocal(_progressRect->ScreenRect().Center());
    const Rect area = _bgRect->LocalRect();
    _background->SetFillAmount(FillFor(_progressScreePos.x - area.x, area.width));
}

}  // namespace karvex::liveevents
