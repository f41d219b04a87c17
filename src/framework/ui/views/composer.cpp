#include "framework/ui/views/composer.h"

#include <utility>

namespace karvex::ui {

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
