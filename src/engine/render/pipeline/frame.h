#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "engine/render/material.h"
#include "engine/render/pipeline/draw_list.h"
#include "engine/render/pipeline/sun_shadows.h"
#include "engine/render/pipeline/view.h"
#include "engine/render/screen_batch.h"

namespace karvex {

class PostEffect;

/// Puts a frame together: the cameras by depth with their effects and overlays, then the widgets. Needs a context.
class Frame {
public:
    Frame();

    static Frame& Get();

    void Draw();
    void DrawOnRequest(Camera& camera);
    void Submit(const ScreenBatch& batch);
    void Blit(const Texture& source, RenderTexture& destination, const Material* material, int pass,
              std::optional<Rect> area = {});

    /// What frames are drawn into, at the screen's size.
    RenderTexture& ScreenTarget();

private:
    void DrawCamera(const Ref<Camera>& camera, RenderTexture* baseTarget = nullptr);
    /// Runs the camera's callbacks; false when they have destroyed it.
    static bool Announce(const Ref<Camera>& camera);
    void DrawThroughEffects(Camera& camera, RenderTexture& target, const std::vector<Ref<PostEffect>>& effects,
                            float scale);
    void SetUpView(const Camera& camera);
    void DrawScene(const Camera& camera, RenderTexture& target, std::optional<Rect> area);
    void DrawSky(const View& view);
    void DrawWidgets();
    /// Draws what the view that is set up sees, each sorting order after the widgets up to that order.
    void DrawAmongWidgets(const Camera& camera, const Replacement& replacement);
    /// What renderers in screen space turn to face.
    Camera& ScreenCamera();
    /// Draws the batches that are still waiting, up to and including an order.
    void DrawBatchesUpTo(int sortingOrder);

    std::unique_ptr<RenderTexture> _screen;
    std::vector<Ref<Camera>> _cameras;
    Ref<Camera> _screenCamera;
    std::vector<ScreenBatch> _batches;
    std::size_t _batchesDrawn = 0;
    View _view;
    View _screenView;
    DrawList _list;
    SunShadows _shadows;
    Mesh _coverAll;
    Material _skyMaterial;
    Material _copyMaterial;
    Material _widgetMaterial;
    PropertyBlock _sourceValues;
};

}  // namespace karvex
