#include "framework/ui/layout/canvas_utility.h"

#include <utility>

#include "engine/scene/layers.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"

namespace karvex::ui {

namespace {

SceneObject& OnInterfaceLayer(SceneObject& object) {
    object.SetLayer(Layers::NameToLayer("UI"));
    return object;
}

}  // namespace

// Our canvas is drawn over the screen and scaled to it, and takes touches itself: it needs no scaler or ray caster
// beside it.
RectTransform& CanvasUtility::CreateNewCanvas(std::string name) {
    Canvas& canvas = Canvas::Create(std::move(name));
    OnInterfaceLayer(canvas.GetSceneObject());
    return canvas.GetRect();
}

RectTransform& CanvasUtility::CreateNewPanel(Transform& parent, std::string panelName) {
    auto& image = OnInterfaceLayer(SceneObject::Create(std::move(panelName), parent)).AddComponent<Image>();
    image.SetColor(Color::Black.WithAlpha(0.5F));
    return image.GetRect();
}

// The engine ships no font of its own: a new label takes the theme's default font, the one every text starts with.
Label& CanvasUtility::CreateNewText(Transform& parent, std::string textName, std::string text, float fontSize) {
    auto& label = OnInterfaceLayer(SceneObject::Create(std::move(textName), parent)).AddComponent<Label>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    return label;
}

void CanvasUtility::FitToChilds(SceneObject& myUIObject, bool fitOnBothDimensions, bool useVerticalLayout) {
    auto& rect = myUIObject.GetOrAddComponent<RectTransform>();
    rect.SetFits(Axis::Horizontal, fitOnBothDimensions || !useVerticalLayout);
    rect.SetFits(Axis::Vertical, fitOnBothDimensions || useVerticalLayout);
    if (useVerticalLayout) {
        myUIObject.AddComponent<Column>();
    } else {
        myUIObject.AddComponent<Row>();
    }
}

}  // namespace karvex::ui
