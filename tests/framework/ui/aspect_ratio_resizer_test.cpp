#include "framework/ui/layout/aspect_ratio_resizer.h"
#include "engine/device/screen.h"
#include "engine/render/camera.h"
#include "engine/widgets/canvas.h"
#include "support/engine/engine_test.h"

namespace karvex::ui {

namespace {

using AspectRatioResizerTest = EngineTest;

/// A resizer below a camera of orthographic size 5, inactive so that the test chooses when it applies.
AspectRatioResizer& MakeResizer(EngineTest& test) {
    return test.Spawn<AspectRatioResizer>(R"({ "name": "Backdrop", "active": false,
        "AspectRatioResizer": { "_camera": "Camera" },
        "children": { "Camera": { "Camera": { "orthographic": true, "orthographicSize": 5 } } } })");
}

TEST_F(AspectRatioResizerTest, SpansTheCameraHeightAtTheScreenShape) {
    struct Case {
        int width, height;
    };
    for (const Case shape : {Case{1024, 768}, Case{1920, 1080}, Case{2520, 1080}}) {
        Screen::SetSize(shape.width, shape.height);
        const auto& root = Canvas::Create("UI Root");
        Step();
        auto& resizer = MakeResizer(*this);
        resizer.GetSceneObject().SetActive(true);
        const float height = 2 * 5 / root.GetTransform().LocalScale().y;
        const Vector3 scale = resizer.GetTransform().LocalScale();
        EXPECT_NEAR(scale.y, height, 1e-4F) << shape.width;
        EXPECT_NEAR(scale.x / scale.y, static_cast<float>(shape.width) / static_cast<float>(shape.height), 1e-4F);
        EXPECT_EQ(scale.z, 1);
        Destroy(root.GetSceneObject());
        Destroy(resizer.GetSceneObject());
        Step();
    }
}

// Only the root named "UI Root" counts: a root canvas of another name, such as an overlay's, leaves the scale alone.
TEST_F(AspectRatioResizerTest, DoesNothingWithoutARootNamedUiRoot) {
    for (const bool otherRoot : {false, true}) {
        if (otherRoot) Canvas::Create("Overlay");
        Step();
        auto& resizer = MakeResizer(*this);
        resizer.GetTransform().SetLocalScale({2, 3, 4});
        resizer.GetSceneObject().SetActive(true);
        EXPECT_EQ(resizer.GetTransform().LocalScale(), (Vector3{2, 3, 4})) << otherRoot;
        Destroy(resizer.GetSceneObject());
    }
}

}  // namespace

}  // namespace karvex::ui
