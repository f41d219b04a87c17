#include "game/challenges/shootingrange/prize_views.h"

#include "engine/tween/transform_tweeners.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"
#include "engine/widgets/widget_tweeners.h"
#include "framework/core/utils/component_extensions.h"
#include "framework/ui/text/animated_numbers.h"
#include "game/bundles/views/downloadable_textures.h"
#include "game/weapons/model/weapon_data.h"

namespace karvex::shootingrange {

using core::SetActive;

KARVEX_COMPONENT(ShootingRangeChallengeAccumulatedPrizeItem);
KARVEX_COMPONENT(ShootingRangeChallengePrizeCard);
KARVEX_COMPONENT(ShootingRangeChallengeWeaponPrizeCard);
KARVEX_COMPONENT(ShootingRangeChallengeWeaponPrizeCardCreator);
KARVEX_COMPONENT(ShootingRangeChallengeAlertMessage);
KARVEX_COMPONENT(ShootingRangeChallengeGemSpeechBubble);
KARVEX_COMPONENT(ShootingRangeChallengeReceivedWeaponNotification);

namespace {

// The widgets' templates may leave out a part (an icon, a counter, a picture, a fade): each widget then draws what it
// has, and the helpers below pass over an empty field.

void Show(const Ref<Component>& component, bool shown) {
    if (!component) return;
    SceneObject& object = component->GetSceneObject();
    if (object.ActiveSelf() != shown) object.SetActive(shown);
}

std::string TextOf(const Ref<Label>& label) {
    return label ? label->Text() : std::string();
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

/// Plays a fade or a growth from its start over `seconds`.
void Restart(const Ref<Tweener>& tween, float seconds) {
    if (!tween) return;
    tween->SetEnabled(true);
    tween->SetDuration(seconds);
    tween->ResetToBeginning();
    tween->Replay();
}

}  // namespace

void ShootingRangeChallengeAccumulatedPrizeItem::Describe(Fields& fields) {
    fields.Required("_sprite", _sprite);
    fields.Required("_animatedText", _animatedText);
}

const ShootingRangeChallengeAccumulatedPrizeItem::Data& ShootingRangeChallengeAccumulatedPrizeItem::CurrentData() {
    _data.Reset();
    _data.SpriteName = _sprite ? _sprite->GetSprite().Name() : std::string();
    return _data;
}

void ShootingRangeChallengeAccumulatedPrizeItem::SetInfo(const Data& data) {
    _data = data;
    const bool shown = data.Value > 0;
    Show(_sprite, shown);
    Show(_animatedText, shown);
    if (!shown) return;
    _sprite->SetSprite(Sprite(data.SpriteName));
    if (data.ChangeValuesWithAnimation) {
        _animatedText->SetValue(data.Value, data.AnimationTime, 0, false);
    } else {
        _animatedText->SetNonAnimatedValue(data.Value);
    }
}

Ref<Transform> ShootingRangeChallengeAccumulatedPrizeItem::SpriteTransform() const {
    return _sprite ? Ref<Transform>(&_sprite->GetTransform()) : Ref<Transform>();
}

void ShootingRangeChallengePrizeCard::Describe(Fields& fields) {
    fields("_titleLabel", _titleLabel);
    fields("_amountLabel", _amountLabel);
}

// Read at the first use rather than at the card's creation: the labels take their translated texts after the card's
// creation step (a title authored by its key is still empty then), and a record applied first is kept.
const ShootingRangeChallengePrizeCard::Data& ShootingRangeChallengePrizeCard::PrizeCardData() {
    if (!std::exchange(_initialized, true)) {
        _data.Title = TextOf(_titleLabel);
        _data.Amount = TextOf(_amountLabel);
    }
    return _data;
}

void ShootingRangeChallengePrizeCard::SetInfo(const Data& data) {
    _initialized = true;
    _data = data;
    SetText(_titleLabel, data.Title);
    SetText(_amountLabel, data.Amount);
}

void ShootingRangeChallengeWeaponPrizeCard::Describe(Fields& fields) {
    fields("_weaponNameLabel", _weaponNameLabel);
    fields("_weaponInformationLabel", _weaponInformationLabel);
    fields.Required("_downloadableTexture", _downloadableTexture);
}

// As for the prize card, read at the first use: besides the translated texts, the picture is given its weapon by
// whoever places the card, after the card's creation step, and a record read earlier would lose it.
const ShootingRangeChallengeWeaponPrizeCard::Data& ShootingRangeChallengeWeaponPrizeCard::WeaponPrizeCardData() {
    if (!std::exchange(_initialized, true)) {
        _data.Name = TextOf(_weaponNameLabel);
        _data.Information = TextOf(_weaponInformationLabel);
        _data.WeaponData = _downloadableTexture->GetWeaponData();
    }
    return _data;
}

void ShootingRangeChallengeWeaponPrizeCard::SetInfo(const Data& data) {
    _initialized = true;
    _data = data;
    SetText(_weaponNameLabel, data.Name);
    SetText(_weaponInformationLabel, data.Information);
    _downloadableTexture->SetWeaponData(data.WeaponData);
    // Enabling it again loads the new weapon's picture, downloading its content first when needed.
    _downloadableTexture->SetEnabled(false);
    _downloadableTexture->SetEnabled(true);
}

void ShootingRangeChallengeWeaponPrizeCardCreator::Describe(Fields& fields) {
    fields.Required("_weaponPrizeCardTemplate", _weaponPrizeCardTemplate);
    fields.Required("_scrollTable", _scrollTable);
    fields.Required("_weaponPrizeCardsParent", _weaponPrizeCardsParent);
}

void ShootingRangeChallengeWeaponPrizeCardCreator::SetInfo(const Data& data) {
    _data = data;
    ResetWeaponPrizeCards();
}

void ShootingRangeChallengeWeaponPrizeCardCreator::ResetWeaponPrizeCards() {
    _weaponPrizeCards.clear();
    for (Transform* child : _weaponPrizeCardsParent->ChildPointers()) {
        // The template may wait under the parent, inactive: destroyed with the old cards, it would leave the next
        // rebuild nothing to copy.
        if (child == &_weaponPrizeCardTemplate->GetTransform()) continue;
        Destroy(child->GetSceneObject());
        // Destruction waits for the end of the frame: hidden now, the old cards neither show beside the new ones nor
        // take a place in the table's layout below.
        child->GetSceneObject().SetActive(false);
    }
    std::vector<ShootingRangeChallengeWeaponPrizeCard::Data> shown;
    for (const auto& record : _data.WeaponPrizeCardDatas) {
        const Ref<SceneObject> object = Instantiate(_weaponPrizeCardTemplate, *_weaponPrizeCardsParent);
        // The template waits switched off; its copies are the cards on show.
        object->SetActive(true);
        const Ref<ShootingRangeChallengeWeaponPrizeCard> card =
            object->GetComponentInChildren<ShootingRangeChallengeWeaponPrizeCard>(true);
        // A template authored without the card component gives an object with nothing to fill.
        if (!card) continue;
        card->SetInfo(record);
        _weaponPrizeCards.push_back(card);
        shown.push_back(card->WeaponPrizeCardData());
    }
    _scrollTable->Reposition();
    _data.WeaponPrizeCardDatas = std::move(shown);
}

void ShootingRangeChallengeAlertMessage::Describe(Fields& fields) {
    fields.Required("_tweenAlpha", _tweenAlpha);
    fields("_messageLabel", _messageLabel);
}

const ShootingRangeChallengeAlertMessage::Data& ShootingRangeChallengeAlertMessage::AlertMessageData() {
    if (!std::exchange(_initialized, true)) {
        _data.TriggerShow = false;
        _data.ShowDuration = _tweenAlpha ? _tweenAlpha->Duration() : 0;
        _data.Message = TextOf(_messageLabel);
    }
    return _data;
}

void ShootingRangeChallengeAlertMessage::SetInfo(const Data& data) {
    // A record applied before the first read counts as the start: a later read must not put the authored texts back.
    _initialized = true;
    _data = data;
    if (_data.TriggerShow) {
        _data.TriggerShow = false;
        Restart(_tweenAlpha, _data.ShowDuration);
        _tweenAlpha->SetOnFinished(this, _onFadeEnded);
    }
    SetText(_messageLabel, _data.Message);
}

void ShootingRangeChallengeAlertMessage::OnFadeEnded() {
    _tweenAlpha->Finished.UnsubscribeAll(this);
    _data.NotifyDismissed();
}

void ShootingRangeChallengeGemSpeechBubble::Describe(Fields& fields) {
    fields.Required("_tweenAlpha", _tweenAlpha);
    fields("_cashBackGemsLabel", _cashBackGemsLabel);
    fields("_accumulatedGemsLabel", _accumulatedGemsLabel);
}

const ShootingRangeChallengeGemSpeechBubble::Data& ShootingRangeChallengeGemSpeechBubble::GemSpeechBubbleData() {
    if (!std::exchange(_initialized, true)) {
        _data.CashBackGems = TextOf(_cashBackGemsLabel);
        _data.AccumulatedGems = TextOf(_accumulatedGemsLabel);
    }
    return _data;
}

void ShootingRangeChallengeGemSpeechBubble::SetInfo(const Data& data) {
    // As for the alert message: an applied record is not overwritten by the authored texts at a later first read.
    _initialized = true;
    _data = data;
    if (_data.TriggerShow) {
        _data.TriggerShow = false;
        Restart(_tweenAlpha, _tweenAlpha ? _tweenAlpha->Duration() : 0);
    }
    SetText(_cashBackGemsLabel, _data.CashBackGems);
    SetText(_accumulatedGemsLabel, _data.AccumulatedGems);
}

void ShootingRangeChallengeReceivedWeaponNotification::Describe(Fields& fields) {
    fields.Required("_tweenAlpha", _tweenAlpha);
    fields("_tweenScale", _tweenScale);
    fields.Required("_weaponPrizeCard", _weaponPrizeCard);
}

const ShootingRangeChallengeReceivedWeaponNotification::Data&
ShootingRangeChallengeReceivedWeaponNotification::CurrentData() {
    if (!std::exchange(_initialized, true)) {
        _data.TriggerShow = false;
        _data.ShowDuration = _tweenAlpha ? _tweenAlpha->Duration() : 0;
        _data.WeaponPrizeCardData = _weaponPrizeCard->WeaponPrizeCardData();
    }
    return _data;
}

void ShootingRangeChallengeReceivedWeaponNotification::SetInfo(const Data& data) {
    _initialized = true;
    _data = data;
    _weaponPrizeCard->SetWeaponPrizeCardData(_data.WeaponPrizeCardData);
    if (!_data.TriggerShow) return;
    _data.TriggerShow = false;
    Restart(_tweenAlpha, _data.ShowDuration);
    Restart(_tweenScale, _data.ShowDuration);
    _tweenAlpha->SetOnFinished(this, _onFadeEnded);
}

void ShootingRangeChallengeReceivedWeaponNotification::OnFadeEnded() {
    _tweenAlpha->Finished.UnsubscribeAll(this);
    _data.NotifyDismissed();
}

}  // namespace karvex::shootingrange
