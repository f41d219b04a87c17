/*
 * Turns a converted popup's tree of objects into widgets on a canvas of its own, and defines the
 * small components that keep working afterwards, such as the countdown and the GIF player.
 * RenderPopup stores the texture map, the click callback, the viewport and the debug flag in
 * members, then Build walks the tree: it sizes and places an object, adds its components, and only
 * then descends to its children. The Add methods read those members, so they have to be set before
 * the first Build. Textures go into the caller's map, which has to stay alive while the tree is
 * built.
 */
#include "game/liveops/native_popup_renderer.h"

#include <fmt/core.h>

#include <cmath>

#include "base/numbers.h"
#include "engine/content/resources.h"
#include "engine/device/screen.h"
#include "engine/input/input.h"
#include "engine/math/quaternion.h"
#include "engine/render/texture.h"
#include "engine/routines/waits.h"
#include "engine/scene/scene_object.h"
#include "engine/video/video_player.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/controls/button.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/rect_transform.h"
#include "framework/core/time/trusted_clock.h"
#include "framework/ui/screens/back_key.h"

namespace karvex::liveops {

// The timer.

KARVEX_COMPONENT(Timer);

void Timer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("timerIsRunning", _timerIsRunning);
    fields("timeText", _timeText);
}

// Has to run before OnStart, which reads the deadline once; a later call does not change a
// countdown already under way.
Timer& Timer::Initialize(DateTime deadline) {
    _timerDeadline = deadline;
    return *this;
}

void Timer::OnStart() {
    // The device's clock is read only here; from then on the countdown goes by its own one-second
    // waits. A deadline already past gives a negative number, which DisplayTime turns into zero.
    _timeRemaining = static_cast<float>((_timerDeadline - core::DeviceUtcNow()).TotalSeconds());
    StartRoutine(DisplayTime(_timeRemaining));
}

// Takes the second off before it writes, so 90 seconds left show first as "1m 29s". The body runs
// at least once, so an expired timer still writes "0s" and then ends.
Routine Timer::DisplayTime(float timeToDisplay) {
    _timer = timeToDisplay;
    do {
        _timer = _timer - 1 > 0 ? _timer - 1 : 0;
        FormatTimer();
        co_await Seconds(1);
    } while (_timer > 0);
}

// For 93784 seconds: 1 day, 26 % 24 = 2 hours, 1563 % 60 = 3 minutes and 4 seconds, hence "1d 2h
// 3m 4s".
std::string Timer::Format(float seconds) {
    const auto whole = static_cast<std::int64_t>(seconds);
    const std::int64_t days = whole / 86400 % 365;
    const std::int64_t hours = whole / 3600 % 24;
    const std::int64_t minutes = whole / 60 % 60;
    const auto rest = static_cast<std::int64_t>(std::fmod(seconds, 60.0f));
    std::string text;
    const auto append = [&text](std::int64_t value, char unit) {
        if (!text.empty()) text += " ";
        text += fmt::format("{}{}", value, unit);
    };
    if (days >= 1) append(days, 'd');
    if (hours >= 1) append(hours, 'h');
    if (minutes >= 1) append(minutes, 'm');
    // The seconds are added even when zero, so the text is never empty: 3600 gives "1h 0s".
    append(rest, 's');
    return text;
}

// The renderer hands the label over right after it adds the timer; a timer started without one still counts down,
// with nothing to write to.
void Timer::FormatTimer() {
    if (_timeText) _timeText->SetText(Format(_timer));
}

// The back key and the GIFs.

KARVEX_COMPONENT(BackButton);

void BackButton::OnUpdate() {
    // Without an action the key is left unclaimed. With one, the claim comes before the call, so
    // it is already made whatever the action does.
    if (!_action || !Input::KeyDown(Key::Escape)) return;
    ui::BackKey::Claim();
    _action();
}

KARVEX_COMPONENT(GifAnimation);
KARVEX_COMPONENT(ObjectConfigViewer);
KARVEX_COMPONENT(Touchable);

void ObjectConfigViewer::Describe(Fields& fields) {
    Component::Describe(fields);
    fields("tagName", tagName);
    fields("components", components);
    fields("positionX", positionX);
    fields("positionY", positionY);
    fields("sizeWidth", sizeWidth);
    fields("sizeHeight", sizeHeight);
    fields("verticalAlign", verticalAlign);
    fields("horizontalAlign", horizontalAlign);
}

// Values the configuration lacks become empty strings. The component list is cleared first, so a
// second call replaces it and does not append.
void ObjectConfigViewer::SetConfig(const ObjectConfig& config) {
    tagName = config.TagName.value_or("");
    components.clear();
    for (const auto& component : config.Components) components.push_back(component->Type);
    positionX = config.Position.X.value_or("");
    positionY = config.Position.Y.value_or("");
    sizeWidth = config.Size.Width.value_or("");
    sizeHeight = config.Size.Height.value_or("");
    verticalAlign = config.VerticalAlign;
    horizontalAlign = config.HorizontalAlign;
}

void GifAnimation::Play(std::vector<Ref<Texture>> frames, std::vector<float> delays) {
    _frames = std::move(frames);
    _delays = std::move(delays);
    // A single frame needs no routine: the renderer has already put the first frame on the image.
    if (_frames.size() > 1) StartRoutine(Animate());
}

// Runs without end, wrapping from the last frame to the first. It expects an Image on the same
// object and one delay for each frame, since both lists share the index.
Routine GifAnimation::Animate() {
    for (std::size_t frame = 0;; frame = (frame + 1) % _frames.size()) {
        GetComponent<Image>()->SetTexture(_frames[frame]);
        // A delay of zero, or a very short one, is raised to 0.02 seconds, so at most about 50
        // frames are shown a second.
        co_await Seconds(std::max(_delays[frame], 0.02f));
    }
}

// The renderer.

namespace {

Alignment AlignmentOf(std::string_view vertical, std::string_view horizontal, const core::ILogger& logger) {
    // -1 marks a word that is not known, as the valid values lie between 0 and 1. Vertically, 1 is
    // the top.
    const float x = horizontal == "left" ? 0 : horizontal == "center" ? 0.5f : horizontal == "right" ? 1 : -1;
    const float y = vertical == "top" ? 1 : vertical == "middle" ? 0.5f : vertical == "bottom" ? 0 : -1;
    // One unknown word discards both: "top" with "justify" logs a warning and gives the top left
    // corner, and so does "bottom" with "justify".
    if (x < 0 || y < 0) {
        logger.LogWarning("[PopupTool] unknown text alignment {0} {1}", std::string(vertical), std::string(horizontal));
        return {0, 1};
    }
    return {x, y};
}

// An absent text and one that is no number both count as 0.
float NumberOr0(const std::optional<std::string>& text) {
    const std::optional<float> number = text ? TryParseFloat(*text) : std::nullopt;
    return number.value_or(0);
}

// A fixed length is cut to whole pixels, 120.7 to 120; any other type is a share of the parent,
// 0.5 of 400 being 200. Zero or less gives 0, which Build takes as "no limit" when it asks for a
// maximum.
float Pixels(const SizeLength& length, float parent) {
    if (length.Length <= 0) return 0;
    return length.Type == LengthType::Fixed ? std::floor(length.Length) : length.Length * parent;
}

}  // namespace

// A missing logger is replaced by one that discards, so the other methods can log without a check.
NativePopupRenderer::NativePopupRenderer(Fonts builtinFonts, int sortingOrder, std::shared_ptr<core::ILogger> logger)
    : _fonts(std::move(builtinFonts)),
      _sortingOrder(sortingOrder),
      _logger(logger ? std::move(logger) : std::make_shared<core::NullLogger>()) {}

SceneObject& NativePopupRenderer::RenderPopup(const PopupConfig& popupConfig, Textures& cachedTextures,
                                              std::function<void(const PopupClick&)> onClick, bool debugMode) {
    return RenderPopup(popupConfig, cachedTextures, std::move(onClick), Screen::Width(), Screen::Height(), debugMode);
}

SceneObject& NativePopupRenderer::RenderPopup(const PopupConfig& popupConfig, Textures& cachedTextures,
                                              std::function<void(const PopupClick&)> onClick, int, int,
                                              bool debugMode) {
    _textures = &cachedTextures;
    _onClick = std::move(onClick);
    _debugMode = debugMode;
    const Ref<SceneObject> canvas = Instantiate(Resources::Load<SceneObject>("liveops/PopupCanvas"));
    canvas->SetName("Popup canvas");
    canvas->KeepAcrossScenes();
    canvas->GetComponent<Canvas>()->SetDepth(_sortingOrder);
    // Serves both as the measure handed to GetSize and GetMaxSize at every depth and as the parent
    // size of the top-level objects.
    _viewport = Canvas::ScreenSizeInUnits();
    RectTransform& root = *canvas->GetComponent<RectTransform>();
    for (const ObjectConfig& object : popupConfig.Objects) Build(object, root, _viewport);
    return *canvas;
}

// Shares are taken of `parentSize`, the parent's final size, so a parent has to be complete before
// its children are built.
void NativePopupRenderer::Build(const ObjectConfig& config, RectTransform& parent, Vector2 parentSize) {
    SceneObject& object = SceneObject::Create("Object", parent.GetTransform());
    RectTransform& rect = object.GetOrAddComponent<RectTransform>();
    const Vector2 position = config.Position.GetPosition();
    const SizeData size = config.Size.GetSize(_viewport.x, _viewport.y);
    Vector2 pixels{Pixels(size.x, parentSize.x), Pixels(size.y, parentSize.y)};
    const SizeData maximum = config.Size.GetMaxSize(_viewport.x, _viewport.y);
    const float maxHeight = Pixels(maximum.y, parentSize.y);
    // Each limit shrinks the other side too, which keeps the proportions. An object of 600 by 400
    // with a maximum height of 200 becomes 300 by 200; a maximum width of 240 then makes it 240 by
    // 160. The second step can only lower the height, so the first limit still holds.
    if (maxHeight > 0 && pixels.y > maxHeight) {
        // The width is scaled first, while `pixels.y` still holds the old height that the ratio
        // needs.
        pixels.x *= maxHeight / pixels.y;
        pixels.y = maxHeight;
    }
    const float maxWidth = Pixels(maximum.x, parentSize.x);
    if (maxWidth > 0 && pixels.x > maxWidth) {
        pixels.y *= maxWidth / pixels.x;
        pixels.x = maxWidth;
    }
    // Anchor and pivot both sit at the top left corner, so the position below is the distance
    // between the two top left corners.
    rect.SetAnchors({0, 1}, {0, 1});
    rect.SetPivot({0, 1});
    rect.SetSizeDelta(pixels);
    // Positions are shares of the parent, measured downwards, while the widgets' y grows upwards,
    // hence the minus: 0.25 in a parent 800 high gives -200. Zero and negative positions give 0.
    Vector2 at{position.x > 0 ? position.x * parentSize.x : 0, position.y > 0 ? -position.y * parentSize.y : 0};
    // Centring overrides the position on its own axis only: 400 wide in a parent of 1000 starts at
    // 300. Other alignment words leave the position as computed.
    if (config.HorizontalAlign == "center") at.x = (parentSize.x - pixels.x) / 2;
    if (config.VerticalAlign == "middle") at.y = -(parentSize.y - pixels.y) / 2;
    rect.SetAnchoredPosition(at);
    if (config.Rotation.Z != 0) object.GetTransform().SetLocalRotation(Quaternion::Euler(0, 0, config.Rotation.Z));
    if (_debugMode) object.AddComponent<ObjectConfigViewer>().SetConfig(config);

    bool hasImage = false;
    // Found out before any component is added, since a button may stand ahead of its image in the
    // list.
    for (const auto& component : config.Components) hasImage = hasImage || dynamic_cast<ImageConfig*>(component.get());
    for (const auto& component : config.Components) {
        // The timer has to be tested before the label: its configuration is also accepted as a
        // label's, and would otherwise be drawn as fixed text.
        if (const auto* timerConfig = dynamic_cast<const TimerConfig*>(component.get())) {
            SceneObject& timerObject = SceneObject::Create("timer", object.GetTransform());
            timerObject.GetOrAddComponent<RectTransform>();
            const std::optional<DateTime> end = DateTime::TryParse(timerConfig->endDateTime);
            // An end that cannot be parsed, or that equals the minimum date, leaves the timer
            // object empty, with neither label nor countdown.
            if (end && *end > DateTime::MinValue()) {
                Timer& timer = timerObject.AddComponent<Timer>().Initialize(*end);
                timer.SetTimeText(&AddLabel(timerObject, *timerConfig));
            }
        } else if (const auto* label = dynamic_cast<const LabelConfig*>(component.get())) {
            AddLabel(object, *label);
        } else if (const auto* image = dynamic_cast<const ImageConfig*>(component.get())) {
            AddImage(object, rect, *image);
        } else if (const auto* button = dynamic_cast<const ButtonConfig*>(component.get())) {
            AddButton(object, *button, hasImage);
        } else if (const auto* video = dynamic_cast<const VideoConfig*>(component.get())) {
            AddVideo(object, *video);
        }
    }
    // The size is read back from the rectangle, not taken from `pixels`, because an image that
    // keeps its ratio may have changed the height in the loop above.
    for (const ObjectConfig& child : config.Objects) Build(child, rect, rect.Size());
}

void NativePopupRenderer::AddImage(SceneObject& object, RectTransform& rect, const ImageConfig& config) {
    const auto* gifConfig = dynamic_cast<const GifConfig*>(&config);
    const bool animated = gifConfig != nullptr;
    // Without data the object stays in the tree, at its size and with its children, but gets no
    // picture.
    if (!config.Data) {
        _logger->LogError(animated ? "[PopupTool] error while creating gif: null config data"
                                   : "[PopupTool] error while creating image: null config data");
        return;
    }
    Image& image = object.AddComponent<Image>();
    image.SetRaycastTarget(false);
    image.SetFit(ImageFit::Stretch);
    Vector2 pictureSize;
    if (animated) {
        // Decoded off the main thread when the view could, else here.
        AnimatedBitmap decoded;
        if (!gifConfig->Frames) decoded = AnimatedBitmap::DecodeGif(*config.Data);
        // Bound by reference so that frames decoded earlier are not copied; `decoded` is filled
        // only when there are none.
        const AnimatedBitmap& gif = gifConfig->Frames ? *gifConfig->Frames : decoded;
        std::vector<Ref<Texture>> frames;
        for (const Bitmap& frame : gif.frames) {
            Ref<Texture> texture = CreateAsset<Texture>(frame.width, frame.height);
            texture->SetBitmap(frame);
            // Every frame is kept with the popup's textures, so that they go when it does.
            (*_textures)[frames.empty() ? config.Location + "#gif"
                                        : config.Location + "#gif" + std::to_string(frames.size())] = texture;
            frames.push_back(texture);
        }
        pictureSize = {static_cast<float>(gif.frames[0].width), static_cast<float>(gif.frames[0].height)};
        // Has to come before Play, which takes the frames away by move. For a GIF of one frame
        // this is the only place that sets its picture.
        image.SetTexture(frames[0]);
        object.AddComponent<GifAnimation>().Play(std::move(frames), gif.delays);
    } else {
        Ref<Texture> texture;
        // A key whose texture is null counts as not found, and its entry is then replaced by a
        // newly made texture.
        if (const auto found = _textures->find(config.Location); found != _textures->end() && found->second) {
            texture = found->second;
        } else {
            Bitmap decoded;
            if (!config.Picture) decoded = Bitmap::Decode(*config.Data);
            const Bitmap& bitmap = config.Picture ? *config.Picture : decoded;
            texture = CreateAsset<Texture>(bitmap.width, bitmap.height);
            texture->SetBitmap(bitmap);
            (*_textures)[config.Location] = texture;
        }
        // Asked of the texture, not of a bitmap, since a texture found in the map comes without
        // one.
        pictureSize = {static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
        image.SetTexture(texture);
    }
    // The width stays and the height follows the picture: 300 wide with a picture of 600 by 400
    // becomes 200 high. The check on the width avoids a division by zero.
    if (config.KeepRatio && pictureSize.x > 0) rect.SetHeight(rect.Size().x * pictureSize.y / pictureSize.x);
}

void NativePopupRenderer::AddVideo(SceneObject& object, const VideoConfig& config) {
    // A dark panel until the first frame comes, and for good when the video cannot be had.
    SceneObject& panel = SceneObject::Create("Video", object.GetTransform());
    panel.GetOrAddComponent<RectTransform>().Fill();
    Image& image = panel.AddComponent<Image>();
    image.SetRaycastTarget(false);
    image.SetFit(ImageFit::Stretch);
    image.SetTexture(&Texture::Black());
    // The player is added only when there is data, so without it the black panel is all that
    // remains.
    if (!config.Data) {
        _logger->LogError("[PopupTool] error while creating video: no video was read from {0}", config.url);
        return;
    }
    VideoPlayer& player = panel.AddComponent<VideoPlayer>();
    player.SetTargetSize(VideoWidth, VideoHeight);
    player.Play(*config.Data);
}

// Returns the label that shows the text itself, never the shadow's, because Build hands it to the
// timer to write to.
Label& NativePopupRenderer::AddLabel(SceneObject& object, const LabelConfig& config) {
    const auto font = _fonts.find(config.Font.Family);
    // An unknown family falls back to the "default" entry. If that is missing too, the lookup adds
    // an empty one, and the label keeps the font it was created with unless bold is asked for.
    std::string pattern = font != _fonts.end() ? font->second : _fonts["default"];
    // Bold is a suffix on the font's name, so an empty name needs a real one in front of it.
    if (config.Font.Bold) pattern += pattern.empty() ? "Roboto:bold" : ":bold";
    const Color color = Color::Parse(config.Font.Color).value_or(Color::Black);
    const Alignment alignment = AlignmentOf(config.VerticalAlignment, config.HorizontalAlignment, *_logger);
    const auto make = [&](SceneObject& host, Color tint) -> Label& {
        Label& label = host.AddComponent<Label>();
        // Markup is off, so tags in a popup's text are not interpreted.
        label.SetMarkup(false);
        label.SetText(config.Text);
        label.SetFontSize(std::floor(config.Font.Size));
        label.SetMinFontSize(0);
        if (!pattern.empty()) label.SetFont(pattern);
        label.SetAlignment(alignment);
        label.SetColor(tint);
        return label;
    };
    if (config.TextShadow && !config.TextShadow->Outline) {
        // A drop shadow: the same text behind, moved by twice the shadow's extent.
        SceneObject& shadow = SceneObject::Create("Shadow", object.GetTransform());
        RectTransform& shadowRect = shadow.GetOrAddComponent<RectTransform>();
        const float x = NumberOr0(config.TextShadow->Size.Width);
        const float y = NumberOr0(config.TextShadow->Size.Height);
        // The extent counts downwards, so y changes sign: a shadow of 3 by 2 is moved by 6 and -4.
        shadowRect.SetShift({2 * x, -2 * y});
        make(shadow, Color::Parse(config.TextShadow->Color).value_or(Color::Black));
        // Made after the shadow, so that it lies on top of it. Both are children, which lets the
        // shadow be shifted without moving the text or the object.
        SceneObject& text = SceneObject::Create("Text", object.GetTransform());
        text.GetOrAddComponent<RectTransform>();
        return make(text, color);
    }
    Label& label = make(object, color);
    // An outline is drawn by the label itself, with a fixed width of 2; the shadow's size plays no
    // part here.
    if (config.TextShadow) label.SetOutline(2, Color::Parse(config.TextShadow->Color).value_or(Color::Black));
    return label;
}

std::optional<std::string> NativePopupRenderer::OfferNumber(const std::string& buttonName) {
    // The first match of the pattern \btrigger-offer-(\d+)\b, scanned by hand, since a regular expression's matcher
    // recurses once a character and a downloaded page's ids may be as long as the page.
    const auto isWord = [](char c) {
        // Plain ASCII ranges, independent of the locale; the bytes of other UTF-8 letters count as
        // separators.
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
    };
    static constexpr std::string_view Word = "trigger-offer-";
    // A refused match moves the search on by one character instead of ending it, so
    // "trigger-offer-x trigger-offer-7" still gives "7".
    for (std::size_t start = buttonName.find(Word); start != std::string::npos;
         start = buttonName.find(Word, start + 1)) {
        // The word may not continue an earlier one: "xtrigger-offer-2" is refused,
        // "-trigger-offer-2" is accepted.
        if (start > 0 && isWord(buttonName[start - 1])) continue;
        const std::size_t digits = start + Word.size();
        std::size_t end = digits;
        while (end < buttonName.size() && buttonName[end] >= '0' && buttonName[end] <= '9') ++end;
        // Needs at least one digit and a word's end after the digits, so "trigger-offer-" and
        // "trigger-offer-2a" are both refused.
        if (end == digits || (end < buttonName.size() && isWord(buttonName[end]))) continue;
        // Kept as text, so leading zeros survive and a long number cannot overflow.
        return buttonName.substr(digits, end - digits);
    }
    return std::nullopt;
}

void NativePopupRenderer::AddButton(SceneObject& object, const ButtonConfig& config, bool hasImage) {
    if (config.Disabled) return;
    // Added only if the object has neither an image component nor another widget of its own; the
    // components listed before the button have already been built by now.
    if (!hasImage && !object.GetComponent<Widget>()) object.AddComponent<Touchable>();
    Button& button = object.AddComponent<Button>();
    std::optional<PopupClick> click;
    if (config.Name) {
        if (const auto offer = OfferNumber(*config.Name))
            click = PopupClick{"event", "popuptool://buyoffer?offerIndex=" + *offer};
    } else {
        click = PopupClick{config.Action.value_or(""), config.Event.value_or("")};
    }
    if (!click) return;
    // The callback and the click are copied into the handler, so the buttons of this popup keep
    // their own callback when a later RenderPopup replaces the member.
    button.Clicked.Subscribe(&button, [onClick = _onClick, click = *click] {
        if (onClick) onClick(click);
    });
}

}  // namespace karvex::liveops
