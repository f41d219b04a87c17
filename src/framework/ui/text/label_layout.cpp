#include "framework/ui/text/label_layout.h"

#include <algorithm>
#include <cmath>

#include "base/numbers.h"
#include "base/strings.h"
#include "engine/scene/scene_object.h"
#include "engine/widgets/rect_transform.h"

namespace karvex::ui {

KARVEX_COMPONENT(CustomSizeUILabel);
KARVEX_COMPONENT(AnchorDisplacer);

void CustomSizeUILabel::Describe(Fields& fields) {
    Label::Describe(fields);
    fields("_maxTextCharCount", _maxTextCharCount);
}

void CustomSizeUILabel::OnLateUpdate() {
    if (!_startWidth) _startWidth = Width();
    const auto length = static_cast<float>(ToUtf16(Text()).size());
    const float share = _maxTextCharCount > 0 ? std::min(length / static_cast<float>(_maxTextCharCount), 1.0F) : 0;
    const float width = std::trunc(*_startWidth * share);
    if (width != Width()) SetWidth(width);
}

void AnchorDisplacer::Describe(Fields& fields) {
    fields.Required("anchorTarget", _anchorTarget);
    fields("offset", _offset);
}

void AnchorDisplacer::OnUpdate() {
    RectTransform& rect = GetRect();
    const Ref<Transform> label = &_anchorTarget->GetTransform();
    const int left = static_cast<int>(_anchorTarget->PrintedSize().x) + _offset;
    if (const AnchorPoint held = rect.SideAnchor(RectSide::Left); held.target == label && held.absolute == left) return;
    const int right = left + RoundToInt(rect.Width());
    rect.SetSideAnchor(RectSide::Left, {label, 0, left});
    rect.SetSideAnchor(RectSide::Right, {label, 0, right});
}

}  // namespace karvex::ui
