#pragma once

#include "engine/math/color.h"
#include "engine/scene/component.h"

namespace karvex {
class Image;
}

namespace karvex::offers {

/// The glow around an offer's icon: shown while the offer can be opened, in its full colour once it is full.
class PiggyBankGlow : public Component {
public:
    void Describe(Fields& fields) override;

    void UpdateGlow(bool show, bool full);

private:
    Ref<Image> _glow;
    Color _normalColor{1, 0.85F, 0.35F, 0.45F};
    Color _fullColor{1, 0.45F, 0.2F, 0.7F};
};

}  // namespace karvex::offers
