#include "framework/ui/layout/canvas_utility.h"

#include <utility>

#include "engine/scene/scene_object.h"
#include "engine/widgets/canvas.h"
#include "engine/widgets/image.h"
#include "engine/widgets/label.h"
#include "engine/widgets/layout/layout_groups.h"

namespace karvex::ui {

RectTransform& CanvasUtility::CreateNewCanvas(std::string name) {
    return Canvas::Create(std::move(name)).GetRect();
}

RectTransform& CanvasUtility::CreateNewPanel(Transform& parent, std::string panelName) {
    auto& image = SceneObject::Create(std::move(panelName), parent).AddComponent<Image>();
    image.SetColor(Color::Black.WithAlpha(0.5F));
    return image.GetRect();
}

// The engine ships no font of its own: a new label takes the theme's default font, the one every text starts with.
Label& CanvasUtility::CreateNewText(Transform& parent, std::string textName, std::string text, float fontSize) {
    auto& label = SceneObject::Create(std::move(textName), parent).AddComponent<Label>();
    label.SetText(std::move(text));
    label.SetFontSize(fontSize);
    return label;
}

void CanvasUtility::FitToChilds(SceneObject& object, bool fitOnBothDimensions, bool useVerticalLayout) {
    auto& rect = object.GetOrAddComponent<RectTransform>();
    rect.SetFits(Axis::Horizontal, fitOnBothDimensions || !useVerticalLayout);
    rect.SetFits(Axis::Vertical, fitOnBothDimensions || useVerticalLayout);
    if (useVerticalLayout) {
        object.AddComponent<Column>();
    } else {
        object.AddComponent<Row>();
    }
}

}  // namespace karvex::ui
