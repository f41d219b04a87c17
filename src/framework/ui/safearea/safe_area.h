#pragma once

#include <array>
#include <memory>
#include <utility>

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

class SafeAreaResizer;

/// The safe area as the device reports it.
class SafeAreaProvider {
public:
    /// Only the width counts.
    static bool HasSafeArea();
    /// Whether windows and applier components are to resize themselves.
    static bool ShouldResize();
    /// The resizer that does nothing, which the process shares.
    static const std::shared_ptr<SafeAreaResizer>& DummySafeAreaResizer();
};

/// The two steps from the device's safe rectangle, in pixels, to the one the interface keeps to.
struct SafeAreaRect {
    /// In fractions of the screen.
    static Rect SafeAreaNormalize(const Rect& refRect);
    /// The larger side inset taken on both sides, so that the safe region is centred.
    static Rect SafeAreaCutToCentralize(const Rect& rect);
};

/// The safe area in fractions of the screen, with the larger side inset taken on both sides. Each call asks a new
/// device calculator, which reads the device.
class SafeAreaImporter {
public:
    class ISafeAreaCalculator {
    public:
        virtual ~ISafeAreaCalculator() = default;

        virtual bool ShouldConsiderSafeArea() const = 0;
        virtual Rect GetSafeArea() const = 0;
    };

    /// The device's safe area, normalized and centred.
    class DeviceSafeAreaCalculator final : public ISafeAreaCalculator {
    public:
        bool ShouldConsiderSafeArea() const override;
        Rect GetSafeArea() const override;
    };

    /// Makes up the insets of three notched phones, at their own resolutions, to try a layout on a screen without
    /// any; the game itself never makes one.
    class InEditorSafeAreaCalculator final : public ISafeAreaCalculator {
    public:
        /// Width and height in pixels.
        static constexpr std::array<std::pair<int, int>, 3> candidateResolutions{
            {{2436, 1125}, {1792, 828}, {2688, 1242}}};
        /// The left and lower insets in pixels.
        static constexpr Rect safeArea{132, 63, 0, 0};

        bool ShouldConsiderSafeArea() const override;
        Rect GetSafeArea() const override;
    };

    static std::unique_ptr<ISafeAreaCalculator> GetSafeAreaCalculator();
    static bool HasSafeArea();
    static Rect GetSafeAreaRect();
};

}  // namespace karvex::ui
