#pragma once

#include <functional>

namespace karvex {

/// A few threads that run short pieces of work in the order they are queued, made on first use and joined when the
/// engine ends; work still queued then is dropped.
namespace thread_pool {

/// Queues the work; any thread may. An exception that it throws is logged.
void Queue(std::function<void()> work);

}  // namespace thread_pool
}  // namespace karvex
