#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace karvex::graphics {

enum class FrameLoopInsertionPoint { BeforeReference, AfterReference, Beginning, End };

struct FrameLoopInsertionData {
    std::string name;
    std::function<void()> callback;
    FrameLoopInsertionPoint insertionPoint = FrameLoopInsertionPoint::End;
    /// The phase that the two reference points are relative to.
    std::string_view referenceSystem;
};

class FrameLoopHelper {
public:
    /// `Beginning` goes before all that the phase has so far, `End` after it. Work whose reference is missing goes to
    /// the phase's beginning or end, with a warning.
    static void InsertFrameLoopSystemsInto(std::string_view phase, std::vector<FrameLoopInsertionData> systems);
};

/// How the last finished frame was spent, in seconds.
class SegmentedFrameTimer {
public:
    /// Only the first call does anything.
    static void InitializeFrameLoopTimers();

    /// From the input to the start of drawing.
    static double LastUpdateInterval();
    static double LastRenderInterval();
    /// What is neither of those, nor the wait for the next frame.
    static double LastOtherInterval();
    static double LastTotalCPUInterval();
    /// The whole frame with its wait.
    static double LastFrameRoundtripInterval();

    /// Since this frame's wait ended; 0 before the first.
    static double CurrentTime();
    static void ResetTimer();
};

}  // namespace karvex::graphics
