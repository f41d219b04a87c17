#pragma once

#include <memory>

namespace karvex {

/// An asset's copy on the graphics device. Only the GL layer knows what is in one.
class GpuResource {
public:
    virtual ~GpuResource() = default;

    /// The revision of the asset that was last uploaded.
    unsigned revision = 0;
};

using GpuSlot = std::unique_ptr<GpuResource>;

}  // namespace karvex
