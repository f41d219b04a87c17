#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "base/enum.h"
#include "engine/math/vector.h"
#include "framework/ui/html/css_box_frame.h"

namespace karvex {
struct AnimatedBitmap;
struct Bitmap;
}  // namespace karvex

namespace karvex::ui::html {
class CssBox;
}

namespace karvex::liveops {

KARVEX_ENUM(LengthType, Percentage = 0, Fixed = 1);

struct SizeLength {
    LengthType Type = LengthType::Percentage;
    float Length = 0;
};

struct SizeData {
    SizeLength x;
    SizeLength y;
};

struct PositionConfig {
    std::optional<std::string> X;
    std::optional<std::string> Y;

    /// Fractions of the parent; -1 where unset. Throws FormatError for a value that is no number with an optional "%".
    Vector2 GetPosition() const;
};

struct SizeConfig {
    std::optional<std::string> Width;
    std::optional<std::string> Height;
    std::optional<std::string> MaxWidth;
    std::optional<std::string> MaxHeight;

    SizeData GetSize(float viewportWidth, float viewportHeight) const;
    SizeData GetMaxSize(float viewportWidth, float viewportHeight) const;
    /// "50%", "10vw", "10vh"; anything else is unset (a percentage of -1). -1 for the viewport means not given.
    static SizeLength ParseSize(const std::optional<std::string>& rawString, float viewportWidth, float viewportHeight);
};

struct RotationConfig {
    float Z = 0;
};

struct FontConfig {
    std::string Family;
    float Size = 0;
    std::string Color;
    bool Bold = false;
};

struct TextShadowConfig {
    bool Outline = false;
    SizeConfig Size;
    std::string Color;
};

/// One component of an object; the renderer builds it by its class. Only its kinds below are made.
struct ComponentConfig {
    virtual ~ComponentConfig() = 0;

    /// "image", "button", "label", "timer" or "video".
    std::string Type;
};

inline ComponentConfig::~ComponentConfig() = default;

struct ButtonConfig final : ComponentConfig {
    /// "url" for a web address, else "event".
    std::optional<std::string> Action;
    /// The click's target.
    std::optional<std::string> Event;
    bool Disabled = false;
    /// The element's id.
    std::optional<std::string> Name;
};

struct ImageConfig : ComponentConfig {
    /// The file a local picture was read from.
    std::string FullPath;
    bool KeepRatio = false;
    /// The source as the page writes it; also the key of the texture cache.
    std::string Location;
    /// The file's bytes.
    std::optional<std::string> Data;
    /// `Data` decoded off the main thread; the renderer decodes it itself when absent. The engine makes a texture only
    /// from decoded pixels, and decoding a page's full-screen pictures on the main thread would stall the frame on
    /// which the popup opens, so the loading thread decodes them beside their bytes.
    std::shared_ptr<const Bitmap> Picture;
};

struct GifConfig final : ImageConfig {
    /// `Data` decoded off the main thread, frame by frame, for the same reason as `Picture`.
    std::shared_ptr<const AnimatedBitmap> Frames;
};

struct LabelConfig : ComponentConfig {
    FontConfig Font;
    std::optional<TextShadowConfig> TextShadow;
    std::string Text;
    std::string VerticalAlignment;
    std::string HorizontalAlignment;
};

struct TimerConfig final : LabelConfig {
    std::string endDateTime;
};

struct VideoConfig final : ComponentConfig {
    std::string url;
    /// The clip's bytes, read from the popup's folder or fetched from `url` by the native view: the engine's video
    /// player plays a clip held in memory and streams nothing from an address.
    std::optional<std::string> Data;
};

struct ObjectConfig {
    std::optional<std::string> TagName;
    std::vector<std::shared_ptr<ComponentConfig>> Components;
    PositionConfig Position;
    SizeConfig Size;
    RotationConfig Rotation;
    std::vector<ObjectConfig> Objects;
    std::string VerticalAlign;
    std::string HorizontalAlign;
};

struct PopupConfig {
    std::vector<ObjectConfig> Objects;
};

/// Turns a popup's page into its tree of objects, for the native renderer. The native view's loading thread makes one
/// for each page, then checks the fonts and loads the resources itself, and the view takes the tree, the fonts and the
/// video over on the main thread. The conversion keeps its state (the top level being built, the fonts asked for, the
/// shared video) apart from the view's: a load that the view drops (`Dispose`) goes on converting on its thread while
/// the next load converts on another, and both would otherwise write the view's one tree at once.
class PopupPageConverter {
public:
    enum class Orientation { Portrait = 0, Landscape = 1 };

    /// A page's video frames fetch their videos' data from `videos`; with none, they fetch nothing.
    PopupPageConverter(float viewportWidth, float viewportHeight, Orientation orientation,
                       ui::html::VideoSources videos = {})
        : _width(viewportWidth), _height(viewportHeight), _orientation(orientation), _videos(std::move(videos)) {}

    /// Parses and converts the whole page. Throws what the parser or the numbers throw; a page without a body leaves
    /// no configuration, and fails with FormatError.
    PopupConfig ParseHtml(const std::string& html);

    /// The families that labels ask for, in the order that they first did.
    const std::vector<std::string>& RequiredFonts() const { return _requiredFonts; }
    /// The video configuration that the page's video sources share; none for a page without one.
    const std::shared_ptr<VideoConfig>& Video() const { return _video; }

    /// The degrees of the first rotation written in a style's transform, as in "rotate(15deg)" or "rotateZ(-2.5 deg)";
    /// none where no rotation is written in degrees.
    static std::optional<float> RotationDegrees(std::string_view transform);

private:
    void CreateObjectConfig(ObjectConfig* parentConfig, ui::html::CssBox& box);
    void ConvertTagged(ObjectConfig& object, ui::html::CssBox& box);
    ObjectConfig TextObject(ui::html::CssBox& box, std::string text);
    void AddFont(const std::string& family);

    float _width;
    float _height;
    Orientation _orientation;
    ui::html::VideoSources _videos;
    /// The page's top level while it is converted, each object where it stays: an element outside the tag list hands
    /// its elements to the top level while an object above them still takes children.
    std::optional<std::vector<std::unique_ptr<ObjectConfig>>> _popupConfig;
    /// The objects of a body that a later body replaced, kept while objects inside them still take children.
    std::vector<std::unique_ptr<ObjectConfig>> _replaced;
    std::vector<std::string> _requiredFonts;
    /// Shared by the page's video sources, so that all of them play the last one's address. Each page starts its own
    /// rather than one shared with the pages before: a load that the view drops (`Dispose`) goes on converting on its
    /// thread while the next load converts on another, and both would write the one configuration at once.
    std::shared_ptr<VideoConfig> _video;
};

}  // namespace karvex::liveops
