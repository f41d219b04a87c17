#include "allocation_counter.h"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <new>

// Where the linker placed the start of the program, to turn the recorded addresses into the executable's own.
extern "C" char __executable_start;

namespace {
thread_local std::size_t allocationCount = 0;

// The call stacks of sampled allocations, kept in fixed storage so that sampling allocates nothing itself.
constexpr int kTraceDepth = 28;
constexpr int kTraceCapacity = 4096;
void* traces[kTraceCapacity][kTraceDepth];
int traceDepths[kTraceCapacity];
int traceCount = 0;
thread_local bool tracing = false;
}  // namespace

void* operator new(std::size_t size) {
    ++allocationCount;
    if (tracing && traceCount < kTraceCapacity) {
        tracing = false;
        traceDepths[traceCount] = backtrace(traces[traceCount], kTraceDepth);
        ++traceCount;
        tracing = true;
    }
    if (void* memory = std::malloc(size ? size : 1)) return memory;
    throw std::bad_alloc();
}

// The other unaligned forms are replaced with it: left to the runtime, one of them may take its memory from an
// allocator of its own (the address sanitizer's does) and then reach the free below through the plain delete.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return operator new(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t size) {
    return operator new(size);
}

void* operator new[](std::size_t size, const std::nothrow_t& nothrow) noexcept {
    return operator new(size, nothrow);
}

void operator delete(void* memory) noexcept {
    std::free(memory);
}

void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

void operator delete[](void* memory) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}

void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}

namespace karvex::bench {

std::size_t AllocationCount() {
    return allocationCount;
}

void TraceAllocations(bool on) {
    if (on) {
        void* warm[2];
        backtrace(warm, 2);
    }
    tracing = on;
}

void PrintAllocationTraces(std::FILE* to) {
    std::fprintf(to, "executable at %p\n", static_cast<void*>(&__executable_start));
    for (int i = 0; i < traceCount; ++i) {
        std::fprintf(to, "allocation %d:", i);
        for (int frame = 0; frame < traceDepths[i]; ++frame) std::fprintf(to, " %p", traces[i][frame]);
        std::fprintf(to, "\n");
    }
    traceCount = 0;
}

}  // namespace karvex::bench
