/*
 * Lets weak references learn that an object is gone, through a counted cell that the object shares
 * with its lifelines and that the last holder deletes.
 */
#include "base/tracked.h"

#include "base/errors.h"

namespace karvex {

Lifeline::Lifeline(const Tracked* target) {
    if (target) *this = target->OwnLifeline();
}

Lifeline::Lifeline(const Lifeline& other) noexcept : _cell(other._cell) {
    if (_cell) _cell->holders.fetch_add(1, std::memory_order_relaxed);
}

Lifeline::~Lifeline() {
    if (_cell && _cell->holders.fetch_sub(1, std::memory_order_acq_rel) == 1) delete _cell;
}

Tracked::~Tracked() {
    if (_lifeline._cell) _lifeline._cell->target = nullptr;
}

// Makes the cell if there is none yet, so that references taken later read empty too.
void Tracked::ExpireReferences() {
    OwnLifeline()._cell->target = nullptr;
}

// The initial count of 1 is the object's own hold. Identities start at 1, as 0 stands for no
// object.
const Lifeline& Tracked::OwnLifeline() const {
    static std::atomic<std::uint64_t> lastIdentity{0};
    if (!_lifeline._cell) {
        _lifeline._cell =
            new Lifeline::Cell{const_cast<Tracked*>(this), 1, lastIdentity.fetch_add(1, std::memory_order_relaxed) + 1};
    }
    return _lifeline;
}

void detail::ThrowNotTracked() {
    throw InvalidCastError("Only an object that derives from Tracked can be referenced weakly.");
}

}  // namespace karvex
