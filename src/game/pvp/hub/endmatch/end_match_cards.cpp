/*
 * Fills the cards of the end-of-match screen and animates them. A card holds four displays, one
 * per mode, and SwitchTo hides three, shows the chosen one and hands it the action for its data.
 * The effects component mirrors those modes: each builds tween sequences for showing the card,
 * showing the mode's content and hiding it, and returns them to the caller. The tweens come from
 * one helper per card, which remembers the colour each graphic had at first, so that fades are a
 * share of that strength and can be repeated without drift.
 */
#include "game/pvp/hub/endmatch/end_match_cards.h"

#include <cstdlib>

#include "base/format.h"
#include "base/guard.h"
#include "base/log.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "framework/localization/numbers.h"
#include "game/app/app.h"
#include "game/pvp/hub/endmatch/end_match_views.h"
#include "game/pvp/leagues/audio/pvp_audio.h"

namespace karvex::pvp {

KARVEX_COMPONENT(PvpEndMatchCard);
KARVEX_COMPONENT(PvpEndMatchCardEffects);
KARVEX_COMPONENT(PvpEndMatchCardPreview);

namespace {

// Switches the element's whole scene object, not just the widget. An element that is not set is
// passed over, so a display may lack some of its parts.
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

template <class T>
void Push(std::vector<Ref<Widget>>& graphics, const Ref<T>& graphic) {
    // Absent graphics are left out here, so lists built with Push hold only set references.
    // TransformsOf relies on that, as it follows each one without a check.
    if (graphic) graphics.emplace_back(graphic.Get());
}

/// The graphics that are there.
template <class... T>
std::vector<Ref<Widget>> GraphicsOf(const Ref<T>&... graphics) {
    std::vector<Ref<Widget>> all;
    (Push(all, graphics), ...);
    return all;
}

}  // namespace

// A transform that has a RectTransform is measured by that component's placement, any other by its
// local position. SetPlacementOf makes the same choice, so a value read here can be written back
// there.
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

std::string PlainNumber(int number) {
    return Format(App::GetCurrentCulture(), "{0:N0}", number);
}

// The sign is asked of the reward view and the number itself goes in without one. It is widened to
// long long first, because the absolute value of the smallest int, -2147483648, does not fit an
// int. The text ends with a space, as samples such as "+745 " do.
std::string SignedNumber(int number) {
    return Format(App::GetCurrentCulture(), "{0}{1:N0} ", PvpEndMatchRewardView::GetNumberSignal(number),
                  std::abs(static_cast<long long>(number)));
}

// Gives the alpha the graphic had when this helper first met it, not the one it has now. Callers
// skip an unset graphic beforehand, since the lookup would add an entry for a null key.
float PvpEndMatchEffectsHelper::RecordedAlpha(const Ref<Widget>& graphic) {
    AddGraphic(graphic);
    return _graphicColorMap[graphic.Get()].a;
}

// The first colour seen is the one kept: a graphic met again while faded out does not overwrite
// its full strength with zero. The first meeting must therefore come before anything has faded the
// graphic.
void PvpEndMatchEffectsHelper::AddGraphic(const Ref<Widget>& graphic) {
    if (graphic && !_graphicColorMap.contains(graphic.Get()))
        _graphicColorMap.emplace(graphic.Get(), graphic->GetColor());
}

void PvpEndMatchEffectsHelper::AddGraphics(const std::vector<Ref<Widget>>& graphics) {
    for (const Ref<Widget>& graphic : graphics) AddGraphic(graphic);
}

// Opacities are shares of the recorded alpha. For a graphic recorded at 0.8, a fade from 0 to 1
// gives 0.8 * 0.5 = 0.4 at progress 0.5 and ends at 0.8. All the graphics fade at the same time,
// from the start of the sequence.
Sequence PvpEndMatchEffectsHelper::Fade(float startOpacity, float endOpacity, float duration,
                                        const std::vector<Ref<Widget>>& graphics) {
    AddGraphics(graphics);
    Sequence sequence(this);
    for (const Ref<Widget>& graphic : graphics) {
        if (!graphic) continue;
        const float alpha = RecordedAlpha(graphic);
        sequence.Insert(0,
                        tween::Progress(
                            this, duration,
                            [graphic, alpha, startOpacity, endOpacity](float progress) {
                                // The Ref is tested at each step, because the widget may be gone
                                // before the sequence ends.
                                if (graphic)
                                    graphic->SetAlpha(alpha * (startOpacity + (endOpacity - startOpacity) * progress));
                            },
                            [graphic, alpha, startOpacity] {
                                if (graphic) graphic->SetAlpha(alpha * startOpacity);
                            }));
    }
    return sequence;
}

// Slides from wherever the transform stands when the tween starts, which may differ from where it
// stood when the tween was built. The start is kept in a shared value because two separate
// callbacks use it: the last one writes it and the first one reads it at each step.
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

// Sets the strength at once when the sequence plays, not when it is built. The value is a share as
// in Fade: 0.5 on a graphic recorded at 0.8 gives 0.4, and 1 brings back its own alpha.
Sequence PvpEndMatchEffectsHelper::SetAlpha(float alpha, const std::vector<Ref<Widget>>& graphics) {
    AddGraphics(graphics);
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

// Slides each transform from an offset back to its place. With a place of x = 100 and a deltaX of
// -50 it starts at 50 and ends at 100. The place is read as the sequence is built, so the
// transforms have to stand at their resting places at that moment.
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

void PvpEndMatchCard::StandardData::Describe(Fields& fields) {
    fields("Title", Title);
    fields("Value", Value);
}

void PvpEndMatchCard::UIStandardMode::Describe(Fields& fields) {
    fields("titleText", titleText);
    fields("mainValueText", mainValueText);
    fields("container", container);
    fields("data", _data);
}

// Texts are written as given: signs, grouping and spaces have to be in the data already, as in
// "+745 ".
void PvpEndMatchCard::UIStandardMode::WriteTexts(const Data& data) {
    SetText(titleText, data.Title);
    SetText(mainValueText, data.Value);
}

void PvpEndMatchCard::UIStandardMode::SetActive(bool active) {
    Activate(titleText, active);
    Activate(mainValueText, active);
    Activate(container, active);
}

void PvpEndMatchCard::StandardSubtitledData::Describe(Fields& fields) {
    fields("Title", Title);
    fields("Value", Value);
    fields("Subtitle", Subtitle);
}

void PvpEndMatchCard::UIStandardSubtitledMode::Describe(Fields& fields) {
    fields("titleText", titleText);
    fields("mainValueText", mainValueText);
    fields("mainValueSubtitleText", mainValueSubtitleText);
    fields("infoIconText", infoIconText);
    fields("infoIconImage", infoIconImage);
    fields("container", container);
    fields("data", _data);
}

void PvpEndMatchCard::UIStandardSubtitledMode::WriteTexts(const Data& data) {
    SetText(titleText, data.Title);
    SetText(mainValueText, data.Value);
    SetText(mainValueSubtitleText, data.Subtitle);
}

void PvpEndMatchCard::UIStandardSubtitledMode::SetActive(bool active) {
    Activate(titleText, active);
    Activate(mainValueText, active);
    Activate(mainValueSubtitleText, active);
    Activate(infoIconText, active);
    Activate(infoIconImage, active);
    Activate(container, active);
}

void PvpEndMatchCard::DetailedValuesData::Describe(Fields& fields) {
    fields("Title", Title);
    fields("Line1Title", Line1Title);
    fields("Line1Value", Line1Value);
    fields("Line2Title", Line2Title);
    fields("Line2Value", Line2Value);
    fields("Line3Title", Line3Title);
    fields("Line3Value", Line3Value);
}

void PvpEndMatchCard::UIDetailedValuesMode::Describe(Fields& fields) {
    fields("titleText", titleText);
    fields("line1TitleText", line1TitleText);
    fields("line1ValueText", line1ValueText);
    fields("line2TitleText", line2TitleText);
    fields("line2ValueText", line2ValueText);
    fields("line3TitleText", line3TitleText);
    fields("line3ValueText", line3ValueText);
    fields("container", container);
    fields("data", _data);
}

void PvpEndMatchCard::UIDetailedValuesMode::WriteTexts(const Data& data) {
    SetText(titleText, data.Title);
    SetText(line1TitleText, data.Line1Title);
    SetText(line1ValueText, data.Line1Value);
    SetText(line2TitleText, data.Line2Title);
    SetText(line2ValueText, data.Line2Value);
    SetText(line3TitleText, data.Line3Title);
    SetText(line3ValueText, data.Line3Value);
}

void PvpEndMatchCard::UIDetailedValuesMode::SetActive(bool active) {
    Activate(titleText, active);
    Activate(line1TitleText, active);
    Activate(line1ValueText, active);
    Activate(line2TitleText, active);
    Activate(line2ValueText, active);
    Activate(line3TitleText, active);
    Activate(line3ValueText, active);
    Activate(container, active);
}

void PvpEndMatchCard::DoubleValueData::Describe(Fields& fields) {
    fields("HeaderMessage", HeaderMessage);
    fields("Multiplier", Multiplier);
    fields("SlashedValue", SlashedValue);
    fields("MainValue", MainValue);
    fields("ConfirmationButtonText", ConfirmationButtonText);
}

void PvpEndMatchCard::UIDoubleValueMode::Describe(Fields& fields) {
    fields("headerText", headerText);
    fields("multiplierText", multiplierText);
    fields("valueSlashedText", valueSlashedText);
    fields("valueDoubleText", valueDoubleText);
    fields("confirmationButtonText", confirmationButtonText);
    fields("confirmationButton", confirmationButton);
    fields("container", container);
    fields("data", _data);
}

void PvpEndMatchCard::UIDoubleValueMode::WriteTexts(const Data& data) {
    SetText(headerText, data.HeaderMessage);
    SetText(multiplierText, data.Multiplier);
    SetText(valueSlashedText, data.SlashedValue);
    SetText(valueDoubleText, data.MainValue);
    SetText(confirmationButtonText, data.ConfirmationButtonText);
}

void PvpEndMatchCard::UIDoubleValueMode::SetActive(bool active) {
    Activate(multiplierText, active);
    Activate(valueSlashedText, active);
    Activate(valueDoubleText, active);
    Activate(confirmationButtonText, active);
    Activate(confirmationButton, active);
    Activate(container, active);
}

// The required parts are the ones this class follows without a check, in OnCreate, OnDestroy and
// SetIcon. The methods are listed under names so that PvpEndMatchCardPreview can call one by the
// text of its sample; a name changed here no longer answers to the old sample.
void PvpEndMatchCard::Describe(Fields& fields) {
    ComponentView::Describe(fields);
    fields.Required("cardButton", _cardButton);
    fields.Required("doubleValueConfirmationButton", _doubleValueConfirmationButton);
    fields.Required("iconImage", _iconImage);
    fields("uiStandardMode", _uiStandardMode);
    fields("uiStandardSubtitledMode", _uiStandardSubtitledMode);
    fields("uiDetailedValuesMode", _uiDetailedValuesMode);
    fields("uiDoubleValueMode", _uiDoubleValueMode);
    fields.Method("SetToRanking", &PvpEndMatchCard::SetToRanking);
    fields.Method("SetToMatchScore", &PvpEndMatchCard::SetToMatchScore);
    fields.Method("SetToPvpCoinsDetailed", &PvpEndMatchCard::SetToPvpCoinsDetailed);
    fields.Method("SetToPvpCoinsTotal", &PvpEndMatchCard::SetToPvpCoinsTotal);
    fields.Method("SetToPvpCoinsDouble", &PvpEndMatchCard::SetToPvpCoinsDouble);
}

void PvpEndMatchCard::OnCreate() {
    ComponentView::OnCreate();
    _cardButton->Clicked.Subscribe(this, &PvpEndMatchCard::OnCardButton);
    _doubleValueConfirmationButton->Clicked.Subscribe(this, &PvpEndMatchCard::OnConfirmation);
}

void PvpEndMatchCard::OnDestroy() {
    _cardButton->Clicked.UnsubscribeAll(this);
    _doubleValueConfirmationButton->Clicked.UnsubscribeAll(this);
    ComponentView::OnDestroy();
}

// All four setters come through here. It is a template because each display has its own data type
// and takes its own kind of action.
template <class Display>
void PvpEndMatchCard::SwitchTo(Mode mode, Display& shown, const typename Display::ActionSetData& action) {
    _mode = mode;
    const auto hide = [&shown](auto& display) {
        if (static_cast<const void*>(&display) != static_cast<const void*>(&shown)) display.SetActive(false);
    };
    hide(_uiStandardMode);
    hide(_uiStandardSubtitledMode);
    hide(_uiDetailedValuesMode);
    hide(_uiDoubleValueMode);
    // Comes after the others are hidden: an element that two displays share would otherwise be
    // switched off again by the one that hides it.
    shown.SetActive(true);
    shown.SetData(action);
}

void PvpEndMatchCard::SetStandardMode(const UIStandardMode::ActionSetData& action) {
    SwitchTo(Mode::Standard, _uiStandardMode, action);
}

void PvpEndMatchCard::SetStandardSubtitledMode(const UIStandardSubtitledMode::ActionSetData& action) {
    SwitchTo(Mode::StandardSubtitled, _uiStandardSubtitledMode, action);
}

void PvpEndMatchCard::SetDetailedValuesMode(const UIDetailedValuesMode::ActionSetData& action) {
    SwitchTo(Mode::DetailedValues, _uiDetailedValuesMode, action);
}

void PvpEndMatchCard::SetDoubleValueMode(const UIDoubleValueMode::ActionSetData& action) {
    SwitchTo(Mode::DoubleValueMode, _uiDoubleValueMode, action);
}

// Changes the display through the setters' default argument, with no action given here. A value
// outside the enumeration leaves the card as it is.
void PvpEndMatchCard::SetMode(Mode mode) {
    switch (mode) {
        case Mode::Standard: SetStandardMode(); break;
        case Mode::StandardSubtitled: SetStandardSubtitledMode(); break;
        case Mode::DetailedValues: SetDetailedValuesMode(); break;
        case Mode::DoubleValueMode: SetDoubleValueMode(); break;
    }
}

void PvpEndMatchCard::SetIcon(const Sprite& iconSprite, float positionX, float positionY, float width, float height) {
    _iconImage->SetSprite(iconSprite);
    RectTransform& rect = *_iconImage->GetComponent<RectTransform>();
    rect.SetSizeDelta({width, height});
    rect.SetAnchoredPosition({positionX, positionY});
}

void PvpEndMatchCard::SetToRanking() {
    SetStandardMode([](UIStandardMode::Data& data) {
        data.Title = "Ranking";
        data.Value = "3";
    });
}

void PvpEndMatchCard::SetToMatchScore() {
    SetStandardMode([](UIStandardMode::Data& data) {
        data.Title = "MATCH SCORE";
        data.Value = "+745 ";
    });
}

// The sample lines add up to the total shown by SetToPvpCoinsTotal: 123 + 32 + 12 = 167.
void PvpEndMatchCard::SetToPvpCoinsDetailed() {
    SetDetailedValuesMode([](UIDetailedValuesMode::Data& data) {
        data.Title = "PVP COINS";
        data.Line1Title = "BASE REWARD";
        data.Line1Value = "123";
        data.Line2Title = "SCORE REWARD";
        data.Line2Value = "32";
        data.Line3Title = "LEAGUE REWARD";
        data.Line3Value = "12";
    });
}

void PvpEndMatchCard::SetToPvpCoinsTotal() {
    SetStandardSubtitledMode([](UIStandardSubtitledMode::Data& data) {
        data.Title = "PVP COINS";
        data.Value = "+167 ";
        data.Subtitle = "TOTAL";
    });
}

void PvpEndMatchCard::SetToPvpCoinsDouble() {
    // The header keeps its text.
    SetDoubleValueMode([](UIDoubleValueMode::Data& data) {
        data.Multiplier = "x3";
        // Grouped by the language's rule, as every amount on screen is ("{0:N0}"): the game's text check refuses an
        // amount of four digits shown ungrouped, a sample's too.
        data.MainValue = "+" + localization::Number(1200) + " ";
        data.SlashedValue = "+300 ";
        data.ConfirmationButtonText = "x3 YOUR PVP COINS";
    });
}

void PvpEndMatchCardPreview::Describe(Fields& fields) {
    fields.Required("card", _card);
    fields("sample", _sample);
}

void PvpEndMatchCardPreview::OnCreate() {
    // The sample is the name of a method the card lists in Describe, such as "SetToRanking". An
    // unknown name leads to a warning in the log and no more.
    if (!_card->CallMethod(_sample)) Log::Warning("The card has no sample \"{0}\"", _sample);
}

// Each mode gets a pointer back to this component, which it hands to the sequences it builds, so
// it must be set before any of them is asked for. It holds this object's address and is right only
// while the component stays in place.
PvpEndMatchCardEffects::PvpEndMatchCardEffects() {
    for (BaseUIMode* mode : std::initializer_list<BaseUIMode*>{&_uiStandardMode, &_uiStandardSubtitledMode,
                                                               &_uiDetailedValuesMode, &_uiDoubleValueMode})
        mode->effects = this;
}

void PvpEndMatchCardEffects::EffectAttributes::Describe(Fields& fields) {
    fields("FadeInDuration", FadeInDuration);
    fields("FadeOutDuration", FadeOutDuration);
    fields("MoveDuration", MoveDuration);
    fields("MoveDeltaX", MoveDeltaX);
    fields("MoveDeltaY", MoveDeltaY);
    fields.Required("cardIcon", cardIcon);
    fields.Required("cardBackground", cardBackground);
    fields.Required("cardTransform", cardTransform);
}

void PvpEndMatchCardEffects::UIStandardMode::Describe(Fields& fields) {
    fields.Required("titleText", titleText);
    fields.Required("mainValueText", mainValueText);
}

void PvpEndMatchCardEffects::UIStandardSubtitledMode::Describe(Fields& fields) {
    fields.Required("titleText", titleText);
    fields.Required("mainValueText", mainValueText);
    fields("mainValueSubtitleText", mainValueSubtitleText);
    fields("infoIconText", infoIconText);
    fields("infoIconImage", infoIconImage);
}

void PvpEndMatchCardEffects::UIDetailedValuesMode::Describe(Fields& fields) {
    fields.Required("titleText", titleText);
    // The titles and the values are parallel lists: the entries with the same index make up one
    // line.
    fields("DetailedTitleTexts", DetailedTitleTexts);
    fields("DetailedValueTexts", DetailedValueTexts);
    fields("FadeDetailedDuration", FadeDetailedDuration);
}

void PvpEndMatchCardEffects::UIDoubleValueMode::Describe(Fields& fields) {
    fields("multiplierText", multiplierText);
    fields("valueSlashedText", valueSlashedText);
    fields("valueDoubleText", valueDoubleText);
    fields("confirmationButtonText", confirmationButtonText);
    fields("confirmationButtonImage", confirmationButtonImage);
}

void PvpEndMatchCardEffects::Describe(Fields& fields) {
    fields.Required("card", _card);
    fields("Attributes", _attributes);
    fields("uiStandardMode", _uiStandardMode);
    fields("uiStandardSubtitledMode", _uiStandardSubtitledMode);
    fields("uiDetailedValuesMode", _uiDetailedValuesMode);
    fields("uiDoubleValueMode", _uiDoubleValueMode);
}

// Made on first use and then kept. The modes share it, so a graphic that appears in two of them
// has a single recorded colour; a helper made anew for each sequence would take half-faded colours
// for full ones.
PvpEndMatchEffectsHelper& PvpEndMatchCardEffects::Helper() {
    if (!_helper) _helper.emplace();
    return *_helper;
}

void PvpEndMatchCardEffects::SetHidden() {
    _attributes.cardTransform->GetSceneObject().SetActive(false);
}

void PvpEndMatchCardEffects::SetShown() {
    _attributes.cardTransform->GetSceneObject().SetActive(true);
}

// Standard falls under the default, and so would a mode added to the card without a case of its
// own here.
PvpEndMatchCardEffects::BaseUIMode& PvpEndMatchCardEffects::GetUIMode(PvpEndMatchCard::Mode mode) {
    switch (mode) {
        case PvpEndMatchCard::Mode::StandardSubtitled: return _uiStandardSubtitledMode;
        case PvpEndMatchCard::Mode::DetailedValues: return _uiDetailedValuesMode;
        case PvpEndMatchCard::Mode::DoubleValueMode: return _uiDoubleValueMode;
        default: return _uiStandardMode;
    }
}

Sequence PvpEndMatchCardEffects::ShowCard(PvpEndMatchCard::Mode mode,
                                          const PvpAudioMatchRewardsController* rewardsAudio) {
    return GetUIMode(mode).ShowCard(rewardsAudio);
}

Sequence PvpEndMatchCardEffects::ShowModeContent(PvpEndMatchCard::Mode mode,
                                                 const PvpAudioMatchRewardsController* rewardsAudio) {
    return GetUIMode(mode).ShowModeContent(rewardsAudio);
}

Sequence PvpEndMatchCardEffects::HideModeContent(PvpEndMatchCard::Mode mode) {
    return GetUIMode(mode).HideModeContent();
}

// No audio controller means a silent show. The pointer is kept in the callback until the sequence
// starts, so the controller has to live at least that long.
void PvpEndMatchCardEffects::BaseUIMode::AddDefaultContentSound(Sequence& sequence,
                                                                const PvpAudioMatchRewardsController* rewardsAudio) {
    if (rewardsAudio) sequence.OnStart([rewardsAudio] { rewardsAudio->PlayInfoSound(); });
}

// Brings in the part that three of the modes have in common: icon, background and title fade in
// while the whole card slides sideways. The content is set to zero strength, so it stays unseen
// until its own sequence, appended by ShowCard, begins. With a fade of 0.3 seconds and a move of
// 0.5, the content starts at 0.5.
Sequence PvpEndMatchCardEffects::BaseUIMode::ShowFrame(const std::vector<Ref<Widget>>& content,
                                                       const Ref<Label>& title) {
    std::vector<Ref<Widget>> frame;
    Push(frame, CardIcon());
    Push(frame, CardBackground());
    Push(frame, title);
    Sequence sequence(effects);
    sequence.Insert(0, Helper().SetAlpha(0, content));
    sequence.Insert(0, Helper().FadeIn(FadeInDuration(), frame));
    sequence.Insert(0, Helper().MoveX(MoveDeltaX(), MoveDuration(), {CardTransform()}));
    return sequence;
}

// The content fades in and slides vertically at the same time, while the card itself stays put.
// The sound hangs on the start of this sequence, so it is heard as the content appears and not as
// the card begins to slide in.
Sequence PvpEndMatchCardEffects::BaseUIMode::ShowContent(const std::vector<Ref<Widget>>& content,
                                                         const PvpAudioMatchRewardsController* rewardsAudio) {
    Sequence sequence(effects);
    sequence.Insert(0, Helper().FadeIn(FadeInDuration(), content));
    sequence.Insert(0, Helper().MoveY(MoveDeltaY(), MoveDuration(), TransformsOf(content)));
    AddDefaultContentSound(sequence, rewardsAudio);
    return sequence;
}

// Only the content fades. The icon, background and title stay, so another mode's content can
// follow on the same card.
Sequence PvpEndMatchCardEffects::BaseUIMode::HideContent(const std::vector<Ref<Widget>>& content) {
    Sequence sequence(effects);
    sequence.Insert(0, Helper().FadeOut(FadeOutDuration(), content));
    return sequence;
}

Sequence PvpEndMatchCardEffects::UIStandardMode::ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) {
    Sequence sequence = ShowFrame(GraphicsOf(mainValueText), titleText);
    // Append puts the content after the whole frame. ShowModeContent can also be asked for on its
    // own, through the effects component, for a card whose frame is already there.
    sequence.Append(ShowModeContent(rewardsAudio));
    return sequence;
}

Sequence PvpEndMatchCardEffects::UIStandardMode::ShowModeContent(const PvpAudioMatchRewardsController* rewardsAudio) {
    return ShowContent(GraphicsOf(mainValueText), rewardsAudio);
}

Sequence PvpEndMatchCardEffects::UIStandardMode::HideModeContent() {
    return HideContent(GraphicsOf(mainValueText));
}

// The title is not among them, since ShowFrame takes it with the frame and HideContent must leave
// it.
std::vector<Ref<Widget>> PvpEndMatchCardEffects::UIStandardSubtitledMode::Content() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, mainValueText);
    Push(graphics, mainValueSubtitleText);
    Push(graphics, infoIconText);
    Push(graphics, infoIconImage);
    return graphics;
}

Sequence PvpEndMatchCardEffects::UIStandardSubtitledMode::ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) {
    Sequence sequence = ShowFrame(Content(), titleText);
    sequence.Append(ShowModeContent(rewardsAudio));
    return sequence;
}

Sequence PvpEndMatchCardEffects::UIStandardSubtitledMode::ShowModeContent(
    const PvpAudioMatchRewardsController* rewardsAudio) {
    return ShowContent(Content(), rewardsAudio);
}

Sequence PvpEndMatchCardEffects::UIStandardSubtitledMode::HideModeContent() {
    return HideContent(Content());
}

// Each list is tested on its own, so a line may have a title without a value or the reverse, and
// an index past both gives an empty list.
std::vector<Ref<Widget>> PvpEndMatchCardEffects::UIDetailedValuesMode::Line(std::size_t line) const {
    std::vector<Ref<Widget>> graphics;
    if (line < DetailedTitleTexts.size()) Push(graphics, DetailedTitleTexts[line]);
    if (line < DetailedValueTexts.size()) Push(graphics, DetailedValueTexts[line]);
    return graphics;
}

// The number of titles decides the number of lines, here as in showing and hiding. With three
// titles and two values, the third line is a title alone.
std::vector<Ref<Widget>> PvpEndMatchCardEffects::UIDetailedValuesMode::Lines() const {
    std::vector<Ref<Widget>> graphics;
    for (std::size_t line = 0; line < DetailedTitleTexts.size(); ++line) {
        for (const Ref<Widget>& graphic : Line(line)) graphics.push_back(graphic);
    }
    return graphics;
}

Sequence PvpEndMatchCardEffects::UIDetailedValuesMode::ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) {
    Sequence sequence = ShowFrame(Lines(), titleText);
    sequence.Append(ShowModeContent(rewardsAudio));
    return sequence;
}

// The lines appear one after another, each starting as the one before it ends, because d is both
// the length of a line's fade and the step between starts. With d = 0.4, three lines start at 0,
// 0.4 and 0.8 seconds, and the last is done at 1.2.
Sequence PvpEndMatchCardEffects::UIDetailedValuesMode::ShowModeContent(
    const PvpAudioMatchRewardsController* rewardsAudio) {
    const float d = FadeDetailedDuration;
    Sequence sequence(effects);
    // Needed when the content is shown without ShowCard: a later line is not touched by its own
    // fade until its turn comes, and would be seen at full strength before that.
    sequence.Insert(0, Helper().SetAlpha(0, Lines()));
    for (std::size_t line = 0; line < DetailedTitleTexts.size(); ++line) {
        const float at = static_cast<float>(line) * d;
        sequence.Insert(at, Helper().FadeIn(d, Line(line)));
        sequence.Insert(at, Helper().MoveY(MoveDeltaY(), d, TransformsOf(Line(line))));
    }
    if (rewardsAudio) {
        // All the sounds are requested at once, each with its own delay: 0, d and 2d, the times at
        // which the first three lines start.
        sequence.OnStart([rewardsAudio, d] {
            // Three, whatever the number of lines.
            for (int sound = 0; sound < 3; ++sound) rewardsAudio->PlayDetailedInfoSound(static_cast<float>(sound) * d);
        });
    }
    return sequence;
}

Sequence PvpEndMatchCardEffects::UIDetailedValuesMode::HideModeContent() {
    Sequence sequence(effects);
    // The lines fade out together, unlike their staggered entry.
    for (std::size_t line = 0; line < DetailedTitleTexts.size(); ++line)
        sequence.Insert(0, Helper().FadeOut(FadeOutDuration(), Line(line)));
    return sequence;
}

// Icon and background are part of the list here, unlike in the other modes, because this mode
// builds its ShowCard without ShowFrame, and nothing else would bring them to full strength.
std::vector<Ref<Widget>> PvpEndMatchCardEffects::UIDoubleValueMode::Graphics() const {
    std::vector<Ref<Widget>> graphics;
    Push(graphics, CardIcon());
    Push(graphics, CardBackground());
    Push(graphics, multiplierText);
    Push(graphics, valueSlashedText);
    Push(graphics, valueDoubleText);
    Push(graphics, confirmationButtonText);
    Push(graphics, confirmationButtonImage);
    return graphics;
}

// Its texts show at full strength at once as the card slides in.
Sequence PvpEndMatchCardEffects::UIDoubleValueMode::ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) {
    Sequence sequence(effects);
    // A fade of zero length takes the graphics to their recorded strength at once, which also
    // restores any that an earlier sequence left faded out.
    sequence.Insert(0, Helper().FadeIn(0, Graphics()));
    sequence.Insert(0, Helper().MoveX(MoveDeltaX(), MoveDuration(), {CardTransform()}));
    sequence.Append(ShowModeContent(rewardsAudio));
    return sequence;
}

// The audio argument has no name because this mode plays no content sound.
Sequence PvpEndMatchCardEffects::UIDoubleValueMode::ShowModeContent(const PvpAudioMatchRewardsController*) {
    Sequence sequence(effects);
    sequence.Insert(0, Helper().FadeIn(0, Graphics()));
    return sequence;
}

// Gives an empty sequence, so the caller can chain it like that of another mode while nothing
// fades.
Sequence PvpEndMatchCardEffects::UIDoubleValueMode::HideModeContent() {
    return Sequence(effects);
}

}  // namespace karvex::pvp
