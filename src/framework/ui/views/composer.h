#pragma once

#include <memory>
#include <vector>

#include "base/tracked.h"

namespace karvex::ui {

/// Puts one feature together. Its nested composers start after it and are disposed before it.
class Composer : public Tracked {
public:
    void StartFeature();
    void DisposeFeature();
    /// It is not started here.
    void AddNestedComposer(std::shared_ptr<Composer> nestedComposer);
    /// Disposes and drops the nested composers only.
    void ClearNestedComposers();

protected:
    virtual void OnStartFeature() = 0;
    virtual void OnDisposeFeature() = 0;

private:
    std::vector<std::shared_ptr<Composer>> _nestedComposers;
};

}  // namespace karvex::ui
