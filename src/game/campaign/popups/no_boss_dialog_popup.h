#pragma once

#include <string>

#include "game/menus/popups/message_popup.h"

namespace karvex::campaign {

/// A text dialog that cannot be closed before it has been up for its minimum time. Its labels, sounds and view timer,
/// in the order of its record, are those of the shared message popup, itself a popup view. It keeps no list of its
/// tweens: the window base already plays every child's tweens forward from their start at each opening, and a list of
/// its own would play each of them twice.
class NoBossDialogPopup : public menus::MessagePopup {
public:
    void Describe(Fields& fields) override;

    /// With `split`, "title|body"; a text without '|' is both.
    void SetInfo(const std::string& contentKey, bool split);
    void SetInfo(const std::string& titleKey, const std::string& contentKey);
    void SetInfoManual(const std::string& title, const std::string& content);
    void OnClose();

private:
    void LockUntilViewed();
};

}  // namespace karvex::campaign
