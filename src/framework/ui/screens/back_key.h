#pragma once

namespace karvex::ui {

/// Lets a view that answers the back key by itself keep the screens from answering the same press.
class BackKey {
public:
    /// The press that is down now is taken: its release goes to no screen.
    static void Claim();
    /// Whether the press being released was taken; the claim ends with it.
    static bool ReleaseClaim();
};

}  // namespace karvex::ui
