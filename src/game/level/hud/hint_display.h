#pragma once

#include "engine/scene/component.h"

namespace karvex::level {

/// A marker that points the player at something.
class HintDisplay : public Component {
public:
    void Describe(Fields& fields) override;

    virtual void ShowHint();
    virtual void DismissHint();
};

}  // namespace karvex::level
