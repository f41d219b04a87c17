#include "engine/scene/thread_work.h"

#include <atomic>
#include <utility>

namespace karvex {
namespace {

// For the whole process: a thread may outlive the engine that started it.
std::atomic<int> running{0};
std::atomic<std::uint64_t> begun{0};

}  // namespace

ThreadWork::ThreadWork() {
    running.fetch_add(1, std::memory_order_acq_rel);
    begun.fetch_add(1, std::memory_order_acq_rel);
}

ThreadWork::ThreadWork(ThreadWork&& other) noexcept : _counts(std::exchange(other._counts, false)) {}

ThreadWork::~ThreadWork() {
    if (_counts) running.fetch_sub(1, std::memory_order_acq_rel);
}

int ThreadWork::Running() {
    return running.load(std::memory_order_acquire);
}

std::uint64_t ThreadWork::Begun() {
    return begun.load(std::memory_order_acquire);
}

}  // namespace karvex
