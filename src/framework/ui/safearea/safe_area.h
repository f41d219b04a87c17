#pragma once

#include "engine/math/geometry.h"

namespace karvex {
class Fields;
}

namespace karvex::ui {

/// Chooses how the interface keeps to the safe area: each window by itself, or else all of it at once.
struct SafeAreaConfig {
    static SafeAreaConfig Get();

    void Describe(Fields& fields);
    bool SafeAreaCameraScalerEnabled() const { return !SafeAreaResizerEnabled; }

    bool SafeAreaResizerEnabled = false;
};

/// The safe area as the device reports it.
class SafeAreaProvider {
public:
    /// Only the width counts.
    static bool HasSafeArea();
    /// Whether windows and applier components are to resize themselves.
    static bool ShouldResize();
    /// In fractions of the screen.
    static Rect Normalized();
    /// The unsafe strips in canvas units, 100 at most.
    static float GetLeftPaddingForCanvas();
    static float GetRightPaddingForCanvas();
};

/// The safe area in fractions of the screen, with the larger side inset taken on both sides. It is read from the
/// device at every call: there is no authoring tool here whose simulated screens would need a calculator of their
/// own, so the normalizing and centring are two steps of `GetSafeAreaRect`.
class SafeAreaImporter {
public:
    static bool HasSafeArea();
    static Rect GetSafeAreaRect();
};

}  // namespace karvex::ui
