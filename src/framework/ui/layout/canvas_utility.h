#pragma once

#include <string>

namespace karvex {
class Label;
class RectTransform;
class SceneObject;
class Transform;
}  // namespace karvex

namespace karvex::ui {

/// Builds plain widgets from code, for overlays that have no template.
class CanvasUtility {
public:
    static RectTransform& CreateNewCanvas(std::string name);
    /// Half transparent black.
    static RectTransform& CreateNewPanel(Transform& parent, std::string panelName);
    /// In the labels' default font: our engine has no built-in font resource to name.
    static Label& CreateNewText(Transform& parent, std::string textName, std::string text, float fontSize);
    /// Lines the children up, and takes their size along that line or both ways.
    static void FitToChilds(SceneObject& myUIObject, bool fitOnBothDimensions, bool useVerticalLayout);
};

}  // namespace karvex::ui
