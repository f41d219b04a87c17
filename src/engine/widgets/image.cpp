/*
 * Draws an icon, a texture or a plain shape into a widget's mesh and tells layout the size it
 * prefers. The sprite or texture is resolved on first use and the result kept until the sprite
 * changes; that result decides how the mesh is built. Layers are added from back to front, and a
 * partial fill is cut out of the finished triangles, except that straight bars of a plain shape
 * are built shorter from the start.
 */
#include "engine/widgets/image.h"

#include <algorithm>
#include <cmath>

#include "engine/content/content_check.h"
#include "engine/math/scalar.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"
#include "engine/text/glyph_atlas.h"
#include "engine/widgets/rect_transform.h"

namespace karvex {
namespace {

constexpr float IconSize = 32;
constexpr float ShadowAlpha = 0.45F;
// Has no width or height, so the whole of a plain shape samples one point of the atlas.
constexpr Rect SolidUv{GlyphAtlas::SolidUv.x, GlyphAtlas::SolidUv.y, 0, 0};

Vector2 SizeOf(const Texture& texture) {
    // At least 1 by 1, because these sizes are used as divisors.
    return {static_cast<float>(std::max(texture.Width(), 1)), static_cast<float>(std::max(texture.Height(), 1))};
}

Rect ScaledAboutCenter(const Rect& area, Vector2 factor) {
    const Vector2 half = Vector2::Scale(area.Size(), factor) / 2;
    return Rect::FromMinMax(area.Center() - half, area.Center() + half);
}

Rect Moved(const Rect& area, Vector2 offset) {
    return {area.x + offset.x, area.y + offset.y, area.width, area.height};
}

}  // namespace

KARVEX_COMPONENT(Image);

void Image::Describe(Fields& fields) {
    Widget::Describe(fields);
    fields("sprite", _sprite).Alias("icon");
    fields("texture", _texture);
    fields("picture", _isPicture);
    fields("uv", _uv);
    fields("fit", _fit);
    fields("slice", _slice);
    fields("radius", _shape.radius);
    fields("cut", _shape.cut);
    fields("slant", _shape.slant);
    fields("circle", _shape.circle);
    fields("ring", _shape.ring);
    fields("soft", _shape.softness);
    fields("gradient", _gradient);
    fields("direction", _direction);
    fields("border", _border);
    fields("borderColor", _borderColor);
    fields("shadow", _shadow);
    fields("glow", _glow);
    fields("glowColor", _glowColor);
    fields("fill", _fillAmount);
    fields("fillDirection", _fillDirection);
}

void Image::CheckContent(ContentReport& report) {
    if (!_sprite.Name().empty() && !Sprite::Exists(_sprite.Name())) {
        report.Error("there is no sprite, icon or picture named \"" + _sprite.Name() + "\"");
    }
}

const SpritePicture& Image::Picture() const {
    // A texture from content wins over the sprite. Code that changes either must reset `_picture`,
    // or the old picture stays.
    if (!_picture) _picture = (_texture ? Sprite(_texture) : _sprite).Resolve();
    return *_picture;
}

void Image::OnCloned(const Component& original) {
    Widget::OnCloned(original);
    // Not among the described fields, so it is copied by hand; otherwise the clone would recolour
    // a gradient set by code as if content had given it.
    _isGradientFromCode = static_cast<const Image&>(original)._isGradientFromCode;
}

float Image::Fade() const {
    // A content alpha of 0.8 and a present alpha of 0.4 give 0.5. A content alpha of 0 allows no
    // ratio and gives 1.
    return ContentColor().a > 0 ? Clamp01(Alpha() / ContentColor().a) : 1;
}

std::optional<Color> Image::FarColor() const {
    if (!_gradient || _isGradientFromCode) return _gradient;
    const Color original = ContentColor();
    const bool isRecolored = GetColor().WithAlpha(1) != original.WithAlpha(1);
    // After recolouring, the far end keeps its brightness relative to the near end: if content
    // went from grey level 0.8 to 0.4, the far end becomes the new colour at half strength. The
    // floor of 0.01 keeps a black original from dividing by zero.
    const Color far =
        isRecolored ? GetColor() * (_gradient->Grayscale() / std::max(original.Grayscale(), 0.01F)) : *_gradient;
    return far.WithAlpha(_gradient->a * Fade());
}

void Image::SetSprite(const Sprite& sprite) {
    if (sprite == _sprite && !_texture && _isPicture) return;
    _sprite = sprite;
    _texture.Reset();
    _isPicture = true;
    _picture.reset();
    SetVerticesDirty();
    if (IsActiveAndEnabled()) WidgetSystem::Invalidate(WidgetChange::Layout);
}

Ref<Texture> Image::GetTexture() const {
    return Picture().texture;
}

void Image::SetUvRect(const Rect& uv) {
    AssignDrawn(_uv, uv);
}

void Image::SetFit(ImageFit fit) {
    AssignDrawn(_fit, fit);
}

void Image::SetNativeSize() {
    // Only the shown part counts: with a UV rectangle 0.5 wide, a texture 200 wide gives 100.
    if (const Ref<Texture> texture = GetTexture()) GetRect().SetSize(Vector2::Scale(SizeOf(*texture), _uv.Size()));
}

void Image::SetFillAmount(float amount) {
    // Not a number, as from a progress of 0 / 0, counts as empty.
    AssignDrawn(_fillAmount, std::isnan(amount) ? 0 : Clamp01(amount));
}

void Image::SetFillDirection(FillDirection direction) {
    AssignDrawn(_fillDirection, direction);
}

void Image::SetShape(const FlatShape& shape) {
    _shape = shape;
    SetVerticesDirty();
}

void Image::SetGradient(std::optional<Color> farColor) {
    AssignDrawn(_gradient, farColor);
    // From here on FarColor() returns the colour as given, without recolouring or fading it.
    AssignDrawn(_isGradientFromCode, true);
}

void Image::SetBorder(float width, Color color) {
    AssignDrawn(_border, width);
    SetBorderColor(color);
}

void Image::SetBorderColor(Color color) {
    AssignDrawn(_borderColor, color);
}

float Image::PreferredWidth() {
    if (Picture().icon) return IconSize * Picture().iconAspect;
    return Picture().texture ? SizeOf(*Picture().texture).x : NoPreference;
}

float Image::PreferredHeight(float width) {
    if (Picture().icon) return IconSize;
    if (!Picture().texture) return NoPreference;
    const Vector2 size = SizeOf(*Picture().texture);
    // Shrinks with the width but does not grow past the texture: 200 by 100 gives 50 at width 100
    // and 100 at width 400.
    return size.y * std::min(width / size.x, 1.0F);
}

bool Image::StopsTouchesByDefault() const {
    return !_isPicture && !_sprite && !_texture && _shape.ring <= 0 && _shape.softness <= 0;
}

void Image::BuildMesh(WidgetMesh& mesh, const Rect& area, float pixel) {
    if (_fillAmount <= 0 || area.IsEmpty()) return;
    const bool isRadial = _fillDirection == FillDirection::Radial || _fillDirection == FillDirection::RadialReverse;
    // The first kind that applies is drawn. A picture that resolved to neither icon nor texture,
    // and has no material, adds nothing.
    if (Picture().icon) {
        AddIcon(mesh, area, pixel);
    } else if (Picture().texture) {
        AddTexture(mesh, area, pixel);
    } else if (GetMaterial()) {
        mesh.AddQuad(area, _uv, GetColor());
    } else if (!_isPicture && !_sprite) {
        // A bar keeps its rounded or slanted end by being drawn shorter instead of cut.
        const bool shortens = !isRadial && !_shape.circle;
        AddPlainShape(mesh, shortens ? FilledPart(area) : area, pixel);
        if (shortens) return;
    }
    // Clipping works on the whole mesh, so shadow and border are cut along with the picture, as
    // would be whatever the mesh held before.
    if (_fillAmount < 1) CutToFill(mesh, area);
}

void Image::AddIcon(WidgetMesh& mesh, const Rect& area, float pixel) const {
    const float size = std::min(area.width / Picture().iconAspect, area.height);
    // The pen sits on the baseline, so the centred box is raised by the part of the icon that
    // hangs below it.
    const Vector2 fromCorner =
        (area.Size() - Vector2{size * Picture().iconAspect, size}) / 2 + Vector2{0, size * FontLibrary::IconDescent};
    const Vector2 pen =
        area.Min() + Vector2{std::round(fromCorner.x / pixel), std::round(fromCorner.y / pixel)} * pixel;
    const auto add = [&](Vector2 at, float outline, Color color) {
        // Glyphs are asked for in screen pixels and scaled back: with a pixel of 0.5 units, size
        // 32 needs a 64 pixel glyph.
        const GlyphPicture glyph = FontLibrary::Instance().Picture(*Picture().icon, size / pixel, outline / pixel);
        mesh.AddQuad(Rect::FromMinMax(at + glyph.min * pixel, at + glyph.max * pixel),
                     Rect::FromMinMax(glyph.uvAtMin, glyph.uvAtMax), color);
    };
    if (_shadow > 0) add(pen - Vector2{0, _shadow}, _border, Color::Black.WithAlpha(ShadowAlpha * Alpha()));
    if (_border > 0) add(pen, _border, _borderColor.WithAlpha(_borderColor.a * Alpha()));
    add(pen, 0, GetColor());
    if (_gradient) {
        const Color32 bottom = Color32::From(*FarColor());
        // The last quad is the icon itself, and its first and last corners are the lower two, as
        // AddQuad orders them. A quad added in between would be coloured instead.
        mesh.vertices.end()[-4].color = mesh.vertices.end()[-1].color = bottom;
    }
}

void Image::AddTexture(WidgetMesh& mesh, Rect area, float pixel) const {
    const Vector2 textureSize = SizeOf(*Picture().texture);
    if (_slice != Insets{}) return AddSlices(mesh, area, textureSize);

    Rect uv = _uv;
    // How much wider the shown texture is than the area, in proportion. A 200 by 100 texture in a
    // square gives 2: Contain halves the drawn height, Cover shows the middle half of the
    // texture's width. `abs` allows for a mirrored UV rectangle.
    const float excess = std::abs(textureSize.x * uv.width / (textureSize.y * uv.height)) / (area.width / area.height);
    if (_fit == ImageFit::Contain) {
        area = ScaledAboutCenter(area, {std::min(excess, 1.0F), std::min(1 / excess, 1.0F)});
    } else if (_fit == ImageFit::Cover) {
        uv = ScaledAboutCenter(uv, {std::min(1 / excess, 1.0F), std::min(excess, 1.0F)});
    }
    if (_shape.radius > 0 || _shape.circle || _shape.cut > 0 || _shape.slant != 0 || _gradient) {
        AddShape(mesh, area, _shape, {GetColor(), FarColor(), _direction, uv}, pixel);
    } else {
        mesh.AddQuad(area, uv, GetColor());
    }
}

void Image::AddSlices(WidgetMesh& mesh, const Rect& area, Vector2 textureSize) const {
    const Vector2 low{_slice.left, _slice.bottom};
    const Vector2 high{_slice.right, _slice.top};
    // Borders are as many units wide as they have texels. Where they do not fit, all shrink by one
    // factor, which keeps the corners' proportions: 20 + 20 in a width of 30 gives 0.75, or 15
    // each.
    const float squeeze = std::min({1.0F, area.width / (low.x + high.x), area.height / (low.y + high.y)});
    const Vector2 texel{1 / textureSize.x, 1 / textureSize.y};
    const Vector2 points[] = {area.Min(), area.Min() + low * squeeze, area.Max() - high * squeeze, area.Max()};
    const Vector2 uvs[] = {_uv.Min(), _uv.Min() + Vector2::Scale(low, texel), _uv.Max() - Vector2::Scale(high, texel),
                           _uv.Max()};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const auto cell = [&](const Vector2* lines) {
                return Rect::FromMinMax({lines[column].x, lines[row].y}, {lines[column + 1].x, lines[row + 1].y});
            };
            mesh.AddQuad(cell(points), cell(uvs), GetColor());
        }
    }
}

void Image::AddPlainShape(WidgetMesh& mesh, const Rect& area, float pixel) const {
    const auto addBlur = [&](const Rect& where, float reach, Color color) {
        FlatShape blurred = _shape;
        // A reach of 10 gives softness 20 and 5 more radius. Without the ring, a hollow shape
        // still throws a full shadow.
        blurred.softness = reach * 2;
        blurred.radius += reach / 2;
        blurred.ring = 0;
        AddShape(mesh, where, blurred, {.color = color, .gradient = {}, .uv = SolidUv}, pixel);
    };
    if (_shadow > 0) addBlur(Moved(area, {0, -_shadow * 0.4F}), _shadow, Color::Black.WithAlpha(ShadowAlpha * Alpha()));
    if (_glow > 0) addBlur(area, _glow, _glowColor.value_or(GetColor().WithAlpha(Alpha() * 0.6F)));
    AddShape(mesh, area, _shape, {GetColor(), FarColor(), _direction, SolidUv}, pixel);
    if (_border > 0) {
        FlatShape outline = _shape;
        outline.ring = _border;
        // Takes Fade() rather than the alpha, so a panel that content made translucent keeps a
        // border of full strength until it is faded.
        AddShape(mesh, area, outline,
                 {.color = _borderColor.WithAlpha(_borderColor.a * Fade()), .gradient = {}, .uv = SolidUv}, pixel);
    }
}

Rect Image::FilledPart(const Rect& area) const {
    const float rest = 1 - _fillAmount;
    switch (_fillDirection) {
        // The gap lies on the side the fill grows towards: 200 wide at 0.25 gets an inset of 150,
        // leaving 50.
        case FillDirection::Right: return Insets{.right = area.width * rest}.Shrink(area);
        case FillDirection::Left: return Insets{.left = area.width * rest}.Shrink(area);
        case FillDirection::Up: return Insets{.top = area.height * rest}.Shrink(area);
        case FillDirection::Down: return Insets{.bottom = area.height * rest}.Shrink(area);
        default: return area;
    }
}

void Image::CutToFill(WidgetMesh& mesh, const Rect& area) const {
    const Rect part = FilledPart(area);
    const float sweep = 360 * _fillAmount;
    switch (_fillDirection) {
        case FillDirection::Right: return mesh.Clip(part.Max(), Vector2::Left);
        case FillDirection::Left: return mesh.Clip(part.Min(), Vector2::Right);
        case FillDirection::Up: return mesh.Clip(part.Max(), Vector2::Down);
        case FillDirection::Down: return mesh.Clip(part.Min(), Vector2::Up);
        case FillDirection::Radial: return mesh.ClipToSweep(area.Center(), 0, sweep);
        // Ends at the top instead of starting there: a fill of 0.25 sweeps from -90 to 0, the
        // upper left quarter.
        case FillDirection::RadialReverse: return mesh.ClipToSweep(area.Center(), -sweep, sweep);
    }
}

}  // namespace karvex
