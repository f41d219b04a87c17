#pragma once

namespace karvex {

/// A component with a say in how large its object would like to be. The highest priority that answers wins.
class LayoutElement {
public:
    static constexpr float NoPreference = -1;

    virtual float PreferredWidth() = 0;
    virtual float PreferredHeight(float width) = 0;
    virtual int LayoutPriority() const { return 0; }

protected:
    ~LayoutElement() = default;
};

}  // namespace karvex
