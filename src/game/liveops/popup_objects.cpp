/*
 * Converts a popup's HTML page into a PopupConfig, a tree of objects with sizes, positions and
 * components such as images, buttons and labels. ParseHtml checks the page's bounds, has the HTML
 * library build a box tree and walks it with CreateObjectConfig, which hands elements to
 * ConvertTagged and text to TextObject. Lengths stay in the objects as text such as "50%" and are
 * read into numbers by SizeConfig and PositionConfig. The walk gathers objects and fonts in the
 * converter's members, so one converter must not parse two pages at once. A refused page or an
 * unreadable number ends it with a FormatError.
 */
#include "game/liveops/popup_objects.h"

#include <fmt/core.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <iterator>

#include "base/errors.h"
#include "base/log.h"
#include "base/numbers.h"
#include "base/strings.h"
#include "framework/ui/html/css_box.h"
#include "framework/ui/html/css_parser.h"
#include "framework/ui/html/dom_parser.h"

namespace karvex::liveops {
namespace {

using ui::html::CssBox;

bool IsBlank(std::string_view text) {
    return Trim(text).empty();
}

constexpr std::size_t LargestPage = 256 * 1024;
constexpr std::size_t MostElements = 2000;

/// As many pixels as a page's unit may stand for: a number past it is no finite size once set on the screen.
constexpr float LargestPixelsPerUnit = 1000;

// Takes a percentage with or without its sign, so "50%" gives 50, not 0.5. The product is tested
// rather than the number: 1e36 is a finite float, but times 1000 it passes the largest float,
// about 3.4e38, and is refused.
float Number(std::string_view text) {
    const std::string digits = ReplaceAll(text, "%", "");
    const std::optional<float> number = TryParseFloat(Trim(digits));
    if (!number || !std::isfinite(*number * LargestPixelsPerUnit))
        throw FormatError(fmt::format("Input string '{}' was not in a correct format.", text));
    return *number;
}

std::string Percent(float value) {
    return fmt::format("{}%", value);
}

/// The property as the box holds it, or the value that a style that does not set it reads as.
std::string Style(const CssBox& box, ui::html::CssProperty property, std::string_view unset) {
    const std::string_view value = box.Get(property);
    return value.empty() ? std::string(unset) : std::string(value);
}

bool IsObjectTag(std::string_view tag) {
    static constexpr std::string_view Tags[] = {"div", "a",  "p",      "span", "h1",    "h2",    "h3",
                                                "h4",  "h5", "button", "img",  "timer", "source"};
    return std::ranges::find(Tags, tag) != std::end(Tags);
}

std::string Extension(std::string_view location) {
    const auto dot = location.rfind('.');
    return dot == std::string_view::npos ? "" : std::string(location.substr(dot));
}

}  // namespace

// An axis comes back as a fraction, "25%" as 0.25, and as -1 when it is missing or blank.
// ConvertTagged relies on that -1 when it keeps an object inside its parent.
Vector2 PositionConfig::GetPosition() const {
    const auto read = [](const std::optional<std::string>& value) {
        return !value || IsBlank(*value) ? -1.0f : Number(*value) / 100;
    };
    return {read(X), read(Y)};
}

// A length of -1 means that no size is set. "40%" gives the fraction 0.4, while "50vh" on a
// viewport 800 high gives a fixed 400. Other texts, such as "auto" or "20px", come back as unset
// without being parsed, so they do not throw.
SizeLength SizeConfig::ParseSize(const std::optional<std::string>& rawString, float viewportWidth,
                                 float viewportHeight) {
    SizeLength result{LengthType::Percentage, -1};
    if (!rawString || IsBlank(*rawString)) return result;
    const std::string& text = *rawString;
    if (text.find('%') != std::string::npos) return {LengthType::Percentage, Number(text) / 100};
    // Percentages are answered above because they need no viewport; with either side unknown,
    // given as -1, both viewport units read as unset.
    if (viewportWidth == -1 || viewportHeight == -1) return result;
    if (text.find("vh") != std::string::npos)
        return {LengthType::Fixed, Number(ReplaceAll(text, "vh", "")) / 100 * viewportHeight};
    if (text.find("vw") != std::string::npos)
        return {LengthType::Fixed, Number(ReplaceAll(text, "vw", "")) / 100 * viewportWidth};
    return result;
}

SizeData SizeConfig::GetSize(float viewportWidth, float viewportHeight) const {
    return {ParseSize(Width, viewportWidth, viewportHeight), ParseSize(Height, viewportWidth, viewportHeight)};
}

SizeData SizeConfig::GetMaxSize(float viewportWidth, float viewportHeight) const {
    return {ParseSize(MaxWidth, viewportWidth, viewportHeight), ParseSize(MaxHeight, viewportWidth, viewportHeight)};
}

// Gives the angle as the style writes it: "translateX(5px) rotateZ( -12.5 deg)" gives -12.5. A
// "rotate" that does not fit the pattern is passed over and the search goes on, so a later one in
// the same style can still match.
std::optional<float> PopupPageConverter::RotationDegrees(std::string_view transform) {
    // The first match of the pattern rotate\w*\(\s*([-+]?[0-9]*\.?[0-9]+)\s*deg, scanned by hand, since a regular
    // expression's matcher recurses once a character and a downloaded page's style may be as long as the page.
    const auto isWord = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; };
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    const std::size_t size = transform.size();
    std::size_t from = 0;
    for (std::size_t start; (start = transform.find("rotate", from)) != std::string_view::npos;) {
        std::size_t at = start + 6;
        while (at < size && isWord(transform[at])) ++at;
        // A later "rotate" inside the same word reaches the same place, and fails there as this one does.
        from = std::max(at, start + 1);
        if (at >= size || transform[at] != '(') continue;
        ++at;
        while (at < size && isSpace(transform[at])) ++at;
        const std::size_t number = at;
        if (at < size && (transform[at] == '-' || transform[at] == '+')) ++at;
        const std::size_t whole = at;
        while (at < size && isDigit(transform[at])) ++at;
        // A dot counts only with a digit after it. ".5" is taken with no whole part, while "5.deg"
        // stops at the dot and fails the unit test below.
        if (at + 1 < size && transform[at] == '.' && isDigit(transform[at + 1])) {
            at += 2;
            while (at < size && isDigit(transform[at])) ++at;
        } else if (at == whole) {
            continue;
        }
        const std::size_t end = at;
        while (at < size && isSpace(transform[at])) ++at;
        if (transform.substr(at, 3) != "deg") continue;
        return TryParseFloat(transform.substr(number, end - number));
    }
    return std::nullopt;
}

PopupConfig PopupPageConverter::ParseHtml(const std::string& html) {
    // A popup is a few dozen elements; what is far beyond it only costs the frame and the memory.
    std::size_t elements = 0;
    for (std::size_t at = html.find('<'); at != std::string::npos; at = html.find('<', at + 1)) {
        // Counts a "<" followed by a letter, so closing tags, comments and a doctype add nothing:
        // "<p>a</p><!-- b -->" counts as one. The scan comes before the parser, so an oversized
        // page is refused before a tree is built for it.
        elements += at + 1 < html.size() && std::isalpha(static_cast<unsigned char>(html[at + 1]));
    }
    if (html.size() > LargestPage || elements > MostElements) {
        const std::string refused =
            fmt::format("The page is refused: {} bytes and {} elements, where a popup may have {} and {}", html.size(),
                        elements, LargestPage, MostElements);
        Log::Warning("[PopupTool] {}", refused);
        throw FormatError(refused);
    }
    const ui::html::CssCanvas canvas{static_cast<int>(_width), static_cast<int>(_height)};
    const ui::html::CssData defaults = ui::html::CssData::Parse(nullptr, ui::html::DefaultStyleSheet(), canvas, false);
    ui::html::DomParser parser{ui::html::CssParser(nullptr, canvas), _videos};
    const std::unique_ptr<CssBox> root =
        parser.GenerateCssTree(html, defaults, _orientation == Orientation::Landscape ? "landscape" : "portrait");
    // Read under the tree's lock, which the page's video frames take to write what their sites answer.
    const auto lock = root->LockTree();
    // A page that threw midway leaves its objects in these members, so they are cleared at the
    // start as well as at the end. `_requiredFonts` is cleared only here, so the page's fonts
    // remain after the call.
    _popupConfig.reset();
    _replaced.clear();
    _requiredFonts.clear();
    for (const auto& child : root->Boxes()) CreateObjectConfig(nullptr, *child);
    _replaced.clear();
    if (!_popupConfig) throw FormatError("The page has no body");
    PopupConfig config;
    for (std::unique_ptr<ObjectConfig>& object : *_popupConfig) config.Objects.push_back(std::move(*object));
    _popupConfig.reset();
    return config;
}

void PopupPageConverter::AddFont(const std::string& family) {
    if (std::ranges::find(_requiredFonts, family) == _requiredFonts.end()) _requiredFonts.push_back(family);
}

// Walks the tree depth first. A null `parentConfig` stands for the top level: an object made there
// joins the body's own list, and text found there makes no label.
void PopupPageConverter::CreateObjectConfig(ObjectConfig* parentConfig, CssBox& box) {
    if (box.Tag()) {
        const std::string& tag = box.Tag()->Name();
        if (tag == "body") {
            // A further body starts the list anew. Calls higher up the walk may still hold
            // pointers to the earlier body's objects, so these are parked in `_replaced` until the
            // walk is over rather than destroyed here.
            if (_popupConfig) std::ranges::move(*_popupConfig, std::back_inserter(_replaced));
            _popupConfig.emplace();
        }
        ObjectConfig* made = nullptr;
        if (IsObjectTag(tag)) {
            ObjectConfig object;
            ConvertTagged(object, box);
            if (parentConfig) {
                // Only this object's own children are added to its siblings' list while it converts them.
                parentConfig->Objects.push_back(std::move(object));
                made = &parentConfig->Objects.back();
            } else {
                if (!_popupConfig) throw FormatError("An element lies outside the page's body");
                // Descendants below a tag that makes no object join this same list while `made` is
                // still in use as a parent; the unique_ptr keeps the object's address when the
                // list grows.
                made = _popupConfig->emplace_back(std::make_unique<ObjectConfig>(std::move(object))).get();
            }
        }
        for (const auto& child : box.Boxes()) CreateObjectConfig(made, *child);
        return;
    }
    if (parentConfig && !box.Words().empty()) {
        std::vector<std::string> words;
        for (const auto& word : box.Words()) {
            if (const auto text = word->Text()) words.emplace_back(*text);
        }
        std::string text = Join(words, " ");
        if (!IsBlank(text)) parentConfig->Objects.push_back(TextObject(box, std::move(text)));
    }
    for (const auto& child : box.Boxes()) CreateObjectConfig(nullptr, *child);
}

void PopupPageConverter::ConvertTagged(ObjectConfig& object, CssBox& box) {
    using ui::html::CssProperty;
    const std::string& tag = box.Tag()->Name();
    object.TagName = tag;

    const std::string width = Style(box, CssProperty::Width, "auto");
    const std::string height = Style(box, CssProperty::Height, "auto");
    const std::string maxWidth = Style(box, CssProperty::MaxWidth, "none");
    const std::string maxHeight = Style(box, CssProperty::MaxHeight, "none");
    object.Size.Width = width == "auto" ? "100%" : width;
    object.Size.Height = height == "auto" ? "100%" : height;
    if (maxWidth != "none") object.Size.MaxWidth = maxWidth;
    if (maxHeight != "none") object.Size.MaxHeight = maxHeight;

    const std::string left = Style(box, CssProperty::Left, "auto");
    const std::string top = Style(box, CssProperty::Top, "auto");
    const std::string_view right = box.Right();
    const std::string_view bottom = box.Bottom();
    if (!IsBlank(left) && left != "auto") object.Position.X = left;
    if (!IsBlank(top) && top != "auto") object.Position.Y = top;

    if (Style(box, CssProperty::Position, "static") == "absolute") {
        // Zero on all four sides stretches the object over its parent, whatever width and height
        // the style gives. The sides are compared as text with "0".
        if (top == "0" && left == "0" && right == "0" && bottom == "0") {
            object.Position = {"0%", "0%"};
            object.Size.Width = "100%";
            object.Size.Height = "100%";
        } else {
            const SizeData size = object.Size.GetSize(_width, _height);
            // Turns a distance from the right or bottom into one from the left or top: with a
            // right of "10%" and a width of "30%", X is 100 - (10 + 30) = 60%. A left or top that
            // the style sets wins.
            if (!IsBlank(right) && left == "auto")
                object.Position.X = Percent(100 - (Number(right) + size.x.Length * 100));
            if (!IsBlank(bottom) && top == "auto")
                object.Position.Y = Percent(100 - (Number(bottom) + size.y.Length * 100));
            // Zero on both opposite sides centres the object, replacing the "0" read from the left
            // or top above: a width of "40%" gives (1 - 0.4) * 0.5 * 100 = 30%.
            if (left == "0" && right == "0") object.Position.X = Percent((1 - size.x.Length) * 0.5f * 100);
            if (top == "0" && bottom == "0") object.Position.Y = Percent((1 - size.y.Length) * 0.5f * 100);
        }
    } else {
        object.HorizontalAlign = std::string(box.TextAlign());
        object.VerticalAlign = Style(box, CssProperty::VerticalAlign, "baseline");
    }

    // Kept inside the parent.
    SizeData size = object.Size.GetSize(_width, _height);
    const Vector2 position = object.Position.GetPosition();
    // What hangs over the far edge is cut from the size: at 80% with a width of 50%, the sum is
    // 1.3, so the width becomes 20%. An unset position reads as -1, so a width of 100% sums to 0
    // and stays whole. Fixed lengths are left as they are.
    if (size.x.Type == LengthType::Percentage && size.x.Length > 0) {
        if (position.x + size.x.Length > 1) size.x.Length -= position.x + size.x.Length - 1;
        object.Size.Width = Percent(size.x.Length * 100);
    }
    if (size.y.Type == LengthType::Percentage && size.y.Length > 0) {
        if (position.y + size.y.Length > 1) size.y.Length -= position.y + size.y.Length - 1;
        object.Size.Height = Percent(size.y.Length * 100);
    }

    const std::string_view transform = box.Transform();
    if (!IsBlank(transform) && transform.find("rotate") != std::string_view::npos &&
        transform.find("deg") != std::string_view::npos) {
        // CSS turns clockwise for a positive angle, and the object takes the opposite sign:
        // "rotate(15deg)" gives a Z of -15.
        if (const auto degrees = RotationDegrees(transform)) object.Rotation.Z = -*degrees;
    }

    const std::string background = Style(box, CssProperty::BackgroundImage, "none");
    const std::string portrait = Style(box, CssProperty::BackgroundImagePortrait, "none");
    const std::string landscape = Style(box, CssProperty::BackgroundImageLandscape, "none");
    const bool isPortrait = _orientation == Orientation::Portrait;
    if (tag == "img" || (!IsBlank(background) && background != "none") ||
        (isPortrait && !IsBlank(portrait) && portrait != "none") ||
        (!isPortrait && !IsBlank(landscape) && landscape != "none")) {
        std::string location;
        // The general background comes first, then the one for this orientation, and `src` only
        // when neither is set.
        if (background != "none") {
            location = background;
        } else if (portrait != "none" && isPortrait) {
            location = portrait;
        } else if (landscape != "none" && !isPortrait) {
            location = landscape;
        } else {
            location = std::string(box.Src());
        }
        std::shared_ptr<ImageConfig> image =
            Extension(location) == ".gif" ? std::make_shared<GifConfig>() : std::make_shared<ImageConfig>();
        // Reads the style's own height, as `object.Size.Height` is no longer "auto" by now. The
        // ratio is kept just when the style leaves the height open.
        image->KeepRatio = height == "auto";
        image->Type = "image";
        image->Location = location;
        object.Components.push_back(std::move(image));
    }

    if (tag == "source" && box.Tag()->HasAttribute("type")) {
        if (!_video) _video = std::make_shared<VideoConfig>();
        if (box.GetAttribute("type").find("video") != std::string_view::npos) {
            _video->Type = "video";
            _video->url = std::string(box.GetAttribute("src"));
            object.Components.push_back(_video);
        }
    }

    if (tag == "a" || tag == "button") {
        auto button = std::make_shared<ButtonConfig>();
        button->Type = "button";
        button->Disabled = box.Disabled();
        if (box.Tag()->HasAttribute("id")) button->Name = box.Tag()->TryGetAttribute("id");
        const std::string_view href = box.HrefLink();
        if (!IsBlank(href)) {
            button->Event = std::string(href);
            button->Action = href.starts_with("http") ? "url" : "event";
        }
        object.Components.push_back(std::move(button));
    }

    if (tag == "span" || tag == "timer") {
        bool isTimer = false;
        if (box.Tag()->HasAttributes()) {
            // Any attribute may carry the value "timer", so a class of "timer" is enough for this
            // part. The attributes "class" and "enddatetime" must both be there as well, and that
            // holds for a "timer" tag too.
            for (const auto& [name, value] : *box.Tag()->Attributes()) isTimer = isTimer || value == "timer";
        }
        if (isTimer && box.Tag()->HasAttribute("class") && box.Tag()->HasAttribute("enddatetime")) {
            auto timer = std::make_shared<TimerConfig>();
            timer->Text = " ";
            timer->Type = "timer";
            timer->endDateTime = box.Tag()->TryGetAttribute("enddatetime");
            // The font is worked out first: that is what gives a style naming no family the game's default.
            const auto size = static_cast<float>(box.ActualFont().Size());
            timer->Font = {.Family = std::string(box.FontFamily()),
                           .Size = size,
                           .Color = Style(box, CssProperty::Color, "black")};
            const std::string_view align = box.TextAlign();
            timer->HorizontalAlignment = IsBlank(align) ? "left" : std::string(align);
            const std::string vertical = Style(box, CssProperty::VerticalAlign, "baseline");
            timer->VerticalAlignment = IsBlank(vertical) || vertical == "baseline" ? "top" : vertical;
            if (const auto shadow = box.TextShadows()) {
                timer->TextShadow = TextShadowConfig{
                    shadow->Outline(),
                    {fmt::format("{}", shadow->Size().first), fmt::format("{}", shadow->Size().second)},
                    shadow->Color()};
            }
            object.Components.push_back(std::move(timer));
        }
    }
}

ObjectConfig PopupPageConverter::TextObject(CssBox& box, std::string text) {
    using ui::html::CssProperty;
    ObjectConfig object;
    object.Position = {"0%", "0%"};
    object.Size.Width = "100%";
    object.Size.Height = "100%";
    auto label = std::make_shared<LabelConfig>();
    label->Type = "label";
    label->Text = std::move(text);
    // Asked for before `FontFamily`, as with the timer: working out the font is what fills in a
    // missing family.
    const ui::html::RFontImpl& font = box.ActualFont();
    label->Font = {.Family = std::string(box.FontFamily()),
                   .Size = static_cast<float>(font.Size()),
                   .Color = Style(box, CssProperty::Color, "black"),
                   .Bold = font.Style() == ui::html::RFontStyle::Bold};
    AddFont(label->Font.Family);
    const std::string_view align = box.TextAlign();
    label->HorizontalAlignment = IsBlank(align) ? "left" : std::string(align);
    const std::string vertical = Style(box, CssProperty::VerticalAlign, "baseline");
    label->VerticalAlignment = IsBlank(vertical) || vertical == "baseline" ? "top" : vertical;
    // Without a shadow in the style the field stays unset; the shadow's two sizes are stored as
    // text.
    if (const auto shadow = box.TextShadows()) {
        label->TextShadow =
            TextShadowConfig{shadow->Outline(),
                             {fmt::format("{}", shadow->Size().first), fmt::format("{}", shadow->Size().second)},
                             shadow->Color()};
    }
    object.Components.push_back(std::move(label));
    return object;
}

}  // namespace karvex::liveops
