#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace karvex {

/// One system of the engine's frame loop: a phase, with the steps that it runs in order, or a step, with its work.
struct FrameLoopSystem {
    /// Recognises the system. A step that its adder did not name has the name of its phase.
    std::string type;
    /// Absent for a step.
    std::optional<std::vector<FrameLoopSystem>> subSystemList;
    /// Empty for a phase.
    std::function<void()> updateDelegate;
    /// The engine's own mark of a step that it runs already; 0 for one that is new.
    std::uint64_t engineStep = 0;
};

/// The current engine's frame loop, as a tree that can be read, changed and handed back.
namespace frame_loop {

/// The root, whose systems are the phases of a frame in their order, each with its steps.
FrameLoopSystem Current();
/// Takes a changed loop back. The phases keep their places; each one that the root holds, by name, runs the steps
/// that it holds there, in their order, and a step of its own that is missing there runs no more. A name that is no
/// phase of the engine is ignored.
void Set(const FrameLoopSystem& root);

}  // namespace frame_loop
}  // namespace karvex
