#pragma once

#include "base/ref.h"

namespace karvex {
class RectTransform;
}

namespace karvex::ui {

/// A view that shows an offer, and the rectangle of it that must be wholly on screen for the offer to count as seen.
class IRectBoundsRetriever {
public:
    virtual ~IRectBoundsRetriever() = default;
    virtual Ref<RectTransform> GetBoundingRect() const = 0;
};

}  // namespace karvex::ui
