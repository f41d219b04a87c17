#pragma once

#include "framework/ui/popups/popup_view.h"

namespace karvex::mods {

class Mod3DModelView;

/// A mod popup that shows the shared 3D mod view. A popup made before the view takes it when the view comes.
class ModPopupWindow : public ui::PopupView {
public:
    using PopupView::Show;

    void Describe(Fields& fields) override;

    /// Takes the view when the mod manager announces it.
    void WaitForInstance();
    /// Throws when the view does not exist yet.
    void GetInstance();
    bool HasMod3DView() const { return static_cast<bool>(_mod3DView); }
    const Ref<Mod3DModelView>& Mod3DView() const { return _mod3DView; }
    /// Shows or hides the view's object, when there is a view.
    void SetMod3DViewActive(bool active);

protected:
    void OnCreate() override;
    void OnDestroy() override;

    // The menus' shared 3D view: none until the spawner has made it, and a popup may be made and closed before then.
    Ref<SceneObject> _mod3DViewGO;
    Ref<Mod3DModelView> _mod3DView;
};

}  // namespace karvex::mods
