/*
 * Turns one reward into what the player sees and runs its entrance animation. A Setup method for
 * the kind of reward fills the labels and picks the picture, then SetupCompensation or
 * SetupJackpot may add its extras. Both record their choice in a flag that ShowAndPlayAnimation
 * and FrameGlow read later, so the animation has to be started last. ShowAndPlayAnimation builds
 * one sequence out of the scaling steps, the frame glow and, for a compensation, a flip that swaps
 * the item for the currency half way through.
 */
#include "game/economy/rewards/screen/reward_view.h"

#include <algorithm>

#include "base/strings.h"
#include "engine/audio/audio_source.h"
#include "engine/render/material.h"
#include "engine/scene/scene_object.h"
#include "engine/tween/transform_tweeners.h"
#include "engine/tween/transform_tweens.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/localization/localization.h"
#include "game/app/app.h"
#include "game/bundles/views/thumbnail_views.h"
#include "game/gear/temporary_boost_data.h"

namespace karvex::economy {
namespace {

// Takes three bytes in UTF-8, so OwnedText has to skip its size and not a single character.
constexpr std::string_view FullWidthColonText = "\xEF\xBC\x9A";
// Black at half opacity, laid on the background by both the compensation and the jackpot look.
const Color Overlay{0, 0, 0, 0.5F};

// Does not check for an empty reference: its callers pass objects that Describe lists as Required.
void SetActive(const Ref<SceneObject>& object, bool active) {
    object->SetActive(active);
}

}  // namespace

KARVEX_COMPONENT(RewardView);

// Only spawnSound and borderAnimationTweens are not marked Required, and code that uses the tween
// list has to allow for empty places in it.
void RewardView::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("thumbnail", _thumbnail);
    fields.Required("text", _text);
    fields.Required("boldText", _boldText);
    fields.Required("thumbnailGroup", _thumbnailGroup);
    fields.Required("textCanvasGroup", _textCanvasGroup);
    fields.Required("weaponThumbnailFromBundleView", _weaponThumbnailFromBundleView);
    fields.Required("gearThumbnailFromBundleView", _gearThumbnailFromBundleView);
    fields.Required("specialBulletThumbnailFromBundleView", _specialBulletThumbnailFromBundleView);
    fields.Required("temporaryBoostThumbnailFromBundleView", _temporaryBoostThumbnailFromBundleView);
    fields("spawnSound", _spawnSound);
    fields.Required("audioSource", _audioSource);
    fields.Required("frameBorder", _frameBorder);
    fields.Required("frameBorderMaterial", _frameBorderMaterial);
    fields.Required("backgroundOverlay", _backgroundOverlay);
    fields.Required("jackpotGroup", _jackpotGroup);
    fields.Required("compensationBorder", _compensationBorder);
    fields.Required("compensationBorderMask", _compensationBorderMask);
    fields.Required("compensationArrow", _compensationArrow);
    fields.Required("compensationOwnedLabel", _compensationOwnedLabel);
    fields.Required("compensationValueGroup", _compensationValueGroup);
    fields.Required("compensationCurrencyIcon", _compensationCurrencyIcon);
    fields.Required("compensationText", _compensationText);
    fields.Required("youWonText", _youWonText);
    fields("borderAnimationTweens", _borderAnimationTweens);
}

// Shows the name as given, so the caller does the capitals, while SetupSpecialBullet and
// SetupTemporaryBoost do their own. Only the plain picture is hidden here; the weapon or gear
// picture is left to its own controller.
void RewardView::SetupWeaponOrGear(const std::string& itemName) {
    _text->SetText(itemName);
    SetActive(&_thumbnail->GetSceneObject(), false);
}

// The amount goes to the bold label with an X behind it: "5" becomes "5X". Turning that label on
// also matters to SetupJackpot, which leaves the fonts alone when it is active.
void RewardView::SetupSpecialBullet(const std::string& title, const std::string& amountText) {
    _text->SetText(ToUpper(title));
    _boldText->SetText(amountText + "X");
    _specialBulletThumbnailFromBundleView->GetSceneObject().SetActive(true);
    _boldText->GetSceneObject().SetActive(true);
    _thumbnail->GetSceneObject().SetActive(false);
    _weaponThumbnailFromBundleView->GetSceneObject().SetActive(false);
    _gearThumbnailFromBundleView->GetSceneObject().SetActive(false);
}

// The one kind whose picture is a ready sprite on _thumbnail, so the weapon, gear and bullet
// pictures are turned off. The bold label is not touched, and the amount stands in _text.
void RewardView::SetupCurrency(const Sprite& thumbnailSprite, const std::string& currencyText) {
    _thumbnail->SetSprite(thumbnailSprite);
    _thumbnail->GetSceneObject().SetActive(true);
    _text->SetText(currencyText);
    _weaponThumbnailFromBundleView->GetSceneObject().SetActive(false);
    _gearThumbnailFromBundleView->GetSceneObject().SetActive(false);
    _specialBulletThumbnailFromBundleView->GetSceneObject().SetActive(false);
}

// A null boost gives an empty title, while the amount and the boost picture's object are still
// turned on. The pointer is only read during the call and not kept.
void RewardView::SetupTemporaryBoost(const gear::TemporaryBoostData* boost, const std::string& amountText) {
    _text->SetText(boost ? ToUpper(boost->Title()) : std::string());
    _boldText->SetText(amountText + "X");
    _temporaryBoostThumbnailFromBundleView->GetSceneObject().SetActive(true);
    _boldText->GetSceneObject().SetActive(true);
    _thumbnail->GetSceneObject().SetActive(false);
}

// Looks for a plain colon first and for the full-width one only if there is none. With "Sword:
// owned" the colon is at 5 and one byte long, so the text from 6 on gives " OWNED", its leading
// blank included. A full-width colon at 5 would make the cut at 8. A text without either colon
// comes back unchanged, not even in capitals.
std::string RewardView::OwnedText(const std::string& formatted, bool rightToLeft) {
    std::size_t colon = formatted.find(':');
    std::size_t colonLength = 1;
    if (colon == std::string::npos) {
        colon = formatted.find(FullWidthColonText);
        colonLength = FullWidthColonText.size();
    }
    if (colon == std::string::npos) return formatted;
    // The badge keeps what follows the colon. An Arabic text comes shaped in display order, where the name stands
    // right of the colon and the words left of it, so there the badge keeps what precedes the colon, without the blank
    // between them. (Cutting it as far from its end as the colon is from its start kept the colon and split a letter,
    // which left the badge empty.)
    if (rightToLeft) return ToUpper(Trim(std::string_view(formatted).substr(0, colon)));
    return ToUpper(std::string_view(formatted).substr(colon + colonLength));
}

// The new picture is only stored here: the item stays visible until ChangeCompensationAssets swaps
// it in the middle of the flip. The flag set here makes ShowAndPlayAnimation append that flip and
// makes SetupJackpot do nothing.
void RewardView::SetupCompensation(const std::string& value, const Sprite& thumbnailSprite, const Sprite& iconSprite) {
    const std::string formatted = localization::Localization::Format(YouOwnKey, "");
    const std::string owned = OwnedText(formatted, localization::Localization::Language() == "Arabic");
    _hasCompensation = true;
    SetActive(_compensationBorder, true);
    SetActive(_compensationValueGroup, true);
    SetActive(_compensationArrow, true);
    _compensationThumbnail = thumbnailSprite;
    _compensationText->SetText(value);
    _youWonText->SetText(owned);
    _compensationCurrencyIcon->SetSprite(iconSprite);
    _backgroundOverlay->SetColor(Overlay);
}

void RewardView::SetupJackpot() {
    // A compensation wins over a jackpot, which works only if SetupCompensation has been called
    // before.
    if (_hasCompensation) return;
    _isJackpot = true;
    SetActive(_jackpotGroup, true);
    // Without an active bold label, _text is the only one of the two showing, so it takes over the
    // bold font and size. This needs the Setup method of the reward's kind to have run first, as
    // that decides whether the bold label is on.
    if (!_boldText->GetSceneObject().ActiveSelf()) {
        _text->SetFont(_boldText->Font());
        _text->SetFontSize(_boldText->FontSize());
    }
    _backgroundOverlay->SetColor(Overlay);
}

Sequence RewardView::FrameGlow(float duration, float interval) {
    _frameBorder->SetBorderColor(Color::White);
    // One copy a view: a view plays its glow once, and the copy keeps the glow of one view off the others.
    if (!_frameMaterialCopy) {
        _frameMaterialCopy = Instantiate(_frameBorderMaterial);
        _frameBorder->SetMaterial(_frameMaterialCopy);
    }
    // The shader follows the frame's cut corners, given as a share of its width.
    const float width = _frameBorder->GetRect().Width();
    // A cut of 10 on a frame 200 wide gives 0.05. A frame without width gets 0, which avoids a
    // division by zero.
    _frameMaterialCopy->SetFloat("_Cut", width > 0 ? _frameBorder->GetShape().cut / width : 0);
    Transform* frame = &_frameBorder->GetTransform();
    Material* material = _frameMaterialCopy.Get();
    // Holds a bare pointer to the material; _frameMaterialCopy is what keeps that material alive
    // while the glow runs.
    const auto setFrame = [material](float value) { material->SetFloat("_Frame", value); };
    Sequence glow(this);
    // The value climbs from 0 to 15 in the first half and falls back to 0 in the second, with the
    // frame turned by 180 degrees in between. With a duration of 1 each half takes 0.5 seconds.
    // The interval comes after the second half, so in a looped glow it separates one pass from the
    // next.
    glow.AppendCallback([frame] { frame->SetLocalEulerAngles({0, 0, 0}); })
        .Append(tween::FromTo(this, 0.0F, 15.0F, duration / 2, setFrame))
        .AppendCallback([frame] { frame->SetLocalEulerAngles({0, 0, 180}); })
        .Append(tween::FromTo(this, 15.0F, 0.0F, duration / 2, setFrame))
        .AppendInterval(interval);
    // _isJackpot is never set together with a compensation, so a glow that is followed by the flip
    // is not looped.
    if (_isJackpot) glow.SetLoops(2);
    return glow;
}

// Empties and refills the border mask, waits, then narrows the view to zero width and widens it
// again. The assets change between the two halves of the flip, when the view has no width and the
// swap can't be seen.
Sequence RewardView::CompensationSequence(float delay, float duration, float borderDuration) {
    Image* mask = _compensationBorderMask.Get();
    const auto setFill = [mask](float amount) { mask->SetFillAmount(amount); };
    Transform& transform = GetTransform();
    Sequence flip(this);
    flip.Append(tween::FromTo(this, 1.0F, 0.0F, borderDuration / 2, setFill))
        .Append(tween::FromTo(this, 0.0F, 1.0F, borderDuration / 2, setFill))
        .AppendInterval(delay)
        .Append(tween::Scale(transform, {0, 1, 1}, duration / 2))
        .AppendCallback([this] { ChangeCompensationAssets(); })
        .Append(tween::Scale(transform, Vector3::One, duration / 2));
    return flip;
}

// Runs as a callback inside the flip. The compensation's picture and amount move into the ordinary
// thumbnail and label, and the value group, owned label and arrow go away. The compensation border
// stays on, but its tweeners are stopped and put back at their local origin, so that it rests in
// place.
void RewardView::ChangeCompensationAssets() {
    _thumbnail->SetSprite(_compensationThumbnail);
    _thumbnail->GetSceneObject().SetActive(true);
    _weaponThumbnailFromBundleView->GetSceneObject().SetActive(false);
    _gearThumbnailFromBundleView->GetSceneObject().SetActive(false);
    _text->SetText(_compensationText->Text());
    SetActive(_compensationValueGroup, false);
    SetActive(_compensationOwnedLabel, false);
    SetActive(_compensationArrow, false);
    for (const Ref<TweenPosition>& tweener : _borderAnimationTweens) {
        // A place of the template's list left empty holds no tweener to stop.
        if (!tweener) continue;
        tweener->SetEnabled(false);
        tweener->GetTransform().SetLocalPosition(Vector3::Zero);
    }
}

// Call it after the Setup methods, since the compensation and jackpot flags are read while the
// sequence is being built.
void RewardView::ShowAndPlayAnimation(const RewardVisualSelector::RewardAnimation& a, int index) {
    // A repeated call must not leave two sequences driving the same scales and alpha.
    _animation.Kill();
    Transform& transform = GetTransform();
    Transform& thumbnailGroup = _thumbnailGroup->GetTransform();
    Transform& texts = _textCanvasGroup->GetTransform();
    CanvasGroup* textGroup = _textCanvasGroup.Get();
    // The start state is set at once and not by the sequence, because a view with a stagger would
    // otherwise stand there fully shown until its turn.
    transform.SetLocalScale({a.rewardInitialScale.x, a.rewardInitialScale.y, 0});
    thumbnailGroup.SetLocalScale(Vector3::Zero);
    textGroup->SetAlpha(0);
    texts.SetLocalScale({0, 1, 1});

    // With a delay of 0.2 the first view, index 0, starts at once and the one with index 3 after
    // 0.6 seconds.
    const float stagger = a.rewardIncrementalDelay * static_cast<float>(index);
    // Our eases take no amplitude or period: the elastic one keeps its one shape, and the growth its ease as chosen.
    Sequence sequence(this);
    // The view grows first, then its thumbnail springs up, and then the text's widening, its fade
    // and the frame glow start together.
    sequence.AppendInterval(stagger)
        .Append(tween::Scale(transform, {a.rewardFinalScale.x, a.rewardFinalScale.y, 0}, a.rewardScaleAnimDuration)
                    .SetEase(a.rewardScaleAnimEase))
        .Append(tween::Scale(thumbnailGroup, Vector3::One, a.rewardThumbnailAnimDuration).SetEase(Ease::OutElastic))
        .Append(tween::Scale(texts, Vector3::One, a.rewardTextAnimDuration))
        .Join(tween::FromTo(this, 0.0F, 1.0F, a.rewardTextAnimDuration,
                            [textGroup](float alpha) { textGroup->SetAlpha(alpha); }))
        .Join(FrameGlow(a.rewardGlowAnimDuration, a.jackpotGlowAnimInterval));
    // The stagger is passed on as the wait before the flip, so it counts twice. With a delay of
    // 0.2, neighbouring views start 0.2 seconds apart but flip 0.4 seconds apart.
    if (_hasCompensation) {
        sequence.Append(
            CompensationSequence(stagger, a.rewardCompensationAnimDuration, a.rewardCompensationBorderAnimDuration));
    }
    _animation = sequence.SetRealTime();
    _animation.Play();
    // Played at the call itself, outside the sequence, so the stagger does not delay it.
    if (App::AudioEnabled()) core::AudioSourceExtensions::PlayOneShot(*_audioSource, _spawnSound);
}

}  // namespace karvex::economy
