#pragma once

#include <vector>

#include "engine/render/renderer.h"

namespace karvex {

/// One level of detail: used while the object is at least this share of the view's height.
struct LodLevel {
    float screenHeight = 0;
    std::vector<Ref<Renderer>> renderers;

    void Describe(Fields& fields);
};

/// Shows each camera the level that suits the object's size in its view, and nothing below the last level's share.
class LodGroup : public Component {
public:
    void Describe(Fields& fields) override;

    /// The most detailed first.
    const std::vector<LodLevel>& Levels() const { return _levels; }
    void SetLevels(std::vector<LodLevel> levels);
    /// -1 chooses by size again.
    void ForceLevel(int level) { _forcedLevel = level; }
    /// Takes `size` from the renderers' bounds.
    void RecalculateBounds();

    /// The number of levels when the object is too small to draw.
    int LevelFor(const Camera& camera) const;
    /// Each camera calls this before it draws.
    void Select(const Camera& camera);

    /// The object's longest side, in its own units.
    float size = 1;

private:
    void OnEnable() override;
    void OnDisable() override;
    static void Show(const LodLevel& level, bool shown);

    std::vector<LodLevel> _levels;
    int _forcedLevel = -1;
};

}  // namespace karvex
