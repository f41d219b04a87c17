#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/transform.h"

namespace karvex::graphics {

/// Renderers that are shown and hidden together. Each block of our cities is one renderer, so the visibility bake makes
/// no groups yet; levels that carry one still have it switched by their cells.
class RendererGroup : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<Ref<Renderer>>& Renderers() const { return _renderers; }
    /// Switches the group's renderers, not the group itself, whose own switch is the component's.
    void SetRenderersEnabled(bool enabled);
    /// Takes the renderers of its object and of its active descendants.
    void Collect();
    void SetPropertyBlock(const PropertyBlock& block);

private:
    void OnEnable() override { SetRenderersEnabled(true); }
    void OnDisable() override { SetRenderersEnabled(false); }

    std::vector<Ref<Renderer>> _renderers;
};

/// Baked visibility: a grid of cells, each listing what can be seen from it. Ids number the renderers, then the groups.
class Occ : public Component {
public:
    using Ids = std::vector<std::uint16_t>;

    struct Grid {
        /// Along x, z and y.
        int Width = 3;
        int Length = 3;
        int Height = 3;

        void Describe(Fields& fields);
        int CellCount() const { return Width * Length * Height; }
    };

    /// With `HasRef`, its lists are the differences from the cell `RefCell`. Both ascend.
    struct Cell {
        Ids VisibleList;
        Ids InvisibleList;
        bool HasRef = false;
        bool Referenced = false;
        std::uint16_t RefCell = 0;

        void Describe(Fields& fields);
    };

    void Describe(Fields& fields) override;

    /// As the bake counted them: the renderers and then the groups.
    int RendererCount() const { return _totalRenderers; }
    const Grid& CellGrid() const { return _grid; }
    const std::vector<Cell>& Cells() const { return _cells; }
    bool IsBaked() const { return !_cells.empty(); }
    int CurrentCell() const { return _currentCell; }
    /// What the bake was made with.
    int MaxDepth() const { return _maxDepth; }
    int Resolution() const { return _resolution; }
    int EstimatedSize() const { return _estimatedSize; }
    int IdInterval() const { return _idInterval; }

    /// Applies the position's cell, if it is another than the last.
    void EvaluatePosition(Vector3 position);
    void ApplyVisibility(int cellIdx);
    /// Throws FormatError when the cells' references are broken or form a loop.
    Ids CheckCellVisibility(int cellIdx) const;
    void ResetVisibility();
    /// The bytes that the baked lists take.
    int EstimateSize() const;

    /// Whether it follows the camera from cell to cell.
    bool OccEnabled() const { return _occEnabled; }
    void SetOccEnabled(bool enabled) { _occEnabled = enabled; }
    /// Followed instead of the level's camera.
    const Ref<Transform>& TargetCamera() const { return _currentTargetCamera; }
    void SetTargetCamera(Ref<Transform> camera) { _currentTargetCamera = camera; }

private:
    void OnUpdate() override;
    void Show(int id, bool shown);

    // The settings that only the bake reads (`_maxDepth`, `_resolution`, `_cellIntersectionDistance`,
    // `_estimatedSize`, `_idInterval`, `_optimizedCount`) and the bake's camera, its transform and its textures are
    // carried with the level's data and never used while playing.
    std::vector<Ref<Renderer>> _renderers;
    std::vector<Ref<RendererGroup>> _rendererGroups;
    int _totalRenderers = 0;
    int _maxDepth = 0;
    int _resolution = 512;
    float _cellSize = 10;
    float _cellIntersectionDistance = 0.5F;
    Grid _grid;
    std::vector<Cell> _cells;
    int _estimatedSize = 0;
    int _idInterval = 0;
    Ref<Camera> _cam;
    Ref<Transform> _camObj;
    Ref<RenderTexture> _renderTex;
    Ref<Texture> _tex;
    bool _occEnabled = true;
    Ref<Transform> _currentTargetCamera;
    /// The last cell applied; none yet.
    int _lastIdx = -1;
    int _currentCell = 0;
    int _optimizedCount = 0;
};

/// Holds what a bake's camera saw.
class OccBakeCam : public Component {
public:
    void Describe(Fields& fields) override;

    const std::vector<Ref<Renderer>>& VisibleRenderers() const { return _visibleRenderers; }
    void SetVisibleRenderers(std::vector<Ref<Renderer>> renderers) { _visibleRenderers = std::move(renderers); }
    const std::vector<Ref<RendererGroup>>& VisibleRendererGroups() const { return _visibleRendererGroups; }
    void SetVisibleRendererGroups(std::vector<Ref<RendererGroup>> groups) {
        _visibleRendererGroups = std::move(groups);
    }
    const Ref<graphics::Occ>& Occ() const { return _occ; }
    void SetOcc(Ref<graphics::Occ> occlusion) { _occ = occlusion; }

private:
    std::vector<Ref<Renderer>> _visibleRenderers;
    std::vector<Ref<RendererGroup>> _visibleRendererGroups;
    Ref<graphics::Occ> _occ;
};

}  // namespace karvex::graphics
