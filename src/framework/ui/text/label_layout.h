#pragma once

#include <optional>

#include "engine/widgets/label.h"

namespace karvex::ui {

/// A label as wide as its text is long, up to the width that it was given.
class CustomSizeUILabel : public Label {
public:
    void Describe(Fields& fields) override;

private:
    void OnLateUpdate() override;

    int _maxTextCharCount = 20;
    std::optional<float> _startWidth;
};

/// Keeps its widget right after the printed end of a label's text.
class AnchorDisplacer : public WidgetComponent {
public:
    void Describe(Fields& fields) override;

private:
    void OnUpdate() override;

    Ref<Label> _anchorTarget;
    int _offset = 0;
};

}  // namespace karvex::ui
