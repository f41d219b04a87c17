#pragma once

#include <cstddef>

namespace karvex {

/// Asks for every cache line that the bytes lie on, ahead of a pass that reads them (or writes them, with `forWrite`).
/// A hint only: it never faults, whatever the address.
inline void PrefetchLines(const void* begin, std::size_t bytes, bool forWrite = false) {
    constexpr std::size_t Line = 64;
    const auto* first = static_cast<const char*>(begin);
    if (bytes == 0) return;
    for (std::size_t offset = 0; offset < bytes; offset += Line) {
        if (forWrite) {
            __builtin_prefetch(first + offset, 1);
        } else {
            __builtin_prefetch(first + offset);
        }
    }
    // The last line, when the bytes start part way into their first.
    if (forWrite) {
        __builtin_prefetch(first + bytes - 1, 1);
    } else {
        __builtin_prefetch(first + bytes - 1);
    }
}

}  // namespace karvex
