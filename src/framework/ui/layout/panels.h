#pragma once

#include "engine/widgets/canvas.h"
#include "engine/widgets/widget.h"

namespace karvex::ui {

/// A group that takes touches only while it can be seen.
class UIPanel : public Component {
public:
    /// Hears the old alpha and the new.
    using OnPanelAlphaChangeEventHandler = Signal<float, float>;
    OnPanelAlphaChangeEventHandler OnPanelAlphaChange;

    void Describe(Fields& fields) override;
    /// Takes the group beside it and the alpha it has now.
    void Init();
    void SetAllSelectable(bool enabled);

private:
    void OnCreate() override { Init(); }
    void OnUpdate() override;

    bool _autoDisableSelectable = false;
    bool _blocksRaycasts = true;
    /// The alpha last seen.
    float _canvasAlpha = 1;
    Ref<CanvasGroup> _group;
    bool _ignoreParentGroups = false;
    bool _interactable = true;
};

/// Stops touches just below the topmost other panel.
class UiBlocker : public Widget {
public:
    void Describe(Fields& fields) override;
    void ChangeSortingOrder();

private:
    void OnEnable() override;
    void OnDisable() override;

    Ref<Panel> _canvas;
};

}  // namespace karvex::ui
