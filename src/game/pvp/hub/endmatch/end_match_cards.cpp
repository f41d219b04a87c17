#include "game/pvp/hub/endmatch/end_match_cards.h"

#include <cstdlib>

#include "base/format.h"
#include "base/guard.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "framework/core/tasks/routine_helper.h"
#include "game/app/app.h"
#include "game/pvp/audio/pvp_audio.h"

namespace karvex::pvp {

KARVEX_COMPONENT(PvpEndMatchCard);
KARVEX_COMPONENT(PvpEndMatchCardEffects);

namespace {

template <class T>
void Activate(const Ref<T>& element, bool active) {
    if (element) element->GetSceneObject().SetActive(active);
}

void Activate(const Ref<SceneObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const Ref<Label>& label, const std::string& text) {
    if (label) label->SetText(text);
}

void Push(std::vector<Ref<Widget>>& graphics, const Ref<Widget>& graphic) {
    if (graphic) graphics.push_back(graphic);
}

}  // namespace

Vector3 PlacementOf(Transform& transform) {
    if (const auto rect = transform.GetComponent<RectTransform>()) return rect->Placement();
    return transform.LocalPosition();
}

void SetPlacementOf(Transform& transform, const Vector3& placement) {
    if (const auto rect = transform.GetComponent<RectTransform>()) {
        rect->SetPlacement(placement);
        return;
    }
    transform.SetLocalPosition(placement);
}

namespace {

std::vector<Ref<Transform>> TransformsOf(const std::vector<Ref<Widget>>& graphics) {
    std::vector<Ref<Transform>> transforms;
    for (const Ref<Widget>& graphic : graphics) transforms.push_back(&graphic->GetTransform());
    return transforms;
}

}  // namespace

PvpAudioMatchRewardsController::PvpAudioMatchRewardsController(Transform& parent, const std::string& containerName)
    : _loader(std::make_unique<PvpAudioAssetTableLoader>()),
      _audioSystem(std::make_unique<PvpAudioSystem>(core::RoutineHelper::Shared(), parent, containerName)),
      _audioAssetTable(&_loader->GetPvpAudioAssetTable()) {}

PvpAudioMatchRewardsController::~PvpAudioMatchRewardsController() = default;

void PvpAudioMatchRewardsController::PlayPlayerInfoScoreboardEnter(float delay) const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundBriefingPlayerInfoEnter, delay);
}

void PvpAudioMatchRewardsController::PlayFirstCardSound() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsFirstCardOpen);
}

void PvpAudioMatchRewardsController::PlayCardSound(float delay) const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsCardOpen, delay);
}

void PvpAudioMatchRewardsController::PlayLastCardSound() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsLastCardOpen);
}

void PvpAudioMatchRewardsController::PlayInfoSound() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsInfoGeneral);
}

void PvpAudioMatchRewardsController::PlayDetailedInfoSound(float delay) const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->SoundRewardsInfoDetailed, delay);
}

void PvpAudioMatchRewardsController::PlayViewRewardsButtonClick() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->ButtonViewRewardsClick);
}

void PvpAudioMatchRewardsController::PlayExitButtonClick() const {
    _audioSystem->PlaySingleShotAudio(_audioAssetTable->ButtonExitMatchClick);
}

std::string PlainNumber(int number) {
    return Format(Culture::Current(), "{0:N0}", number);
}

std::string SignedNumber(int number) {
    return Format(Culture::Current(), "{0}{1:N0} ", number < 0 ? "-" : "+", std::abs(static_cast<long long>(number)));
}

float PvpEndMatchEffectsHelper::RecordedAlpha(const Ref<Widget>& graphic) {
    AddGraphic(graphic);
    return _graphicColorMap[graphic.Get()].a;
}

void PvpEndMatchEffectsHelper::AddGraphic(const Ref<Widget>& graphic) {
    if (graphic && !_graphicColorMap.contains(graphic.Get()))
        _graphicColorMap.emplace(graphic.Get(), graphic->GetColor());
}

void PvpEndMatchEffectsHelper::AddGraphics(const std::vector<Ref<Widget>>& graphics) {
    for (const Ref<Widget>& graphic : graphics) AddGraphic(graphic);
}

Sequence PvpEndMatchEffectsHelper::Fade(float startOpacity, float endOpacity, float duration,
                                        const std::vector<Ref<Widget>>& graphics) {
    Sequence sequence(this);
    for (const Ref<Widget>& graphic : graphics) {
        if (!graphic) continue;
        const float alpha = RecordedAlpha(graphic);
        sequence.Insert(0,
                        tween::Progress(
                            this, duration,
                            [graphic, alpha, startOpacity, endOpacity](float progress) {
                                if (graphic)
                                    graphic->SetAlpha(alpha * (startOpacity + (endOpacity - startOpacity) * progress));
                            },
                            [graphic, alpha, startOpacity] {
                                if (graphic) graphic->SetAlpha(alpha * startOpacity);
                            }));
    }
    return sequence;
}

Tween PvpEndMatchEffectsHelper::SlideTo(Transform& transform, Vector3 placement, float duration) {
    const Ref<Transform> moved(&transform);
    const auto from = std::make_shared<Vector3>();
    return tween::Progress(
        this, duration,
        [moved, from, placement](float progress) {
            if (moved) SetPlacementOf(*moved, tween::Blend(*from, placement, progress));
        },
        [moved, from] {
            if (moved) *from = PlacementOf(*moved);
        });
}

Sequence PvpEndMatchEffectsHelper::SetAlpha(float alpha, const std::vector<Ref<Widget>>& graphics) {
    Sequence sequence(this);
    for (const Ref<Widget>& graphic : graphics) {
        if (!graphic) continue;
        const float recorded = RecordedAlpha(graphic);
        sequence.InsertCallback(0, [graphic, recorded, alpha] {
            if (graphic) graphic->SetAlpha(recorded * alpha);
        });
    }
    return sequence;
}

Sequence PvpEndMatchEffectsHelper::Move(float deltaX, float deltaY, float duration,
                                        const std::vector<Ref<Transform>>& transforms) {
    Sequence sequence(this);
    for (const Ref<Transform>& transform : transforms) {
        if (!transform) continue;
        // A widget's place is where its layout puts it, which a view that has not shown yet has not done.
        const Vector3 place = PlacementOf(*transform);
        const Vector3 from = place + Vector3(deltaX, deltaY, 0);
        sequence.Insert(0, tween::Progress(
                               this, duration,
                               [transform, from, place](float progress) {
                                   if (transform) SetPlacementOf(*transform, tween::Blend(from, place, progress));
                               },
                               [transform, from] {
                                   if (transform) SetPlacementOf(*transform, from);
                               }));
    }
    return sequence;
}

void PvpEndMatchCard::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields("cardButton", _cardButton);
    fields("doubleValueConfirmationButton", _doubleValueConfirmationButton);
    fields("iconImage", _iconImage);
    fields("background", _background);
    fields("standardContainer", _standardContainer);
    fields("standardTitleText", _standardTitleText);
    fields("standardMainValueText", _standardMainValueText);
    fields("subtitledContainer", _subtitledContainer);
    fields("subtitledTitleText", _subtitledTitleText);
    fields("subtitledMainValueText", _subtitledMainValueText);
    fields("subtitledSubtitleText", _subtitledSubtitleText);
    fields("infoIconText", _infoIconText);
    fields("infoIconImage", _infoIconImage);
    fields("detailedContainer", _detailedContainer);
    fields("detailedTitleText", _detailedTitleText);
    fields("detailedLineTitles", _detailedLineTitles);
    fields("detailedLineValues", _detailedLineValues);
    fields("doubleContainer", _doubleContainer);
    fields("headerText", _headerText);
    fields("multiplierText", _multiplierText);
    fields("valueSlashedText", _valueSlashedText);
    fields("valueDoubleText", _valueDoubleText);
    fields("confirmationButtonText", _confirmationButtonText);
    fields("confirmationButtonImage", _confirmationButtonImage);
    fields.Method("OnCardButton", &PvpEndMatchCard::OnCardButton);
    fields.Method("OnConfirmation", &PvpEndMatchCard::OnConfirmation);
}

void PvpEndMatchCard::ShowOnly(Mode mode) {
    _mode = mode;
    Activate(_standardContainer, mode == Mode::Standard);
    Activate(_subtitledContainer, mode == Mode::StandardSubtitled);
    Activate(_detailedContainer, mode == Mode::DetailedValues);
    Activate(_doubleContainer, mode == Mode::DoubleValueMode);
}

void PvpEndMatchCard::SetStandardMode(const std::function<void(StandardData&)>& action) {
    ShowOnly(Mode::Standard);
    if (!action) return;
    StandardData data = _standard;
    action(data);
    Apply(data);
}

void PvpEndMatchCard::SetStandardSubtitledMode(const std::function<void(StandardSubtitledData&)>& action) {
    ShowOnly(Mode::StandardSubtitled);
    if (!action) return;
    StandardSubtitledData data = _standardSubtitled;
    action(data);
    Apply(data);
}

void PvpEndMatchCard::SetDetailedValuesMode(const std::function<void(DetailedValuesData&)>& action) {
    ShowOnly(Mode::DetailedValues);
    if (!action) return;
    DetailedValuesData data = _detailed;
    action(data);
    Apply(data);
}

void PvpEndMatchCard::SetDoubleValueMode(const std::function<void(DoubleValueData&)>& action) {
    ShowOnly(Mode::DoubleValueMode);
    if (!action) return;
    DoubleValueData data = _double;
    action(data);
    Apply(data);
}

void PvpEndMatchCard::SetMode(Mode mode) {
    switch (mode) {
        case Mode::Standard: SetStandardMode(); break;
        case Mode::StandardSubtitled: SetStandardSubtitledMode(); break;
        case Mode::DetailedValues: SetDetailedValuesMode(); break;
        case Mode::DoubleValueMode: SetDoubleValueMode(); break;
    }
}

void PvpEndMatchCard::Apply(const StandardData& data) {
    SetText(_standardTitleText, data.Title);
    SetText(_standardMainValueText, data.Value);
    _standard = data;
}

void PvpEndMatchCard::Apply(const StandardSubtitledData& data) {
    SetText(_subtitledTitleText, data.Title);
    SetText(_subtitledMainValueText, data.Value);
    SetText(_subtitledSubtitleText, data.Subtitle);
    _standardSubtitled = data;
}

void PvpEndMatchCard::Apply(const DetailedValuesData& data) {
    SetText(_detailedTitleText, data.Title);
    const std::string* titles[] = {&data.Line1Title, &data.Line2Title, &data.Line3Title};
    const std::string* values[] = {&data.Line1Value, &data.Line2Value, &data.Line3Value};
    for (std::size_t line = 0; line < 3; ++line) {
        const bool used = !titles[line]->empty() || !values[line]->empty();
        if (line < _detailedLineTitles.size()) {
            SetText(_detailedLineTitles[line], *titles[line]);
            Activate(_detailedLineTitles[line], used);
        }
        if (line < _detailedLineValues.size()) {
            SetText(_detailedLineValues[line], *values[line]);
            Activate(_detailedLineValues[line], used);
        }
    }
    _detailed = data;
}

void PvpEndMatchCard::Apply(const DoubleValueData& data) {
    SetText(_headerText, data.HeaderMessage);
    SetText(_multiplierText, data.Multiplier);
    SetText(_valueSlashedText, data.SlashedValue);
    SetText(_valueDoubleText, data.MainValue);
    SetText(_confirmationButtonText, data.ConfirmationButtonText);
    _double = data;
}

void PvpEndMatchCard::SetIcon(const Sprite& iconSprite, float positionX, float positionY, float width, float height) {
    if (!_iconImage) return;
    _iconImage->SetSprite(iconSprite);
    if (const auto rect = _iconImage->GetComponent<RectTransform>()) {
        rect->SetSizeDelta({width, height});
        rect->SetAnchoredPosition({positionX, positionY});
    }
}

std::vector<Ref<Widget>> PvpEndMatchCard::StandardTitle() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, _standardTitleText);
    return graphics;
}

std::vector<Ref<Widget>> PvpEndMatchCard::StandardValue() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, _standardMainValueText);
    return graphics;
}

std::vector<Ref<Widget>> PvpEndMatchCard::SubtitledTitle() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, _subtitledTitleText);
    return graphics;
}

std::vector<Ref<Widget>> PvpEndMatchCard::SubtitledContent() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, _subtitledMainValueText);
    Push(graphics, _subtitledSubtitleText);
    Push(graphics, _infoIconText);
    Push(graphics, _infoIconImage);
    return graphics;
}

std::vector<Ref<Widget>> PvpEndMatchCard::DetailedTitle() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, _detailedTitleText);
    return graphics;
}

std::vector<std::vector<Ref<Widget>>> PvpEndMatchCard::DetailedLines() const {
    std::vector<std::vector<Ref<Widget>>> lines;
    for (std::size_t line = 0; line < _detailedLineTitles.size(); ++line) {
        std::vector<Ref<Widget>> graphics;
        Push(graphics, _detailedLineTitles[line]);
        if (line < _detailedLineValues.size()) Push(graphics, _detailedLineValues[line]);
        lines.push_back(std::move(graphics));
    }
    return lines;
}

std::vector<Ref<Widget>> PvpEndMatchCard::DoubleValueGraphics() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, _iconImage);
    Push(graphics, _background);
    Push(graphics, _multiplierText);
    Push(graphics, _valueSlashedText);
    Push(graphics, _valueDoubleText);
    Push(graphics, _confirmationButtonText);
    Push(graphics, _confirmationButtonImage);
    return graphics;
}

void PvpEndMatchCardEffects::Describe(Fields& fields) {
    fields.Required("card", _card);
    fields("FadeInDuration", _attributes.FadeInDuration);
    fields("FadeOutDuration", _attributes.FadeOutDuration);
    fields("MoveDuration", _attributes.MoveDuration);
    fields("MoveDeltaX", _attributes.MoveDeltaX);
    fields("MoveDeltaY", _attributes.MoveDeltaY);
    fields("FadeDetailedDuration", _fadeDetailedDuration);
}

PvpEndMatchEffectsHelper& PvpEndMatchCardEffects::Helper() {
    if (!_helper) _helper.emplace();
    return *_helper;
}

Transform& PvpEndMatchCardEffects::CardTransform() const {
    return _card->GetTransform();
}

void PvpEndMatchCardEffects::SetHidden() {
    _card->GetSceneObject().SetActive(false);
}

void PvpEndMatchCardEffects::SetShown() {
    _card->GetSceneObject().SetActive(true);
}

std::vector<Ref<Widget>> PvpEndMatchCardEffects::CardFrame() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, _card->IconImage());
    Push(graphics, _card->Background());
    return graphics;
}

Sequence PvpEndMatchCardEffects::ShowCard(PvpEndMatchCard::Mode mode,
                                          const PvpAudioMatchRewardsController* rewardsAudio) {
    PvpEndMatchEffectsHelper& helper = Helper();
    Sequence sequence(this);
    const Ref<Transform> card(&CardTransform());
    if (mode == PvpEndMatchCard::Mode::DoubleValueMode) {
        sequence.Insert(0, helper.FadeIn(0, _card->DoubleValueGraphics()));
        sequence.Insert(0, helper.MoveX(_attributes.MoveDeltaX, _attributes.MoveDuration, {card}));
        sequence.Append(ShowModeContent(mode, rewardsAudio));
        return sequence;
    }
    std::vector<Ref<Widget>> hidden;
    std::vector<Ref<Widget>> frame = CardFrame();
    switch (mode) {
        case PvpEndMatchCard::Mode::StandardSubtitled:
            hidden = _card->SubtitledContent();
            for (const Ref<Widget>& title : _card->SubtitledTitle()) frame.push_back(title);
            break;
        case PvpEndMatchCard::Mode::DetailedValues:
            for (const auto& line : _card->DetailedLines()) hidden.insert(hidden.end(), line.begin(), line.end());
            for (const Ref<Widget>& title : _card->DetailedTitle()) frame.push_back(title);
            break;
        default:
            hidden = _card->StandardValue();
            for (const Ref<Widget>& title : _card->StandardTitle()) frame.push_back(title);
            break;
    }
    sequence.Insert(0, helper.SetAlpha(0, hidden));
    sequence.Insert(0, helper.FadeIn(_attributes.FadeInDuration, frame));
    sequence.Insert(0, helper.MoveX(_attributes.MoveDeltaX, _attributes.MoveDuration, {card}));
    sequence.Append(ShowModeContent(mode, rewardsAudio));
    return sequence;
}

Sequence PvpEndMatchCardEffects::ShowModeContent(PvpEndMatchCard::Mode mode,
                                                 const PvpAudioMatchRewardsController* rewardsAudio) {
    PvpEndMatchEffectsHelper& helper = Helper();
    Sequence sequence(this);
    switch (mode) {
        case PvpEndMatchCard::Mode::DoubleValueMode:
            sequence.Insert(0, helper.FadeIn(0, _card->DoubleValueGraphics()));
            return sequence;
        case PvpEndMatchCard::Mode::DetailedValues: {
            const float d = _fadeDetailedDuration;
            const auto lines = _card->DetailedLines();
            std::vector<Ref<Widget>> all;
            for (const auto& line : lines) all.insert(all.end(), line.begin(), line.end());
            sequence.Insert(0, helper.SetAlpha(0, all));
            for (std::size_t k = 0; k < lines.size(); ++k) {
                sequence.Insert(static_cast<float>(k) * d, helper.FadeIn(d, lines[k]));
                sequence.Insert(static_cast<float>(k) * d,
                                helper.MoveY(_attributes.MoveDeltaY, d, TransformsOf(lines[k])));
            }
            if (rewardsAudio) {
                // Three, whatever the number of lines.
                for (int sound = 0; sound < 3; ++sound) {
                    sequence.InsertCallback(static_cast<float>(sound) * d,
                                            [rewardsAudio] { rewardsAudio->PlayDetailedInfoSound(); });
                }
            }
            return sequence;
        }
        case PvpEndMatchCard::Mode::StandardSubtitled: {
            const auto content = _card->SubtitledContent();
            sequence.Insert(0, helper.FadeIn(_attributes.FadeInDuration, content));
            sequence.Insert(0, helper.MoveY(_attributes.MoveDeltaY, _attributes.MoveDuration, TransformsOf(content)));
            break;
        }
        default: {
            const auto content = _card->StandardValue();
            sequence.Insert(0, helper.FadeIn(_attributes.FadeInDuration, content));
            sequence.Insert(0, helper.MoveY(_attributes.MoveDeltaY, _attributes.MoveDuration, TransformsOf(content)));
            break;
        }
    }
    if (rewardsAudio) sequence.InsertCallback(0, [rewardsAudio] { rewardsAudio->PlayInfoSound(); });
    return sequence;
}

Sequence PvpEndMatchCardEffects::HideModeContent(PvpEndMatchCard::Mode mode) {
    PvpEndMatchEffectsHelper& helper = Helper();
    Sequence sequence(this);
    switch (mode) {
        case PvpEndMatchCard::Mode::DoubleValueMode: return sequence;
        case PvpEndMatchCard::Mode::DetailedValues:
            for (const auto& line : _card->DetailedLines())
                sequence.Insert(0, helper.FadeOut(_attributes.FadeOutDuration, line));
            return sequence;
        case PvpEndMatchCard::Mode::StandardSubtitled:
            sequence.Insert(0, helper.FadeOut(_attributes.FadeOutDuration, _card->SubtitledContent()));
            return sequence;
        default:
            sequence.Insert(0, helper.FadeOut(_attributes.FadeOutDuration, _card->StandardValue()));
            return sequence;
    }
}

}  // namespace karvex::pvp
