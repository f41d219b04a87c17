/*
 * Showing switches on the component's object and one of its two spinners, while hiding switches
 * off that object alone.
 */
#include "framework/ui/controls/loading_circle.h"

namespace karvex::ui {

KARVEX_COMPONENT(IosAndroidLoadingCircle);

void IosAndroidLoadingCircle::Describe(Fields& fields) {
    fields.Required("androidLoading", _androidLoading);
    fields.Required("iosLoading", _iosLoading);
}

void IosAndroidLoadingCircle::Show() {
    GetSceneObject().SetActive(true);
    _androidLoading->SetActive(IsAndroid());
    // Both flags are written on every show, so a spinner left active in the scene cannot appear
    // beside the chosen one.
    _iosLoading->SetActive(!IsAndroid());
}

void IosAndroidLoadingCircle::Hide() {
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::ui
