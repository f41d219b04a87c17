/*
 * Drives one mission card and the city titles that share its row. Callers set flags on a card; the
 * row's layout then reads its width, while the card's own update eases its scale. The photo is
 * asked for on each update until the level data has it. A staging calls the one-shot effects:
 * text, crossing out, next-mission mark and fades.
 */
#include "game/campaign/specops/spec_ops_card.h"

#include <utility>

#include "base/strings.h"
#include "engine/math/scalar.h"
#include "engine/render/texture.h"
#include "engine/scene/time.h"
#include "engine/text/markup.h"
#include "engine/tween/tweener.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "framework/localization/localization.h"
#include "game/campaign/model/level_kinds.h"

namespace karvex::campaign {

KARVEX_COMPONENT(SpecOpsCard);
KARVEX_COMPONENT(SpecOpsDivision);

void SpecOpsCard::Describe(Fields& fields) {
    fields("_hightlightSize", _hightlightSize);
    fields("_normalSize", _normalSize);
    fields("_finishedSize", _finishedSize);
    fields("_normalWidth", _normalWidth);
    fields("_highlightWidth", _highlightWidth);
    fields("_highlightTextWidth", _highlightTextWidth);
    fields("_finishedWidth", _finishedWidth);
    fields("_sizeSpeed", _sizeSpeed);
    fields.Required("_idlePhoto", _idlePhoto);
    fields.Required("_grayPhoto", _grayPhoto);
    fields.Required("_crossAnim", _crossAnim);
    fields.Required("_textBox", _textBox);
    fields.Required("_title", _title);
    fields.Required("_briefing", _briefing);
    fields.Required("_fade", _fade);
    fields.Required("_nextMission", _nextMission);
}

void SpecOpsCard::SetData(const Ref<SpecialLevelData>& data) {
    _data = data;
    // Markup is stripped before upper-casing, so the case change cannot touch the tags.
    _title->SetText(ToUpper(StripMarkup(data->Title()), localization::Localization::CurrentCulture()));
    _briefing->SetText(StripMarkup(data->BriefMenus()));
    SetGrayed(data->IsCompleted());
}

// Shows exactly one of the two photos. The flag also picks the finished size and width while no
// highlight overrides them.
void SpecOpsCard::SetGrayed(bool grayed) {
    _grayed = grayed;
    _idlePhoto->GetSceneObject().SetActive(!grayed);
    _grayPhoto->GetSceneObject().SetActive(grayed);
}

// The text highlight wins over the plain one, and either wins over grey. The value jumps at once,
// unlike the eased scale.
float SpecOpsCard::Width() const {
    if (_widthTextHightlight) return _highlightTextWidth;
    if (_widthHightlight) return _highlightWidth;
    return _grayed ? _finishedWidth : _normalWidth;
}

float SpecOpsCard::TargetScale() const {
    if (_hightlight) return _hightlightSize;
    return _grayed ? _finishedSize : _normalSize;
}

bool SpecOpsCard::IsPictureReady() const {
    return static_cast<bool>(_picture);
}

void SpecOpsCard::OnStart() {
    for (const Ref<Tweener>& tweener : _textBox->GetComponents<Tweener>()) tweener->ResetToStart();
    _textBox->SetActive(false);
}

void SpecOpsCard::ShowText() {
    _textBox->SetActive(true);
    for (const Ref<Tweener>& tweener : _textBox->GetComponents<Tweener>()) tweener->Replay();
}

// Both photos are active while the idle one's tween plays. The grey flag stays as it was, so a
// card revived beforehand settles at its normal size, not the finished one.
void SpecOpsCard::Finish() {
    Transform& grayPhoto = _grayPhoto->GetTransform();
    if (grayPhoto.ChildCount() > 0) grayPhoto.GetChild(0).GetSceneObject().SetActive(false);
    _grayPhoto->GetSceneObject().SetActive(true);
    _idlePhoto->GetComponent<Tweener>()->PlayForward();
    _crossAnim->SetActive(true);
}

void SpecOpsCard::ShowNextMission() {
    _nextMission->SetActive(true);
}

void SpecOpsCard::FadeOut() {
    // Jumping to the end first makes the reverse run in full, wherever the tween stood.
    _fade->ResetToEnd();
    _fade->PlayReverse();
}

void SpecOpsCard::OnUpdate() {
    // The smoothing time is the inverse of the speed, so a speed of 4 gives 0.25 seconds; zero is
    // not a usable speed. The velocity is kept between frames.
    const float scale = SmoothDamp(GetTransform().LocalScale().x, TargetScale(), _scaleSpeed, 1 / _sizeSpeed, Infinity,
                                   Time::DeltaTime());
    GetTransform().SetLocalScale(Vector3::One * scale);

    if (!_data || IsPictureReady()) return;
    if (const Ref<Texture> picture = _data->Picture()) {
        _picture = picture;
        _idlePhoto->SetTexture(picture);
        _grayPhoto->SetTexture(picture);
    }
}

void SpecOpsDivision::Describe(Fields& fields) {
    fields.Required("_title", _title);
}

void SpecOpsDivision::OnStart() {
    _fade = GetComponent<Tweener>();
}

const std::string& SpecOpsDivision::Title() const {
    return _title->Text();
}

void SpecOpsDivision::SetTitle(std::string title) {
    _title->SetText(std::move(title));
}

void SpecOpsDivision::FadeOut() {
    // The list switches off the first city's title, which is skipped here.
    if (GetSceneObject().ActiveSelf()) _fade->PlayForward();
}

}  // namespace karvex::campaign
