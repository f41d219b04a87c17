/*
 * Works out which renderers of a template can be seen from each cell of a grid, and writes the
 * answer as a template. BakeOcclusion instantiates the template, numbers its renderers, sizes the
 * grid by the colliders and casts lines from several viewpoints per cell to sample points on each
 * renderer's bounds. OcclusionTemplate then turns the lists of ids into text, storing a cell as
 * its difference from its neighbour where that is shorter. Both rely on the same cell order, with
 * x running fastest, then z, then y, and on ids that ascend within a cell.
 */
#include "content/occlusion_bake.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <set>
#include <sstream>

#include "base/errors.h"
#include "engine/content/resources.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/renderer.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "game/graphics/rendering/occlusion.h"

namespace karvex::content {
namespace {

using Ids = std::vector<std::uint16_t>;

/// A lattice of points over the bounds, kept a little inside them so that a point on a face is not on a neighbour's.
std::vector<Vector3> SamplePoints(const Bounds& bounds, int perEdge) {
    const Vector3 min = bounds.center - bounds.extents * 0.98F;
    // Extents are half the size, so 0.98 of them on either side makes a span of 1.96. With an
    // extent of 10 around 0 and 6 points per edge, they run from -9.8 to 9.8 in steps of 3.92, 216
    // points in all. One point per edge would divide by zero.
    const Vector3 step = perEdge > 1 ? bounds.extents * 1.96F / static_cast<float>(perEdge - 1) : Vector3::Zero;
    std::vector<Vector3> points;
    for (int i = 0; i < perEdge; ++i) {
        for (int j = 0; j < perEdge; ++j) {
            for (int k = 0; k < perEdge; ++k) {
                points.push_back(min + Vector3(step.x * static_cast<float>(i), step.y * static_cast<float>(j),
                                               step.z * static_cast<float>(k)));
            }
        }
    }
    // A single sample would otherwise sit in the minimum corner, and zero samples would leave a
    // renderer that no line can find.
    if (perEdge <= 1) points = {bounds.center};
    return points;
}

bool Sees(Vector3 from, const Bounds& target, const std::vector<Vector3>& points) {
    Bounds reached = target;
    // A line usually ends on the renderer's own collider, at or just outside its bounds. The
    // margin of 0.1 on each side counts such a hit as having arrived.
    reached.extents += Vector3::One * 0.1F;
    for (const Vector3& point : points) {
        const std::optional<RaycastHit> hit = Physics::Linecast(from, point);
        if (!hit || reached.Contains(hit->point)) return true;
    }
    return false;
}

void WriteIds(std::ostream& out, const char* name, const Ids& ids) {
    out << '"' << name << "\": [";
    for (std::size_t i = 0; i < ids.size(); ++i) out << (i > 0 ? ", " : "") << ids[i];
    out << ']';
}

std::string Number(float value) {
    std::ostringstream out;
    out << std::round(value * 100) / 100;
    return out.str();
}

}  // namespace

OcclusionBakeResult BakeOcclusion(const OcclusionBakeJob& job, const std::function<void(int, int)>& progress) {
    if (job.cellSize <= 0) throw ArgumentError("A cell's edge must be longer than nothing");
    const Ref<SceneObject> original = Resources::Load<SceneObject>(job.templateName);
    if (!original) throw ArgumentError("There is no template " + job.templateName);
    const Ref<SceneObject> scene = Instantiate(original);

    OcclusionBakeResult result;
    std::vector<Bounds> bounds;
    std::set<std::string> names;
    const std::vector<Ref<Renderer>> renderers = scene->GetComponentsInChildren<Renderer>();
    for (const Ref<Renderer>& renderer : renderers) {
        const std::string& name = renderer->GetSceneObject().Name();
        // The written template refers to renderers by name alone, so two equal names could not be
        // told apart there.
        if (!names.insert(name).second)
            throw FormatError("Two renderers of " + job.templateName + " are named " + name + "; name them apart");
        result.renderers.push_back(name);
        bounds.push_back(renderer->WorldBounds());
    }
    if (result.renderers.empty()) throw FormatError(job.templateName + " has no renderers to cull");
    if (result.renderers.size() > std::numeric_limits<std::uint16_t>::max())
        throw FormatError(job.templateName + " has more renderers than a cell can number");

    // Cameras go where there is something to stand on, so the cells cover the colliders; land that reaches further is
    // seen from everywhere anyway.
    const std::vector<Ref<Collider>> colliders = scene->GetComponentsInChildren<Collider>();
    if (colliders.empty()) throw FormatError(job.templateName + " has no colliders to hide anything behind");
    // Starts from a real collider, because growing a default Bounds could draw in a place where
    // the template has nothing.
    Bounds all = colliders.front()->WorldBounds();
    for (const Ref<Collider>& collider : colliders) all.Encapsulate(collider->WorldBounds());
    // Cell centres lie at whole multiples of the edge from the origin, so one more is needed to
    // reach the far side. For 95 metres and an edge of 20 that is 5 + 1 = 6 cells, with centres
    // from 0 to 100.
    const auto cells = [&job](float along) { return static_cast<int>(std::ceil(along / job.cellSize)) + 1; };
    result.origin = all.Min();
    result.width = cells(all.Size().x);
    result.length = cells(all.Size().z);
    result.height = cells(all.Size().y);

    // Sampled once per renderer and reused for each cell. `points`, `bounds`, `renderers` and
    // `result.renderers` share one index, the id.
    std::vector<std::vector<Vector3>> points;
    for (const Bounds& each : bounds) points.push_back(SamplePoints(each, job.samplesPerEdge));

    // A camera anywhere in a cell: its centre and its corners, never below the eyes of someone on the ground.
    const float reach = job.cellSize / 2;
    const float lowest = result.origin.y + job.eyeHeight;
    result.cells.resize(static_cast<std::size_t>(result.width) * result.length * result.height);
    // The eye goes from cell to cell and holds what it sees from each.
    auto& eye = SceneObject::Create("BakeCam").AddComponent<graphics::OccBakeCam>();
    for (int y = 0; y < result.height; ++y) {
        for (int z = 0; z < result.length; ++z) {
            for (int x = 0; x < result.width; ++x) {
                const Vector3 centre =
                    result.origin +
                    Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)) * job.cellSize;
                std::vector<Vector3> views{centre};
                for (const float dx : {-reach, reach}) {
                    for (const float dy : {-reach, reach}) {
                        for (const float dz : {-reach, reach}) views.push_back(centre + Vector3(dx, dy, dz));
                    }
                }
                // With the origin at height 0, an edge of 20 and eyes at 2.5, the lowest layer has
                // views at -10, 0 and 10; the first two are raised to 2.5. Lines from under the
                // ground would be stopped by it.
                for (Vector3& view : views) view.y = std::max(view.y, lowest);

                eye.GetTransform().SetPosition(centre);
                std::vector<Ref<Renderer>> seenFromHere;
                for (std::size_t id = 0; id < bounds.size(); ++id) {
                    // A view inside the bounds counts as seeing the renderer without any line. The
                    // search stops at the first view that succeeds, so hidden renderers cost the
                    // most: up to 9 views times all sample points.
                    const bool seen = std::ranges::any_of(views, [&](Vector3 view) {
                        return bounds[id].Contains(view) || Sees(view, bounds[id], points[id]);
                    });
                    if (seen) seenFromHere.push_back(renderers[id]);
                }
                eye.SetVisibleRenderers(std::move(seenFromHere));
                // In a grid 6 wide and 4 long, the cell x = 1, z = 2, y = 1 has index 1 + 6 * (2 +
                // 4 * 1) = 37.
                Ids& visible = result.cells[x + result.width * (z + result.length * y)];
                // The position in `renderers` turns each reference back into its id. They were
                // handed over in ascending order, which the set differences in OcclusionTemplate
                // need.
                for (const Ref<Renderer>& renderer : eye.VisibleRenderers())
                    visible.push_back(
                        static_cast<std::uint16_t>(std::ranges::find(renderers, renderer) - renderers.begin()));
            }
            if (progress) progress(y * result.length + z + 1, result.height * result.length);
        }
    }
    // The instance holds the colliders that the lines are tested against, so it can go only after
    // the last cell.
    DestroyImmediate(eye.GetSceneObject());
    DestroyImmediate(scene);
    return result;
}

std::string OcclusionTemplate(const OcclusionBakeJob& job, const OcclusionBakeResult& result) {
    std::ostringstream out;
    out << "// " << job.templateName
        << " with what can be seen from each cell of it. Made by `karvex-content bake-occlusion " << job.templateName
        << "`: bake it again when that changes.\n"
        << "{\n  \"base\": \"" << job.templateName << "\",\n  \"children\": {\n    \"Occlusion\": {\n"
        << "      \"position\": [" << Number(result.origin.x) << ", " << Number(result.origin.y) << ", "
        << Number(result.origin.z) << "],\n      \"Occ\": {\n        \"_renderers\": [";
    for (std::size_t i = 0; i < result.renderers.size(); ++i)
        out << (i > 0 ? ", " : "") << '"' << result.renderers[i] << '"';

    // A cell along x usually differs little from the one before it, so it is kept as the difference when that is
    // shorter. Rows start afresh, which keeps a chain of references no longer than a row.
    std::vector<bool> referenced(result.cells.size());
    // For a cell stored whole, the first list is all it sees and the second is empty. For a
    // difference, they are the ids added and the ids removed.
    std::vector<std::pair<Ids, Ids>> differences(result.cells.size());
    std::vector<bool> hasRef(result.cells.size());
    std::size_t ids = 0;
    for (std::size_t index = 0; index < result.cells.size(); ++index) {
        const Ids& cell = result.cells[index];
        if (index % result.width != 0) {
            const Ids& before = result.cells[index - 1];
            Ids added;
            Ids removed;
            std::ranges::set_difference(cell, before, std::back_inserter(added));
            std::ranges::set_difference(before, cell, std::back_inserter(removed));
            // After {1, 2, 3, 4}, the cell {1, 2, 4, 5} adds 5 and removes 3: two ids instead of
            // four, so the difference is kept. On a tie the cell is stored whole, and so is an
            // empty cell, which nothing can undercut.
            if (added.size() + removed.size() < cell.size()) {
                hasRef[index] = referenced[index - 1] = true;
                ids += added.size() + removed.size();
                differences[index] = {std::move(added), std::move(removed)};
                continue;
            }
        }
        ids += cell.size();
        differences[index] = {cell, {}};
    }

    out << "],\n        \"_totalRenderers\": " << result.renderers.size()
        << ",\n        \"_cellSize\": " << Number(job.cellSize) << ",\n        \"_grid\": {\"Width\": " << result.width
        << ", \"Length\": " << result.length << ", \"Height\": " << result.height
        << "},\n        \"_estimatedSize\": " << ids * sizeof(std::uint16_t) << ",\n        \"_cells\": [\n";
    // This needs a second pass, because whether a cell is referenced is known only once the cell
    // after it has been compared.
    for (std::size_t index = 0; index < result.cells.size(); ++index) {
        out << "          {";
        WriteIds(out, "VisibleList", differences[index].first);
        if (hasRef[index]) {
            out << ", ";
            WriteIds(out, "InvisibleList", differences[index].second);
            // The reference is the index in the whole grid, not in the row: cell 37 refers to cell
            // 36. A reader has to resolve that one first, then add the visible ids and take away
            // the invisible ones.
            out << ", \"HasRef\": true, \"RefCell\": " << index - 1;
        }
        if (referenced[index]) out << ", \"Referenced\": true";
        out << (index + 1 < result.cells.size() ? "},\n" : "}\n");
    }
    out << "        ]\n      }\n    }\n  }\n}\n";
    return out.str();
}

}  // namespace karvex::content
