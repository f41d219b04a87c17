#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/signal.h"
#include "engine/math/color.h"
#include "engine/math/vector.h"
#include "engine/tween/tween.h"
#include "engine/widgets/sprite.h"
#include "framework/ui/views/component_view.h"

namespace karvex {
class Button;
class Image;
class Label;
class Transform;
class Widget;
}  // namespace karvex

namespace karvex::pvp {

class PvpAudioMatchRewardsController;

/// Fades and slides of the end-of-match views. Each graphic's colour is recorded the first time it is met: fades scale
/// that alpha, so that repeated ones do not drift. The views go with the level's scene, so a graphic may be gone when
/// a sequence is built or runs: it is passed over.
class PvpEndMatchEffectsHelper : public Tracked {
public:
    Sequence Fade(float startOpacity, float endOpacity, float duration, const std::vector<Ref<Widget>>& graphics);
    Sequence FadeIn(float duration, const std::vector<Ref<Widget>>& graphics) { return Fade(0, 1, duration, graphics); }
    Sequence FadeOut(float duration, const std::vector<Ref<Widget>>& graphics) {
        return Fade(1, 0, duration, graphics);
    }
    Sequence SetAlpha(float alpha, const std::vector<Ref<Widget>>& graphics);
    void AddGraphics(const std::vector<Ref<Widget>>& graphics);
    void AddGraphic(const Ref<Widget>& graphic);
    /// Each transform jumps to its place plus the delta and slides back over the time.
    Sequence Move(float deltaX, float deltaY, float duration, const std::vector<Ref<Transform>>& transforms);
    Sequence MoveX(float deltaX, float duration, const std::vector<Ref<Transform>>& transforms) {
        return Move(deltaX, 0, duration, transforms);
    }
    Sequence MoveY(float deltaY, float duration, const std::vector<Ref<Transform>>& transforms) {
        return Move(0, deltaY, duration, transforms);
    }
    /// From where it stands when the tween starts.
    Tween SlideTo(Transform& transform, Vector3 placement, float duration);

private:
    float RecordedAlpha(const Ref<Widget>& graphic);

    std::map<const Widget*, Color> _graphicColorMap;
};

/// One card of the reward page: ranking, trophies, match score, PvP coins or the doubled coins. It keeps the data of
/// each of its four displays, so that a switch between them keeps their texts.
class PvpEndMatchCard : public ui::ComponentView {
public:
    KARVEX_ENUM(Mode, Standard = 0, StandardSubtitled = 1, DetailedValues = 2, DoubleValueMode = 3);

    /// What each display shares: the record of its texts, kept whole, and the edit of a copy of it. `Self` writes a
    /// record's fields into its texts (`WriteTexts`).
    template <class Self, class Record>
    class DisplayData {
    public:
        using Data = Record;
        using ActionSetData = std::function<void(Data&)>;

        Data CurrentData() const { return _data; }
        /// Applies the record, as `SetData` does.
        void SetCurrentData(const Data& data) { SetData(data); }
        /// Writes every field into its text, then keeps the record.
        void SetData(const Data& data) {
            static_cast<Self&>(*this).WriteTexts(data);
            _data = data;
        }
        /// Edits a copy of the data and applies it; nothing without an action.
        void SetData(const ActionSetData& action) {
            if (!action) return;
            Data data = _data;
            action(data);
            SetData(data);
        }

    protected:
        Data _data;
    };

    struct StandardData {
        std::string Title;
        std::string Value;

        void Describe(Fields& fields);
    };

    struct StandardSubtitledData {
        std::string Title;
        std::string Value;
        std::string Subtitle;

        void Describe(Fields& fields);
    };

    struct DetailedValuesData {
        std::string Title;
        std::string Line1Title;
        std::string Line1Value;
        std::string Line2Title;
        std::string Line2Value;
        std::string Line3Title;
        std::string Line3Value;

        void Describe(Fields& fields);
    };

    struct DoubleValueData {
        std::string HeaderMessage;
        std::string Multiplier;
        std::string SlashedValue;
        std::string MainValue;
        std::string ConfirmationButtonText;

        void Describe(Fields& fields);
    };

    /// One number under the title.
    class UIStandardMode : public DisplayData<UIStandardMode, StandardData> {
    public:
        void Describe(Fields& fields);
        void WriteTexts(const Data& data);
        void SetActive(bool active);

        Ref<Label> titleText;
        Ref<Label> mainValueText;
        Ref<SceneObject> container;
    };

    /// A total with its subtitle.
    class UIStandardSubtitledMode : public DisplayData<UIStandardSubtitledMode, StandardSubtitledData> {
    public:
        void Describe(Fields& fields);
        void WriteTexts(const Data& data);
        void SetActive(bool active);

        Ref<Label> titleText;
        Ref<Label> mainValueText;
        Ref<Label> mainValueSubtitleText;
        Ref<Label> infoIconText;
        Ref<Image> infoIconImage;
        Ref<SceneObject> container;
    };

    /// A breakdown of up to three lines.
    class UIDetailedValuesMode : public DisplayData<UIDetailedValuesMode, DetailedValuesData> {
    public:
        void Describe(Fields& fields);
        void WriteTexts(const Data& data);
        void SetActive(bool active);

        Ref<Label> titleText;
        Ref<Label> line1TitleText;
        Ref<Label> line1ValueText;
        Ref<Label> line2TitleText;
        Ref<Label> line2ValueText;
        Ref<Label> line3TitleText;
        Ref<Label> line3ValueText;
        Ref<SceneObject> container;
    };

    /// The offer to multiply the value: the value struck through, the multiplied one and a button.
    class UIDoubleValueMode : public DisplayData<UIDoubleValueMode, DoubleValueData> {
    public:
        void Describe(Fields& fields);
        void WriteTexts(const Data& data);
        /// The header follows only its parent.
        void SetActive(bool active);

        Ref<Label> headerText;
        Ref<Label> multiplierText;
        Ref<Label> valueSlashedText;
        Ref<Label> valueDoubleText;
        Ref<Label> confirmationButtonText;
        Ref<Button> confirmationButton;
        Ref<SceneObject> container;
    };

    Signal<> CardPressed;
    Signal<> DoubleValueConfirmationButtonPressed;

    void Describe(Fields& fields) override;
    Mode CurrentMode() const { return _mode; }
    // Each switches to its display and, given an action, edits that display's data.
    void SetStandardMode(const UIStandardMode::ActionSetData& action = {});
    void SetStandardSubtitledMode(const UIStandardSubtitledMode::ActionSetData& action = {});
    void SetDetailedValuesMode(const UIDetailedValuesMode::ActionSetData& action = {});
    void SetDoubleValueMode(const UIDoubleValueMode::ActionSetData& action = {});
    /// Switches only; the data stays.
    void SetMode(Mode mode);
    void SetIcon(const Sprite& iconSprite, float positionX, float positionY, float width, float height);

    const UIStandardMode& Standard() const { return _uiStandardMode; }
    const UIStandardSubtitledMode& StandardSubtitled() const { return _uiStandardSubtitledMode; }
    const UIDetailedValuesMode& DetailedValues() const { return _uiDetailedValuesMode; }
    UIDetailedValuesMode& DetailedValues() { return _uiDetailedValuesMode; }

    // Sample texts for designers to look at a card with; the game fills its cards itself.
    void SetToRanking();
    void SetToMatchScore();
    void SetToPvpCoinsDetailed();
    void SetToPvpCoinsTotal();
    void SetToPvpCoinsDouble();

private:
    void OnCreate() override;
    void OnDestroy() override;
    /// Switches the other three displays off, in the order standard, subtitled, detailed, doubled, and `shown` on,
    /// then applies the action to its data.
    template <class Display>
    void SwitchTo(Mode mode, Display& shown, const typename Display::ActionSetData& action);
    void OnCardButton() { CardPressed(); }
    void OnConfirmation() { DoubleValueConfirmationButtonPressed(); }

    Ref<Button> _cardButton;
    Ref<Button> _doubleValueConfirmationButton;
    Ref<Image> _iconImage;
    UIStandardMode _uiStandardMode;
    UIStandardSubtitledMode _uiStandardSubtitledMode;
    UIDetailedValuesMode _uiDetailedValuesMode;
    UIDoubleValueMode _uiDoubleValueMode;
    Mode _mode = Mode::Standard;
};

/// Puts one of the card's sample texts on it when it is made, for a designer's gallery of the cards.
class PvpEndMatchCardPreview : public Component {
public:
    void Describe(Fields& fields) override;

private:
    void OnCreate() override;

    Ref<PvpEndMatchCard> _card;
    /// The card's filler, by name: "SetToRanking", "SetToPvpCoinsDouble"...
    std::string _sample;
};

/// The reveal of one card in each of its displays.
class PvpEndMatchCardEffects : public Component {
public:
    struct EffectAttributes {
        float FadeInDuration = 0.5F;
        float FadeOutDuration = 0.2F;
        float MoveDuration = 0.5F;
        /// Local units.
        float MoveDeltaX = -10;
        float MoveDeltaY = 10;
        Ref<Image> cardIcon;
        Ref<Image> cardBackground;
        Ref<Transform> cardTransform;

        void Describe(Fields& fields);
        const Ref<Image>& CardIcon() const { return cardIcon; }
        const Ref<Image>& CardBackground() const { return cardBackground; }
        const Ref<Transform>& CardTransform() const { return cardTransform; }
    };

    /// The reveal of one display: the card coming in, its content coming in, and its content going.
    class BaseUIMode {
    public:
        virtual ~BaseUIMode() = default;

        /// Each is built, not started. Without audio, no sound plays.
        virtual Sequence ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) = 0;
        virtual Sequence ShowModeContent(const PvpAudioMatchRewardsController* rewardsAudio) = 0;
        virtual Sequence HideModeContent() = 0;

        PvpEndMatchCardEffects* effects = nullptr;

    protected:
        float FadeInDuration() const { return effects->Attributes().FadeInDuration; }
        float FadeOutDuration() const { return effects->Attributes().FadeOutDuration; }
        float MoveDuration() const { return effects->Attributes().MoveDuration; }
        float MoveDeltaX() const { return effects->Attributes().MoveDeltaX; }
        float MoveDeltaY() const { return effects->Attributes().MoveDeltaY; }
        const Ref<Image>& CardIcon() const { return effects->Attributes().CardIcon(); }
        const Ref<Image>& CardBackground() const { return effects->Attributes().CardBackground(); }
        const Ref<Transform>& CardTransform() const { return effects->Attributes().CardTransform(); }
        PvpEndMatchEffectsHelper& Helper() const { return effects->Helper(); }
        /// The general info sound when the sequence starts.
        static void AddDefaultContentSound(Sequence& sequence, const PvpAudioMatchRewardsController* rewardsAudio);
        /// Hides `content` at once while the icon, the background and `title` fade in and the card slides in.
        Sequence ShowFrame(const std::vector<Ref<Widget>>& content, const Ref<Label>& title);
        /// `content` fades in and settles from above, with the info sound.
        Sequence ShowContent(const std::vector<Ref<Widget>>& content,
                             const PvpAudioMatchRewardsController* rewardsAudio);
        Sequence HideContent(const std::vector<Ref<Widget>>& content);
    };

    class UIStandardMode : public BaseUIMode {
    public:
        void Describe(Fields& fields);
        Sequence ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) override;
        Sequence ShowModeContent(const PvpAudioMatchRewardsController* rewardsAudio) override;
        Sequence HideModeContent() override;

        Ref<Label> titleText;
        Ref<Label> mainValueText;
    };

    class UIStandardSubtitledMode : public BaseUIMode {
    public:
        void Describe(Fields& fields);
        Sequence ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) override;
        Sequence ShowModeContent(const PvpAudioMatchRewardsController* rewardsAudio) override;
        Sequence HideModeContent() override;

        Ref<Label> titleText;
        Ref<Label> mainValueText;
        Ref<Label> mainValueSubtitleText;
        Ref<Label> infoIconText;
        Ref<Image> infoIconImage;

    private:
        std::vector<Ref<Widget>> Content() const;
    };

    class UIDetailedValuesMode : public BaseUIMode {
    public:
        void Describe(Fields& fields);
        Sequence ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) override;
        /// The lines one after the other, `FadeDetailedDuration` apart.
        Sequence ShowModeContent(const PvpAudioMatchRewardsController* rewardsAudio) override;
        Sequence HideModeContent() override;

        Ref<Label> titleText;
        /// One title and one value for each line.
        std::vector<Ref<Label>> DetailedTitleTexts;
        std::vector<Ref<Label>> DetailedValueTexts;
        /// Seconds.
        float FadeDetailedDuration = 0.3F;

    private:
        std::vector<Ref<Widget>> Line(std::size_t line) const;
        std::vector<Ref<Widget>> Lines() const;
    };

    class UIDoubleValueMode : public BaseUIMode {
    public:
        void Describe(Fields& fields);
        Sequence ShowCard(const PvpAudioMatchRewardsController* rewardsAudio) override;
        Sequence ShowModeContent(const PvpAudioMatchRewardsController* rewardsAudio) override;
        Sequence HideModeContent() override;

        Ref<Label> multiplierText;
        Ref<Label> valueSlashedText;
        Ref<Label> valueDoubleText;
        Ref<Label> confirmationButtonText;
        Ref<Image> confirmationButtonImage;

    private:
        std::vector<Ref<Widget>> Graphics() const;
    };

    PvpEndMatchCardEffects();

    void Describe(Fields& fields) override;
    void SetHidden();
    void SetShown();
    /// The standard display's for a value outside the four.
    BaseUIMode& GetUIMode(PvpEndMatchCard::Mode mode);
    Sequence ShowCard(PvpEndMatchCard::Mode mode, const PvpAudioMatchRewardsController* rewardsAudio);
    Sequence ShowModeContent(PvpEndMatchCard::Mode mode, const PvpAudioMatchRewardsController* rewardsAudio);
    Sequence HideModeContent(PvpEndMatchCard::Mode mode);
    const EffectAttributes& Attributes() const { return _attributes; }
    PvpEndMatchCard& Card() const { return *_card; }
    Transform& CardTransform() const { return *_attributes.cardTransform; }
    PvpEndMatchEffectsHelper& Helper();

private:
    Ref<PvpEndMatchCard> _card;
    EffectAttributes _attributes;
    UIStandardMode _uiStandardMode;
    UIStandardSubtitledMode _uiStandardSubtitledMode;
    UIDetailedValuesMode _uiDetailedValuesMode;
    UIDoubleValueMode _uiDoubleValueMode;
    /// Made with the first sequence: it records the full colours of this card's own graphics.
    std::optional<PvpEndMatchEffectsHelper> _helper;
};

/// Where a transform stands: a widget by its layout's placement, anything else by its local position.
Vector3 PlacementOf(Transform& transform);
void SetPlacementOf(Transform& transform, const Vector3& placement);

/// "+12,345 " or "-25 ": the sign, the grouped number and one space.
std::string SignedNumber(int number);
/// "12,345".
std::string PlainNumber(int number);

}  // namespace karvex::pvp
