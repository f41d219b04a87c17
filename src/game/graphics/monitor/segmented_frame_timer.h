#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/frame_loop.h"

namespace karvex::graphics {

enum class FrameLoopInsertionPoint { BeforeReference, AfterReference, Beginning, End };

struct FrameLoopInsertionData {
    /// A step: a type of its own and its work.
    FrameLoopSystem System;
    FrameLoopInsertionPoint InsertionPoint = FrameLoopInsertionPoint::End;
    /// The type of a sibling, for the two reference points.
    std::string ReferenceSystem;
    /// Where it goes; worked out while it is inserted.
    int Index = 0;
};

/// Places new systems into the phases of a frame loop. This engine tells its loop's systems apart by name, so a type
/// tag, of a phase or of a step, is the type's name.
class FrameLoopHelper {
public:
    struct Found {
        /// Null when there is none.
        std::vector<FrameLoopSystem>* list = nullptr;
        int index = -1;
    };

    /// The list that holds the first system of that type, looking through each level before the next.
    static Found FindSubSystem(std::string_view type, std::vector<FrameLoopSystem>& systems);
    /// The root, with the steps added to the phase of that type, which must exist: a loop without it throws
    /// ArgumentError rather than have the steps go nowhere.
    static FrameLoopSystem InsertFrameLoopSystemsInto(std::string_view phase, FrameLoopSystem root,
                                                      std::vector<FrameLoopInsertionData> systems);
    /// `Beginning` goes before all that the list has so far, `End` after it. A system whose reference is missing
    /// goes to the beginning (before it) or the end (after it), with a warning. New systems that come to the same
    /// place keep the order they are given in.
    static std::vector<FrameLoopSystem> InsertFrameLoopSystemsIntoArray(std::vector<FrameLoopSystem> current,
                                                                        std::vector<FrameLoopInsertionData> systems);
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
    /// Restarts the stopwatch, as the end of each time phase does. Nothing in the game calls it.
    static void ResetTimer();

private:
    static void OnBeginFrame();
    static void OnEndTimePhase();
    static void OnEndInitialization();
    static void OnBeginFrameRendering();
    static void OnEndFrameRendering();
    static void OnEndLatePhase();
};

}  // namespace karvex::graphics
