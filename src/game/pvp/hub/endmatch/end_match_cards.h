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

class PvpAudioAssetTable;
class PvpAudioAssetTableLoader;
class PvpAudioSystem;

/// The sounds of the end of a match.
class PvpAudioMatchRewardsController {
public:
    /// Plays on a source of its own, under `parent`.
    PvpAudioMatchRewardsController(Transform& parent, const std::string& containerName);
    ~PvpAudioMatchRewardsController();

    void PlayPlayerInfoScoreboardEnter(float delay) const;
    void PlayFirstCardSound() const;
    void PlayCardSound(float delay = 0) const;
    void PlayLastCardSound() const;
    void PlayInfoSound() const;
    void PlayDetailedInfoSound(float delay = 0) const;
    void PlayViewRewardsButtonClick() const;
    void PlayExitButtonClick() const;

private:
    std::unique_ptr<PvpAudioAssetTableLoader> _loader;
    std::unique_ptr<PvpAudioSystem> _audioSystem;
    const PvpAudioAssetTable* _audioAssetTable;
};

/// Fades and slides of the end-of-match views. Each graphic's colour is recorded the first time it is met: fades scale
/// that alpha, so that repeated ones do not drift.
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
/// each of its four displays.
class PvpEndMatchCard : public ui::ComponentView {
public:
    KARVEX_ENUM(Mode, Standard = 0, StandardSubtitled = 1, DetailedValues = 2, DoubleValueMode = 3);

    struct StandardData {
        std::string Title;
        std::string Value;
    };
    struct StandardSubtitledData {
        std::string Title;
        std::string Value;
        std::string Subtitle;
    };
    struct DetailedValuesData {
        std::string Title;
        std::string Line1Title;
        std::string Line1Value;
        std::string Line2Title;
        std::string Line2Value;
        std::string Line3Title;
        std::string Line3Value;
    };
    struct DoubleValueData {
        std::string HeaderMessage;
        std::string Multiplier;
        std::string SlashedValue;
        std::string MainValue;
        std::string ConfirmationButtonText;
    };

    Signal<> CardPressed;
    Signal<> DoubleValueConfirmationButtonPressed;

    void Describe(Fields& fields) override;
    Mode CurrentMode() const { return _mode; }
    void SetStandardMode(const std::function<void(StandardData&)>& action = {});
    void SetStandardSubtitledMode(const std::function<void(StandardSubtitledData&)>& action = {});
    void SetDetailedValuesMode(const std::function<void(DetailedValuesData&)>& action = {});
    void SetDoubleValueMode(const std::function<void(DoubleValueData&)>& action = {});
    /// Switches only; the data stays.
    void SetMode(Mode mode);
    void SetIcon(const Sprite& iconSprite, float positionX, float positionY, float width, float height);

    const StandardData& Standard() const { return _standard; }
    const StandardSubtitledData& StandardSubtitled() const { return _standardSubtitled; }
    const DetailedValuesData& DetailedValues() const { return _detailed; }
    const DoubleValueData& DoubleValue() const { return _double; }

    // The elements of each display, for the card's effects.
    Ref<Image> IconImage() const { return _iconImage; }
    Ref<Image> Background() const { return _background; }
    std::vector<Ref<Widget>> StandardTitle() const;
    std::vector<Ref<Widget>> StandardValue() const;
    std::vector<Ref<Widget>> SubtitledTitle() const;
    std::vector<Ref<Widget>> SubtitledContent() const;
    std::vector<Ref<Widget>> DetailedTitle() const;
    /// Each line's title and value.
    std::vector<std::vector<Ref<Widget>>> DetailedLines() const;
    std::vector<Ref<Widget>> DoubleValueGraphics() const;

private:
    void OnCardButton() { CardPressed(); }
    void OnConfirmation() { DoubleValueConfirmationButtonPressed(); }
    void ShowOnly(Mode mode);
    void Apply(const StandardData& data);
    void Apply(const StandardSubtitledData& data);
    void Apply(const DetailedValuesData& data);
    void Apply(const DoubleValueData& data);

    Ref<Button> _cardButton;
    Ref<Button> _doubleValueConfirmationButton;
    Ref<Image> _iconImage;
    Ref<Image> _background;
    // Standard.
    Ref<SceneObject> _standardContainer;
    Ref<Label> _standardTitleText;
    Ref<Label> _standardMainValueText;
    // Standard with a subtitle.
    Ref<SceneObject> _subtitledContainer;
    Ref<Label> _subtitledTitleText;
    Ref<Label> _subtitledMainValueText;
    Ref<Label> _subtitledSubtitleText;
    Ref<Label> _infoIconText;
    Ref<Image> _infoIconImage;
    // Detailed values.
    Ref<SceneObject> _detailedContainer;
    Ref<Label> _detailedTitleText;
    std::vector<Ref<Label>> _detailedLineTitles;
    std::vector<Ref<Label>> _detailedLineValues;
    // Doubled value.
    Ref<SceneObject> _doubleContainer;
    Ref<Label> _headerText;
    Ref<Label> _multiplierText;
    Ref<Label> _valueSlashedText;
    Ref<Label> _valueDoubleText;
    Ref<Label> _confirmationButtonText;
    Ref<Image> _confirmationButtonImage;

    Mode _mode = Mode::Standard;
    StandardData _standard;
    StandardSubtitledData _standardSubtitled;
    DetailedValuesData _detailed;
    DoubleValueData _double;
};

/// The reveal of one card in each of its displays.
class PvpEndMatchCardEffects : public Component {
public:
    struct EffectAttributes {
        float FadeInDuration = 0.5F;
        float FadeOutDuration = 0.2F;
        float MoveDuration = 0.5F;
        float MoveDeltaX = -10;
        float MoveDeltaY = 10;
    };

    void Describe(Fields& fields) override;
    void SetHidden();
    void SetShown();
    Sequence ShowCard(PvpEndMatchCard::Mode mode, const PvpAudioMatchRewardsController* rewardsAudio);
    Sequence ShowModeContent(PvpEndMatchCard::Mode mode, const PvpAudioMatchRewardsController* rewardsAudio);
    Sequence HideModeContent(PvpEndMatchCard::Mode mode);
    const EffectAttributes& Attributes() const { return _attributes; }
    PvpEndMatchCard& Card() const { return *_card; }
    Transform& CardTransform() const;
    /// Seconds between the lines of a breakdown.
    float FadeDetailedDuration() const { return _fadeDetailedDuration; }

private:
    PvpEndMatchEffectsHelper& Helper();
    std::vector<Ref<Widget>> CardFrame() const;

    Ref<PvpEndMatchCard> _card;
    EffectAttributes _attributes;
    float _fadeDetailedDuration = 0.3F;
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
