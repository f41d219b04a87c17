#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/date_time.h"
#include "base/fields.h"
#include "engine/scene/component.h"
#include "engine/widgets/widget.h"
#include "framework/core/logging/logger.h"
#include "game/liveops/popup_objects.h"

namespace karvex {
class Label;
class Texture;
class Image;
class RectTransform;
}  // namespace karvex

namespace karvex::liveops {

/// What a tapped button of a native popup reports.
struct PopupClick {
    std::string Action;
    std::string ClickEventName;
};

/// A font that a popup's style sheet may name, and the game's font of that name.
struct NamedFont {
    std::string name;
    /// The font asset, by its name: the engine's fonts are assets that are loaded by name.
    std::string asset;

    void Describe(Fields& fields) {
        fields("name", name);
        fields("asset", asset);
    }
};

/// The countdown of a popup's timer element: days, hours, minutes and seconds left, once a second. It keeps no running
/// flag or logger: the countdown writes neither and nothing reads them.
class Timer : public Component {
public:
    void Describe(Fields& fields) override;
    Timer& Initialize(DateTime deadline);
    void SetTimeText(const Ref<Label>& label) { _timeText = label; }
    float TimeLeft() const { return _timer; }
    /// "1d 2h 3m 4s", leaving out a zero day, hour or minute.
    static std::string Format(float seconds);

private:
    void OnStart() override;
    Routine DisplayTime(float timeToDisplay);
    void FormatTimer();

    DateTime _timerDeadline;
    float _timeRemaining = 0;
    /// Not written by the countdown.
    bool _timerIsRunning = false;
    Ref<Label> _timeText;
    // No logger is kept: the engine logs through free functions, with no logger object to hold.
    float _timer = 0;
};

/// Calls its action when the back key goes down while its object is active.
class BackButton : public Component {
public:
    void Initialize(std::function<void()> action) { _action = std::move(action); }

private:
    void OnUpdate() override;

    std::function<void()> _action;
};

/// Plays the frames of a GIF on its image.
class GifAnimation : public Component {
public:
    void Play(std::vector<Ref<Texture>> frames, std::vector<float> delays);

private:
    Routine Animate();

    std::vector<Ref<Texture>> _frames;
    std::vector<float> _delays;
};

/// In debug mode, on each object built: the configuration it was built from, to look at in the scene viewer.
class ObjectConfigViewer : public Component {
public:
    void Describe(Fields& fields) override;
    void SetConfig(const ObjectConfig& config);

    std::string tagName;
    /// The type of each component, in order.
    std::vector<std::string> components;
    std::string positionX;
    std::string positionY;
    std::string sizeWidth;
    std::string sizeHeight;
    std::string verticalAlign;
    std::string horizontalAlign;
};

/// Draws nothing, and takes the touches over its object's rectangle: a button's target where it has no picture.
class Touchable final : public Widget {};

/// What builds a converted popup's objects as widgets.
class IPopupRenderer {
public:
    using Textures = std::map<std::string, Ref<Texture>>;

    virtual ~IPopupRenderer() = default;
    /// The canvas, kept across scenes. What fails reaches the caller. `cachedTextures` gains the textures made. The
    /// canvas's own size is the viewport the sizes are measured in, whatever `viewportWidth` and `viewportHeight` say.
    /// `debugMode` gives every object an `ObjectConfigViewer`.
    virtual SceneObject& RenderPopup(const PopupConfig& popupConfig, Textures& cachedTextures,
                                     std::function<void(const PopupClick&)> onClick, int viewportWidth,
                                     int viewportHeight, bool debugMode) = 0;
};

/// Builds a popup's objects as widgets of their own canvas.
class NativePopupRenderer final : public IPopupRenderer {
public:
    using Fonts = std::map<std::string, std::string>;

    /// The size of the texture a video is played into, whatever the clip's own.
    static constexpr int VideoWidth = 1500;
    static constexpr int VideoHeight = 800;

    /// It logs through `logger`, and without one not at all.
    NativePopupRenderer(Fonts builtinFonts, int sortingOrder, std::shared_ptr<core::ILogger> logger = nullptr);

    SceneObject& RenderPopup(const PopupConfig& popupConfig, Textures& cachedTextures,
                             std::function<void(const PopupClick&)> onClick, int viewportWidth, int viewportHeight,
                             bool debugMode) override;
    /// Measured in the screen's size.
    SceneObject& RenderPopup(const PopupConfig& popupConfig, Textures& cachedTextures,
                             std::function<void(const PopupClick&)> onClick, bool debugMode = false);

    /// The offer's number in a button's name that holds the word "trigger-offer-N", as "2" in "buy trigger-offer-2";
    /// none in any other name.
    static std::optional<std::string> OfferNumber(const std::string& buttonName);

private:
    void Build(const ObjectConfig& config, RectTransform& parent, Vector2 parentSize);
    void AddImage(SceneObject& object, RectTransform& rect, const ImageConfig& config);
    Label& AddLabel(SceneObject& object, const LabelConfig& config);
    void AddVideo(SceneObject& object, const VideoConfig& config);
    void AddButton(SceneObject& object, const ButtonConfig& config, bool hasImage);

    Fonts _fonts;
    int _sortingOrder;
    std::shared_ptr<core::ILogger> _logger;
    Vector2 _viewport;
    Textures* _textures = nullptr;
    std::function<void(const PopupClick&)> _onClick;
    bool _debugMode = false;
};

}  // namespace karvex::liveops
