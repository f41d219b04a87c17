#include "framework/ui/views/composer.h"

#include <utility>

namespace karvex::ui {

// Each walk goes over a copy of the list: a feature's hooks may add or clear nested composers (a hub that rebuilds its
// tabs), and the walk must not run over a list that changes under it.
void Composer::StartFeature() {
    OnStartFeature();
    for (const auto& nested : std::vector(_nestedComposers)) nested->StartFeature();
}

void Composer::DisposeFeature() {
    for (const auto& nested : std::vector(_nestedComposers)) nested->DisposeFeature();
    OnDisposeFeature();
}

void Composer::AddNestedComposer(std::shared_ptr<Composer> nestedComposer) {
    _nestedComposers.push_back(std::move(nestedComposer));
}

void Composer::ClearNestedComposers() {
    for (const auto& nested : std::vector(_nestedComposers)) nested->DisposeFeature();
    _nestedComposers.clear();
}

}  // namespace karvex::ui
