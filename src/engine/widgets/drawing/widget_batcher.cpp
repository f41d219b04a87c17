#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/device/screen.h"
#include "engine/render/graphics.h"
#include "engine/render/material.h"
#include "engine/render/screen_batch.h"
#include "engine/render/world_text.h"
#include "engine/scene/engine.h"
#include "engine/scene/global.h"
#include "engine/scene/scene_object.h"
#include "engine/text/font_library.h"
#include "engine/text/glyph_atlas.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/widget.h"
#include "engine/widgets/widget_tree.h"

namespace karvex {
namespace {

/// How far shadows and glows may reach beyond a widget, in canvas units.
constexpr float LongestReach = 64;

/// The share of the screen from which a plain shape draws in a batch of its own, without the glyph atlas. A software
/// device spends about as much on the texture look-ups of one such shape as on the rest of its drawing; below it, the
/// draws that cards and their labels would split into cost more than the look-ups that they spare.
constexpr float LeastPlainShare = 1.0F / 8;

/// Takes a widget's own space to screen pixels.
struct ScreenMapping {
    Vector2 origin;
    Vector2 right;
    Vector2 up;

    Vector2 operator()(Vector2 point) const { return origin + right * point.x + up * point.y; }
};

Vector2 Rounded(Vector2 value) {
    return {std::round(value.x), std::round(value.y)};
}

/// Sides of the polygon that stands for a round mask's ellipse: enough that at the sizes of icons no corner shows.
constexpr int EllipseSides = 48;

/// Cuts a mesh, in screen pixels, to the ellipse that fits `bounds`: each triangle is clipped to the inscribed polygon,
/// its texture coordinates, colours and coverage carried along.
WidgetMesh ClipToEllipse(const WidgetMesh& mesh, const Rect& bounds) {
    std::array<Vector2, EllipseSides> corners;
    const Vector2 centre = bounds.Center();
    const Vector2 radii = bounds.Size() / 2;
    for (int i = 0; i < EllipseSides; ++i) {
        const float angle = 2 * std::numbers::pi_v<float> * static_cast<float>(i) / EllipseSides;
        corners[i] = centre + Vector2{radii.x * std::cos(angle), radii.y * std::sin(angle)};
    }
    WidgetMesh clipped;
    std::vector<WidgetVertex> polygon;
    std::vector<WidgetVertex> kept;
    for (std::size_t first = 0; first + 2 < mesh.indices.size(); first += 3) {
        polygon = {mesh.vertices[mesh.indices[first]], mesh.vertices[mesh.indices[first + 1]],
                   mesh.vertices[mesh.indices[first + 2]]};
        for (int i = 0; i < EllipseSides && !polygon.empty(); ++i) {
            const Vector2 from = corners[i];
            const Vector2 along = corners[(i + 1) % EllipseSides] - from;
            // Counter-clockwise corners: the inside is to the left of each side.
            const auto inside = [&](const WidgetVertex& vertex) {
                const Vector2 offset = vertex.position - from;
                return along.x * offset.y - along.y * offset.x;
            };
            kept.clear();
            for (std::size_t j = 0; j < polygon.size(); ++j) {
                const WidgetVertex& a = polygon[j];
                const WidgetVertex& b = polygon[(j + 1) % polygon.size()];
                const float da = inside(a);
                const float db = inside(b);
                if (da >= 0) kept.push_back(a);
                if ((da >= 0) != (db >= 0)) kept.push_back(WidgetVertex::Lerp(a, b, da / (da - db)));
            }
            std::swap(polygon, kept);
        }
        if (polygon.size() < 3) continue;
        const auto base = static_cast<std::uint32_t>(clipped.vertices.size());
        clipped.vertices.insert(clipped.vertices.end(), polygon.begin(), polygon.end());
        for (std::uint32_t k = 1; k + 1 < polygon.size(); ++k) {
            clipped.indices.insert(clipped.indices.end(), {base, base + k, base + k + 1});
        }
    }
    return clipped;
}

Color32 Shade(const WidgetVertex& vertex, Color tint, float saturation) {
    Color color = vertex.color.ToColor();
    if (saturation < 1) {
        const float gray = color.Grayscale();
        color = Color::Lerp({gray, gray, gray, color.a}, color, saturation);
    }
    color.a *= vertex.coverage;
    return Color32::From(color * tint);
}

/// Joins the meshes of all visible widgets into as few draws as their textures and masks allow.
class WidgetBatcher : public Tracked {
public:
    void Submit() {
        WidgetSystem::UpdateNow();
        const WidgetTree& tree = WidgetTree::Instance();
        if (tree.DrawOrder().empty()) return;
        GlyphAtlas& atlas = FontLibrary::Instance().Atlas();
        // A full atlas starts over, which spoils the meshes built before; one more round mends them.
        for (int round = 0; round < 2; ++round) {
            if (_lookVersion == tree.LookVersion() && _atlasGeneration == atlas.Generation()) break;
            _lookVersion = tree.LookVersion();
            _atlasGeneration = atlas.Generation();
            Rebuild(tree);
        }
        const Texture& atlasTexture = GlyphAtlasTexture();
        for (const Batch& batch : _batches) {
            const Texture* plain = batch.material || batch.isPlain ? nullptr : &atlasTexture;
            Graphics::Submit({&_mesh, batch.range, batch.texture ? batch.texture.Get() : plain, batch.material.Get(),
                              batch.clip, batch.sortingOrder});
        }
    }

private:
    struct Batch {
        Ref<Texture> texture;
        Ref<Material> material;
        std::optional<Rect> clip;
        int sortingOrder = 0;
        SubMesh range;
        /// Holds only plain shapes, which draw the same without the atlas.
        bool isPlain = false;
    };

    void Rebuild(const WidgetTree& tree) {
        ++WidgetSystem::Statistics().batchRebuilds;
        _mesh.Clear();
        _batches.clear();
        for (const WidgetNode* node : tree.DrawOrder()) {
            if (node->rect && !node->widgets.empty() && node->look.tint.a >= WidgetLook::Invisible) AddNode(*node);
        }
        _mesh.Apply();
    }

    void AddNode(const WidgetNode& node) {
        const float scale = Canvas::ScaleFactor();
        const Rect box = node.rect->ScreenRect();
        const Vector2 reach = Vector2::One * (LongestReach * scale);
        if (!Rect::FromMinMax(box.Min() - reach, box.Max() + reach).Overlaps(node.look.clip)) return;

        // The mesh is built for a whole number of pixels and starts on one, which keeps text and edges sharp.
        const Rect local = node.rect->LocalRect();
        const Vector2 size = Vector2::Max(Rounded(local.Size() * scale), Vector2::One) / scale;
        const Rect area{local.x, local.y, local.width > 0 ? size.x : 0, local.height > 0 ? size.y : 0};
        const Transform& transform = node.rect->GetTransform();
        ScreenMapping mapping{transform.Position().XY() * node.look.scale + node.look.offset,
                              transform.TransformVector(Vector3::Right).XY() * node.look.scale,
                              transform.TransformVector(Vector3::Up).XY() * node.look.scale};
        if (Vector2::Distance(mapping.right, {scale, 0}) < 1e-4F) {
            mapping.origin += Rounded(mapping(area.Min())) - mapping(area.Min());
        }
        for (const Ref<Widget>& widget : node.widgets) {
            if (widget) AddMesh(*widget, widget->MeshFor(area, 1 / scale), mapping, node);
        }
    }

    void AddMesh(const Widget& widget, const WidgetMesh& mesh, const ScreenMapping& mapping, const WidgetNode& node) {
        if (mesh.indices.empty() || IsClear(widget, mesh, node)) return;
        if (node.look.ellipse) {
            WidgetMesh onScreen = mesh;
            for (WidgetVertex& vertex : onScreen.vertices) vertex.position = mapping(vertex.position);
            const WidgetMesh clipped = ClipToEllipse(onScreen, *node.look.ellipse);
            if (clipped.indices.empty()) return;
            AddMeshOnScreen(widget, clipped, node);
            return;
        }
        const auto first = static_cast<std::uint32_t>(_mesh.vertices.size());
        const Color tint = node.look.tint * widget.Tint();
        Vector2 min = mapping(mesh.vertices.front().position);
        Vector2 max = min;
        for (const WidgetVertex& vertex : mesh.vertices) {
            const Vector2 position = mapping(vertex.position);
            min = Vector2::Min(min, position);
            max = Vector2::Max(max, position);
            _mesh.vertices.push_back(
                {Vector3::From(position), {}, vertex.uv, Shade(vertex, tint, node.look.saturation)});
        }
        BatchFor(widget, node, Rect::FromMinMax(min, max), IsSolid(mesh)).range.indexCount += mesh.indices.size();
        for (const std::uint32_t index : mesh.indices) _mesh.indices.push_back(first + index);
    }

    void AddMeshOnScreen(const Widget& widget, const WidgetMesh& mesh, const WidgetNode& node) {
        const auto first = static_cast<std::uint32_t>(_mesh.vertices.size());
        const Color tint = node.look.tint * widget.Tint();
        Vector2 min = mesh.vertices.front().position;
        Vector2 max = min;
        for (const WidgetVertex& vertex : mesh.vertices) {
            min = Vector2::Min(min, vertex.position);
            max = Vector2::Max(max, vertex.position);
            _mesh.vertices.push_back(
                {Vector3::From(vertex.position), {}, vertex.uv, Shade(vertex, tint, node.look.saturation)});
        }
        BatchFor(widget, node, Rect::FromMinMax(min, max), IsSolid(mesh)).range.indexCount += mesh.indices.size();
        for (const std::uint32_t index : mesh.indices) _mesh.indices.push_back(first + index);
    }

    /// Reads the atlas only at its solid corner, which multiplies its colour by one: a plain shape.
    static bool IsSolid(const WidgetMesh& mesh) {
        return std::ranges::all_of(mesh.vertices,
                                   [](const WidgetVertex& vertex) { return vertex.uv == GlyphAtlas::SolidUv; });
    }

    /// Blended in at no opacity, the mesh changes no pixel, however much of the screen it covers (a full-screen image
    /// that only holds a panel's place, say), and the drawing is spared its every pixel.
    static bool IsClear(const Widget& widget, const WidgetMesh& mesh, const WidgetNode& node) {
        if (widget.GetMaterial()) return false;
        const Color tint = node.look.tint * widget.Tint();
        return std::ranges::all_of(mesh.vertices, [&](const WidgetVertex& vertex) {
            return Shade(vertex, tint, node.look.saturation).a == 0;
        });
    }

    /// A large plain shape (a dimmed screen, a panel) starts a batch without the atlas, which spares a texture look-up
    /// at each of its pixels, and the plain shapes after it join that batch; a small one joins the text around it.
    Batch& BatchFor(const Widget& widget, const WidgetNode& node, const Rect& box, bool isSolid) {
        const std::optional<Rect> clip = node.look.isClipped ? std::optional(node.look.clip) : std::nullopt;
        const Ref<Texture> texture = widget.DrawnTexture();
        const bool isPlain = isSolid && !texture && !widget.GetMaterial();
        const auto spares = [&](const std::optional<Rect>& mask) {
            return !mask || (mask->Contains(box.Min()) && mask->Contains(box.Max()));
        };
        if (!_batches.empty()) {
            Batch& last = _batches.back();
            const bool isCutAlike = last.clip == clip || (spares(last.clip) && spares(clip));
            const bool joins = last.isPlain ? isPlain : !isPlain || !IsLarge(box);
            if (isCutAlike && joins && last.texture == texture && last.material == widget.GetMaterial() &&
                last.sortingOrder == node.sortingOrder) {
                return last;
            }
        }
        const SubMesh range{static_cast<std::uint32_t>(_mesh.indices.size()), 0};
        return _batches.emplace_back(
            Batch{texture, widget.GetMaterial(), clip, node.sortingOrder, range, isPlain && IsLarge(box)});
    }

    static bool IsLarge(const Rect& box) {
        const Rect shown =
            box.Intersection({0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
        return std::max(shown.width, 0.0F) * std::max(shown.height, 0.0F) >=
               LeastPlainShare * static_cast<float>(Screen::Width() * Screen::Height());
    }

    Mesh _mesh;
    std::vector<Batch> _batches;
    int _lookVersion = -1;
    int _atlasGeneration = 0;
};

Global<WidgetBatcher> batcher;

void SubmitEachFrame() {
    Graphics::FrameStarting().Subscribe(&*batcher, &WidgetBatcher::Submit);
}

}  // namespace

KARVEX_STARTUP_HOOK(Startup::EngineCreated, SubmitEachFrame);

}  // namespace karvex
