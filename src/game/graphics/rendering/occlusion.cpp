#include "game/graphics/rendering/occlusion.h"

#include <algorithm>
#include <iterator>

#include "base/errors.h"
#include "base/numbers.h"
#include "engine/render/camera.h"
#include "game/graphics/running_level.h"

namespace karvex::graphics {

KARVEX_COMPONENT(RendererGroup);
KARVEX_COMPONENT(Occ);
KARVEX_COMPONENT(OccBakeCam);

void RendererGroup::Describe(Fields& fields) {
    fields("_renderers", _renderers);
}

void RendererGroup::SetRenderersEnabled(bool enabled) {
    for (const Ref<Renderer>& renderer : _renderers) {
        if (renderer) renderer->SetEnabled(enabled);
    }
}

void RendererGroup::Collect() {
    _renderers = GetComponentsInChildren<Renderer>();
}

void RendererGroup::SetPropertyBlock(const PropertyBlock& block) {
    for (const Ref<Renderer>& renderer : _renderers) {
        if (renderer) renderer->SetPropertyBlock(block);
    }
}

void Occ::Grid::Describe(Fields& fields) {
    fields("Width", Width);
    fields("Length", Length);
    fields("Height", Height);
}

void Occ::Cell::Describe(Fields& fields) {
    fields("VisibleList", VisibleList);
    fields("InvisibleList", InvisibleList);
    fields("HasRef", HasRef);
    fields("Referenced", Referenced);
    fields("RefCell", RefCell);
}

void Occ::Describe(Fields& fields) {
    fields("_renderers", _renderers);
    fields("_rendererGroups", _rendererGroups);
    fields("_totalRenderers", _totalRenderers);
    fields("_maxDepth", _maxDepth);
    fields("_resolution", _resolution);
    fields("_cellSize", _cellSize);
    fields("_cellIntersectionDistance", _cellIntersectionDistance);
    fields("_grid", _grid);
    fields("_cells", _cells);
    fields("_estimatedSize", _estimatedSize);
    fields("_idInterval", _idInterval);
    fields("_cam", _cam);
    fields("_camObj", _camObj);
    fields("_renderTex", _renderTex);
    fields("_tex", _tex);
    fields("occEnabled", _occEnabled);
    fields("_currentTargetCamera", _currentTargetCamera);
    fields("_optimizedCount", _optimizedCount);
}

void Occ::EvaluatePosition(Vector3 position) {
    const Vector3 place = (position - GetTransform().Position()) / _cellSize;
    const auto cell = [](float along, int count) { return std::max(0, std::min(RoundToInt(along), count - 1)); };
    const int index = cell(place.x, _grid.Width) +
                      _grid.Width * (cell(place.z, _grid.Length) + _grid.Length * cell(place.y, _grid.Height));
    if (index == _lastIdx) return;
    _currentCell = index;
    ApplyVisibility(index);
    _lastIdx = index;
}

void Occ::ApplyVisibility(int cellIdx) {
    if (!IsBaked()) return ResetVisibility();
    // The cell's ids are gathered before anything is hidden, so that a broken table, which throws, leaves the
    // renderers as the last cell showed them rather than hiding them all.
    const Ids visible = CheckCellVisibility(cellIdx);
    for (int id = 0; id < RendererCount(); ++id) Show(id, false);
    for (const int id : visible) {
        if (id < RendererCount()) Show(id, true);
    }
}

// The cells are walked from the one asked for to the first without a reference, and the lists are then merged back
// up the chain in one pass per cell rather than streamed; for lists as the bake writes them the ids are the same. The
// walk stops at a reference out of range or one that comes round again, which would otherwise read past the table or
// never end.
Occ::Ids Occ::CheckCellVisibility(int cellIdx) const {
    std::vector<const Cell*> chain;
    do {
        if (cellIdx < 0 || cellIdx >= std::ssize(_cells) || chain.size() == _cells.size())
            throw FormatError("The baked visibility of " + Name() + " is broken");
        chain.push_back(&_cells[cellIdx]);
        cellIdx = chain.back()->RefCell;
    } while (chain.back()->HasRef);

    Ids visible;
    for (; !chain.empty(); chain.pop_back()) {
        Ids kept;
        std::ranges::set_difference(visible, chain.back()->InvisibleList, std::back_inserter(kept));
        visible.clear();
        std::ranges::merge(kept, chain.back()->VisibleList, std::back_inserter(visible));
    }
    return visible;
}

void Occ::ResetVisibility() {
    for (const Ref<Renderer>& renderer : _renderers) {
        if (renderer) renderer->SetEnabled(true);
    }
    for (const Ref<RendererGroup>& group : _rendererGroups) {
        if (group) group->SetRenderersEnabled(true);
    }
}

int Occ::EstimateSize() const {
    std::size_t ids = 0;
    for (const Cell& cell : _cells) ids += cell.VisibleList.size() + cell.InvisibleList.size();
    return static_cast<int>(ids * sizeof(Ids::value_type));
}

void Occ::OnUpdate() {
    if (!_occEnabled) return;
    if (_currentTargetCamera) return EvaluatePosition(_currentTargetCamera->Position());
    Ref<Camera> camera = RunningLevel::Get() ? RunningLevel::Get()->ViewCamera() : nullptr;
    if (!camera) camera = Camera::Main();
    if (camera) EvaluatePosition(camera->GetTransform().Position());
}

void Occ::Show(int id, bool shown) {
    // A count that the bake got wrong would otherwise reach past the lists.
    const auto group = id - std::ssize(_renderers);
    if (group < 0) {
        if (_renderers[id]) _renderers[id]->SetEnabled(shown);
    } else if (group < std::ssize(_rendererGroups) && _rendererGroups[group]) {
        _rendererGroups[group]->SetRenderersEnabled(shown);
    }
}

void OccBakeCam::Describe(Fields& fields) {
    fields("_visibleRenderers", _visibleRenderers);
    fields("_visibleRendererGroups", _visibleRendererGroups);
    fields("occ", _occ);
}

}  // namespace karvex::graphics
