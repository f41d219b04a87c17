/*
 * Sets a label's text as glyphs and lines, and draws them. Work passes through two cached stages:
 * Shaped() turns the current text into glyphs in the current format, and Fitted() breaks them into
 * lines for one rectangle size, shrinking or cutting as asked. Measuring needs only the first
 * stage; drawing and the printed sizes need both. Setters that change glyphs or line breaks mark
 * the first stage stale, which renews the second too, while those for alignment and outline leave
 * both alone.
 */
#include "engine/widgets/label.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content_check.h"
#include "engine/scene/global.h"
#include "engine/text/localization_helper.h"
#include "engine/text/shaped_text.h"
#include "engine/widgets/drawing/text_mesh.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/sprite.h"
#include "engine/widgets/text_source.h"
#include "engine/widgets/theme.h"

namespace karvex {
namespace {

constexpr float SmallestReadableSize = 12;

Global<Signal<Label&>> anyStarted;

std::optional<InlineIcon> FindInlineIcon(std::string_view name) {
    const auto picture = Sprite::Find(std::string(name));
    // Inline icons must be square; a white one is passed on without a colour of its own.
    if (!picture || !picture->icon || picture->iconAspect != 1) return std::nullopt;
    return InlineIcon{*picture->icon, picture->color == Color::White ? std::nullopt : std::optional(picture->color)};
}

}  // namespace

/// The text as glyphs, and as lines in the room it was last given. A changed text is set again in the same storage.
struct Label::Setting {
    ShapedText text;
    TextFormat format;
    float fontSize = 0;
    float naturalWidth = 0;
    int textVersion = 0;
    bool stale = false;

    std::optional<Vector2> room;
    TextBlock block;
    /// Shaped once for the format; shown after the block's last line when the text was cut.
    std::optional<ShapedText> ellipsis;
    bool cut = false;

    std::optional<float> measuredWidth;
    float measuredHeight = 0;

    /// Room for what each new setting works through.
    StyledText styled;
    // Overwritten by shaping, fitting and measuring alike, so what is needed from it must be read
    // before the next of them.
    TextBlock spare;
    TextBlock trial;
};

KARVEX_COMPONENT(Label);

Label::Label() = default;
// Defined after Setting, because destroying one needs the complete type.
Label::~Label() = default;

Signal<Label&>& Label::AnyStarted() {
    return *anyStarted;
}

void Label::OnStart() {
    AnyStarted()(*this);
}

void Label::Describe(Fields& fields) {
    Widget::Describe(fields);
    fields("text", _text);
    fields("key", _key);
    fields("style", _style);
    fields("font", _font);
    fields("size", _size);
    fields("minSize", _minSize);
    fields("lines", _lines);
    fields("upper", _upperCase);
    fields("shadow", _shadow);
    fields("outline", _outline);
    fields("outlineColor", _outlineColor);
    fields("align", _align);
    fields("overflow", _overflow);
    fields("lineSpacing", _lineSpacing);
    fields("markup", _markup);
}

void Label::CheckContent(ContentReport& report) {
    report.RequireText(_key);
    if (!Theme::Current().FindStyle(_style)) report.Error("the theme has no text style \"" + _style + "\"");
}

const TextStyle& Label::Style() const {
    static const TextStyle plain;
    const TextStyle* style = Theme::Current().FindStyle(_style);
    return style ? *style : plain;
}

Color Label::DefaultColor() const {
    return Theme::ColorNamed(Style().color);
}

const std::string& Label::Text() const {
    // A keyed text is fetched again once the source's version differs from the one it was read at.
    if (!_key.empty() && _textVersion != TextSource::Version()) {
        _textVersion = TextSource::Version();
        _text = TextSource::Get(_key);
    }
    return _text;
}

void Label::Reshape() {
    // Only marked here, so that several changes in a row cost one reshaping, at the next use.
    if (_setting) _setting->stale = true;
    SetVerticesDirty();
    if (IsActiveAndEnabled()) WidgetSystem::Invalidate(WidgetChange::Layout);
}

void Label::SetText(std::string text) {
    // Dropped even if the text is the same, or Text() would later replace it with the key's text.
    _key.clear();
    if (text == _text) return;
    _text = std::move(text);
    Reshape();
}

void Label::SetKey(std::string key) {
    if (key == _key) return;
    _key = std::move(key);
    _text.clear();
    // Makes Text() look the new key up, provided the source's version is not 0.
    _textVersion = 0;
    Reshape();
}

void Label::SetStyle(std::string style) {
    if (AssignDrawn(_style, style)) Reshape();
}

float Label::FontSize() const {
    return _size ? *_size : Style().size;
}

void Label::SetFontSize(float size) {
    if (AssignDrawn(_size, std::optional(size))) Reshape();
}

void Label::SetMinFontSize(float size) {
    if (AssignDrawn(_minSize, std::optional(size))) Reshape();
}

const std::string& Label::Font() const {
    return _font.empty() ? Style().font : _font;
}

void Label::SetFont(std::string font) {
    if (AssignDrawn(_font, font)) Reshape();
}

void Label::SetAlignment(Alignment alignment) {
    // Alignment only moves finished lines, so nothing is reshaped.
    AssignDrawn(_align, alignment);
}

int Label::MaxLines() const {
    return _lines ? *_lines : Style().lines;
}

void Label::SetMaxLines(int lines) {
    if (AssignDrawn(_lines, std::optional(lines))) Reshape();
}

void Label::SetOverflow(TextOverflow overflow) {
    if (AssignDrawn(_overflow, overflow)) Reshape();
}

void Label::SetLineSpacing(float factor) {
    if (AssignDrawn(_lineSpacing, factor)) Reshape();
}

void Label::SetMarkup(bool enabled) {
    if (AssignDrawn(_markup, enabled)) Reshape();
}

void Label::SetOutline(float width, Color color) {
    AssignDrawn(_outline, std::optional(width));
    AssignDrawn(_outlineColor, color);
}

Label::Setting& Label::Shaped() {
    // For a keyed label, a new text version makes the glyphs outdated without a setter having run.
    if (_setting && !_setting->stale && (_key.empty() || _setting->textVersion == TextSource::Version())) {
        return *_setting;
    }
    const bool changed = _setting != nullptr;
    if (!_setting) _setting = std::make_unique<Setting>();
    Setting& setting = *_setting;
    const TextStyle& style = Style();
    const bool upperCase = _upperCase.value_or(style.upperCase);
    TextFormat& format = setting.format;
    if (!changed || format.font != Font() || format.size != FontSize() || format.tracking != style.tracking ||
        format.lineSpacing != _lineSpacing || format.upperCase != upperCase) {
        format = {.font = Font(),
                  .size = FontSize(),
                  .tracking = style.tracking,
                  .lineSpacing = _lineSpacing,
                  .upperCase = upperCase};
        // Its glyphs were made for the old format; Fitted() shapes a new one when a cut needs it.
        setting.ellipsis.reset();
    }
    if (_markup) {
        ParseMarkup(Text(), {&Theme::FindColor, &FindInlineIcon}, setting.styled);
    } else {
        PlainText(Text(), setting.styled);
    }
    setting.text.Reshape(setting.styled, setting.format, FontLibrary::Instance());
    // Drawn at a whole size: the set size rounded and made positive, then enlarged for Arabic and rounded again,
    // halves to the even size (the default rounding mode of `std::rint`). The shaper orders an Arabic text's lines
    // right to left as it wraps them.
    const float wholeSize = std::abs(std::rint(FontSize()));
    // With a multiplier of 1.25, a set size of 17.6 becomes 18, then 22.5, then 22.
    setting.fontSize = std::rint(wholeSize * LocalizationHelper::GetLanguageFontMultiplier(setting.styled.characters));
    // With unlimited width only the breaks in the text itself remain, which gives the natural
    // width.
    setting.text.Wrap(setting.fontSize, Infinity, setting.spare);
    setting.naturalWidth = setting.spare.size.x;
    setting.textVersion = TextSource::Version();
    setting.stale = false;
    setting.room.reset();
    setting.cut = false;
    setting.measuredWidth.reset();
    // A new text version gets here without Reshape(), so the mesh has to be marked as well.
    if (changed) SetVerticesDirty();
    return setting;
}

Label::Setting& Label::Fitted(Vector2 size) {
    Setting& setting = Shaped();
    if (setting.room == size) return setting;
    setting.room = size;

    const TextRoom room{size, MaxLines()};
    const float minimum =
        _overflow == TextOverflow::Shrink ? _minSize.value_or(SmallestReadableSize) : setting.fontSize;
    // Unless shrinking is on, both limits are equal and the text keeps its size. The smaller value
    // is taken so that a text of size 10 is not raised to a minimum of 12.
    setting.text.Fit(std::min(minimum, setting.fontSize), setting.fontSize, room, setting.block, setting.spare);
    // A copy is cut first, with no room kept for the ellipsis, to learn whether the text fits at
    // all. Cutting the block with the ellipsis's width right away would shorten a text that just
    // fits.
    setting.trial = setting.block;
    setting.cut = _overflow != TextOverflow::Overflow && setting.text.Truncate(setting.trial, room, 0);
    if (setting.cut) {
        if (!setting.ellipsis) setting.ellipsis.emplace(PlainText("…"), setting.format, FontLibrary::Instance());
        // At size 1 the width comes out per unit of font size, so it holds for whatever size was
        // fitted.
        setting.ellipsis->Wrap(1, Infinity, setting.spare);
        setting.text.Truncate(setting.block, room, setting.spare.size.x);
    }
    return setting;
}

Vector2 Label::PrintedSize() {
    // Layout has to be up to date first, or the text would be fitted to an old rectangle.
    WidgetSystem::UpdateNow();
    return Fitted(GetRect().Size()).block.size;
}

float Label::FittedFontSize() {
    WidgetSystem::UpdateNow();
    return Fitted(GetRect().Size()).block.fontSize;
}

int Label::LineCount() {
    WidgetSystem::UpdateNow();
    return static_cast<int>(Fitted(GetRect().Size()).block.lines.size());
}

float Label::PreferredWidth() {
    return std::ceil(Shaped().naturalWidth);
}

float Label::PreferredHeight(float width) {
    Setting& setting = Shaped();
    // Keeps the answer for one width; Shaped() drops it whenever it sets the text again.
    if (setting.measuredWidth != width) {
        TextBlock& block = setting.spare;
        setting.text.Wrap(setting.fontSize, MaxLines() == 1 ? Infinity : width, block);
        const auto lines = static_cast<float>(block.lines.size());
        const float shown = MaxLines() > 1 ? std::min(static_cast<float>(MaxLines()), lines) : lines;
        setting.measuredWidth = width;
        // A line limit above 1 takes its share of the height: 3 of 5 lines that are 100 high give
        // 60. The small subtraction keeps 60.0004 from being rounded up to 61.
        setting.measuredHeight = std::ceil(block.size.y * shown / lines - 1e-3F);
    }
    return setting.measuredHeight;
}

void Label::OnLayout() {
    // Shapes now, so that a keyed label notices a new text version and marks its mesh.
    if (!_key.empty()) Shaped();
}

// Gives a box to each glyph of the fitted lines; an ellipsis gets none.
std::vector<Label::CharacterBox> Label::CharacterBoxes() {
    const Setting& setting = Fitted(GetRect().Size());
    const Rect area = GetRect().LocalRect();
    const float fontSize = setting.block.fontSize;
    std::vector<CharacterBox> boxes;
    // As AddText places the lines.
    float top = area.Top() - (area.height - setting.block.size.y) * (1 - _align.y);
    for (const TextLine& line : setting.block.lines) {
        float x = area.x + (area.width - line.width * fontSize) * _align.x;
        const float height = line.height * fontSize;
        for (std::size_t index = line.first; index < line.last; ++index) {
            const ShapedGlyph& glyph = setting.text.Glyphs()[index];
            const float advance = glyph.advance * fontSize;
            const char32_t code =
                glyph.character < setting.text.Characters().size() ? setting.text.Characters()[glyph.character] : 0;
            boxes.push_back({glyph.character, code, Rect{x, top - height, advance, height}});
            x += advance;
        }
        top -= height;
    }
    return boxes;
}

void Label::BuildMesh(WidgetMesh& mesh, const Rect& area, float pixel) {
    // The true size, not the area rounded to pixels, so that line breaks are the same on every screen.
    const Setting& setting = Fitted(GetRect().Size());
    const auto paint = [&](const TextPaint& pass) {
        AddText(mesh, setting.text, setting.block, setting.cut ? &*setting.ellipsis : nullptr, area, _align, pass,
                pixel);
    };
    const Color color = GetColor();
    const float outline = _outline.value_or(Style().outline);
    if (_shadow.value_or(Style().shadow)) {
        // A sixteenth of the font size in whole screen pixels, at least one: size 40 with a pixel
        // of 1 gives 2.5, rounded to 3.
        const float drop = std::max(std::round(setting.block.fontSize / 16 / pixel), 1.0F) * pixel;
        paint({.color = Color::Black.WithAlpha(color.a / 2), .outline = outline, .offset = {0, -drop}});
    }
    if (outline > 0) {
        paint({.color = _outlineColor.WithAlpha(_outlineColor.a * color.a), .outline = outline, .offset = {}});
    }
    // Painted last, to lie on top. Only this pass uses markup colours, so shadow and outline stay
    // in one colour.
    paint({.color = color, .usesMarkupColors = true, .offset = {}});
}

}  // namespace karvex
