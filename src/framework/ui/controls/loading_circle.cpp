#include "framework/ui/controls/loading_circle.h"

namespace karvex::ui {

KARVEX_COMPONENT(IosAndroidLoadingCircle);

void IosAndroidLoadingCircle::Describe(Fields& fields) {
    fields.Required("androidLoading", androidLoading);
    fields.Required("iosLoading", iosLoading);
}

void IosAndroidLoadingCircle::Show() {
    GetSceneObject().SetActive(true);
    androidLoading->SetActive(IsAndroid());
    iosLoading->SetActive(!IsAndroid());
}

void IosAndroidLoadingCircle::Hide() {
    GetSceneObject().SetActive(false);
}

}  // namespace karvex::ui
