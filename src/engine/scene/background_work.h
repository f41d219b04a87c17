#pragma once

#include <functional>

namespace karvex {

/// Runs work on a thread of its own and hands what it made to the main thread at the start of a later frame. A driver
/// that steps time waits for it between frames as it waits for loopback answers, so that stepped frames see it end
/// on time however slow the machine is.
namespace background_work {

/// `work` runs on the new thread and answers what finishes it on the main thread; an exception it throws is logged
/// and nothing more happens. Call it on the main thread.
void Run(std::function<std::function<void()>()> work);

}  // namespace background_work
}  // namespace karvex
