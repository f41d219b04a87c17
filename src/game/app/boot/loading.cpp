/*
 * Chooses which of two indicator objects is visible: Loading does so by platform at each enable,
 * restarting its tweens, while LoadingProgress does so once, at creation.
 */
#include "game/app/boot/loading.h"

#include "engine/scene/scene_object.h"
#include "engine/tween/tweener.h"
#include "framework/core/app/runtime_info.h"

namespace karvex::app {

KARVEX_COMPONENT(Loading);
KARVEX_COMPONENT(LoadingProgress);

void Loading::Describe(Fields& fields) {
    fields.Required("_androidLoading", _androidLoading);
    fields.Required("_iOSLoading", _iOSLoading);
}

void Loading::OnEnable() {
    for (const Ref<Tweener>& tweener : GetComponentsInChildren<Tweener>()) {
        // Rewound first, so that a later showing does not start where the last one stopped.
        tweener->ResetToBeginning();
        tweener->PlayForward();
    }
    // A desktop, which is neither phone, shows the Android indicator rather than none at all.
    _androidLoading->SetActive(!core::RuntimeInfo::IsIos());
    _iOSLoading->SetActive(core::RuntimeInfo::IsIos());
}

void LoadingProgress::Describe(Fields& fields) {
    fields.Required("_android", _android);
    fields.Required("_others", _others);
}

// No platform check here: the _android object is the one shown on iOS too.
void LoadingProgress::OnCreate() {
    _android->SetActive(true);
    _others->SetActive(false);
}

}  // namespace karvex::app
