/*
 * Hands out one of two loading popups by a configuration switch read at each request, and asks the
 * given factory for one only while that kind's kept reference is empty.
 */
#include "framework/ui/popups/loading_and_error_popup_factory.h"

#include "framework/ui/popups/popup_factory.h"

namespace karvex::ui {

Global<Ref<ILoadingAndErrorPopup>> LoadingAndErrorPopupFactory::_revampedPopup;
Global<Ref<ILoadingAndErrorPopup>> LoadingAndErrorPopupFactory::_classicPopup;

void PopupRevampConfig::Describe(Fields& fields) {
    fields("enableRevampedLoadingPopup", EnableRevampedLoadingPopup);
    fields("enableRevampedEnergyRefillPopup", EnableRevampedEnergyRefillPopup);
}

bool LoadingAndErrorPopupFactory::IsPopupRevampedEnabled() {
    return PopupRevampConfig::Get().EnableRevampedLoadingPopup;
}

Ref<ILoadingAndErrorPopup> LoadingAndErrorPopupFactory::GetLoadingAndErrorPopup(PopupFactory& popupFactory) {
    // Read once, so that the cache and the template name below stay of the same kind.
    const bool revamped = IsPopupRevampedEnabled();
    // A reference, not a copy: the assignment below must fill the kept slot itself.
    Ref<ILoadingAndErrorPopup>& cached = revamped ? *_revampedPopup : *_classicPopup;
    if (!cached) {
        cached = popupFactory.Get<ILoadingAndErrorPopup>(revamped ? "LoadingPopupRevamped" : "LoadingErrorPopupView");
    }
    return cached;
}

}  // namespace karvex::ui
