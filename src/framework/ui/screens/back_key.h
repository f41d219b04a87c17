#pragma once

namespace karvex::ui {

/// Lets a view that answers the back key by itself keep the screens from answering the same press.
class BackKey {
public:
    /// The press that is down now is taken: its release goes to no screen.
    static void Claim();
    /// Whether the press being released was taken; the claim ends with it.
    static bool ReleaseClaim();
    /// A shell that decides what the release does, for its popups too, says so: the popup on top then leaves it
    /// alone for the rest of the frame, since the shell has closed it or has been told to keep it.
    static void MarkAnswered();
    static bool WasAnswered();
};

}  // namespace karvex::ui
