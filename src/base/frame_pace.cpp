/*
 * Keeps several processes in step through one small file that each of them maps into memory.
 * Create writes the empty image, the constructor maps and checks it, Sit publishes the process in
 * a seat, and BeginFrame holds its own frame count back until the other seats allow it to rise.
 * There is no lock: the fields of a seat are read and written through Atomic, and a process writes
 * to its own seat alone. What it learns about ended neighbours stays in its own object, not in the
 * file.
 */
#include "base/frame_pace.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <limits>
#include <string>
#include <thread>

#include "base/errors.h"
#include "base/files.h"
#include "base/format.h"

namespace karvex {

namespace {

constexpr std::uint32_t Magic = 0x4B504143;  // "KPAC"

// A seat goes from Empty to Held to Left and not back. Empty must stay 0, because Create writes
// zeroed seats.
enum SeatState : std::int32_t { Empty = 0, Held = 1, Left = 2 };

/// Whether the process has ended, a zombie not yet waited for among them.
bool HasEnded(std::int32_t pid) {
    // A stat file that cannot be read counts as a process that has ended.
    const std::optional<std::string> stat = TryReadFile(fmt::format("/proc/{}/stat", pid));
    if (!stat) return true;
    // "PID (NAME) STATE ...": the name may hold anything, so the state is read after its last parenthesis.
    const std::size_t close = stat->rfind(')');
    if (close == std::string::npos || close + 2 >= stat->size()) return true;
    const char state = (*stat)[close + 2];
    return state == 'Z' || state == 'X';
}

}  // namespace

// The file's exact layout: 8 bytes of header and 8 seats of 16, 136 in all. The seats are all
// present whatever number Create was given; `seats` says how many of them count.
struct FramePace::Shared {
    struct Seat {
        std::int64_t frames;
        std::int32_t pid;
        std::int32_t state;
    };
    std::uint32_t magic;
    std::uint32_t seats;
    Seat seat[MostSeats];
};

namespace {

template <class T>
std::atomic_ref<T> Atomic(T& value) {
    return std::atomic_ref<T>(value);
}

}  // namespace

void FramePace::Create(const std::filesystem::path& file, int seats) {
    if (seats < 1 || seats > MostSeats)
        throw IoError(fmt::format("a pace has 1 to {} seats, not {}", MostSeats, seats));
    Shared empty{};
    empty.magic = Magic;
    empty.seats = static_cast<std::uint32_t>(seats);
    WriteFileAtomically(file, std::string_view(reinterpret_cast<const char*>(&empty), sizeof empty),
                        {.durable = false});
}

FramePace::FramePace(const std::filesystem::path& file) {
    const int descriptor = open(file.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) throw IoError(fmt::format("cannot open the pace {}: {}", file.string(), std::strerror(errno)));
    struct stat status{};
    void* mapped = MAP_FAILED;
    // Mapping an empty file would succeed and then raise SIGBUS on the first read, so the size is
    // checked first.
    if (fstat(descriptor, &status) == 0 && status.st_size == static_cast<off_t>(sizeof(Shared)))
        mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED, descriptor, 0);
    // The mapping outlives the descriptor.
    close(descriptor);
    if (mapped == MAP_FAILED) throw IoError(fmt::format("{} is not a pace", file.string()));
    _shared = static_cast<Shared*>(mapped);
    if (Atomic(_shared->magic).load() != Magic || _shared->seats < 1 || _shared->seats > MostSeats) {
        // The destructor does not run when a constructor throws, so the mapping is undone here.
        munmap(_shared, sizeof(Shared));
        throw IoError(fmt::format("{} is not a pace", file.string()));
    }
}

FramePace::~FramePace() {
    // Leave writes to the mapping, so it has to come before munmap.
    Leave();
    munmap(_shared, sizeof(Shared));
}

void FramePace::Sit(int seat) {
    if (_seat >= 0) throw IoError("this process already holds a seat of the pace");
    if (seat < 0 || seat >= static_cast<int>(_shared->seats))
        throw IoError(fmt::format("the pace has no seat {}", seat));
    Shared::Seat& mine = _shared->seat[seat];
    if (Atomic(mine.state).load() != Empty) throw IoError(fmt::format("seat {} of the pace is taken", seat));
    // The count and the process id go in before Held, so whoever sees Held reads values that
    // belong to this holder.
    Atomic(mine.frames).store(0);
    Atomic(mine.pid).store(static_cast<std::int32_t>(getpid()));
    Atomic(mine.state).store(Held);
    _seat = seat;
}

void FramePace::Leave() {
    if (_seat < 0) return;
    Atomic(_shared->seat[_seat].state).store(Left);
    _seat = -1;
}

bool FramePace::IsGone(int seat) const {
    Shared::Seat& other = _shared->seat[seat];
    switch (Atomic(other.state).load()) {
        case Empty: return false;
        case Held: return HasEnded(Atomic(other.pid).load());
        default: return true;
    }
}

void FramePace::BeginFrame() {
    if (_seat < 0) return;
    std::int64_t& frames = _shared->seat[_seat].frames;
    // With 5 frames begun here, another live seat must show at least 5 before this one goes to 6.
    // At 0 it still waits until the empty seats are taken.
    const std::int64_t begun = Atomic(frames).load();
    for (int seat = 0; seat < static_cast<int>(_shared->seats); ++seat) {
        if (seat == _seat) continue;
        Shared::Seat& other = _shared->seat[seat];
        // The others mostly keep up within a frame: a short nap first, and a look at whether they still live only
        // now and then, as it reads a file.
        for (int looks = 0; !_ended[seat]; ++looks) {
            if (Atomic(other.state).load() == Held && Atomic(other.frames).load() >= begun) break;
            if (Atomic(other.state).load() == Left) break;
            // Once gone, a process stays gone.
            if (looks % 256 == 255 && IsGone(seat)) _ended[seat] = true;
            // After 100 naps of 50 microseconds come naps of 1 millisecond, so the first check for
            // an ended process, at look 255, comes after at least 160 milliseconds.
            std::this_thread::sleep_for(looks < 100 ? std::chrono::microseconds(50) : std::chrono::milliseconds(1));
        }
    }
    // Only the holder writes this count, so a load and a later store lose nothing.
    Atomic(frames).store(begun + 1);
}

std::int64_t FramePace::SlowestFrames() const {
    // A clock may ask many times a frame: whether the processes still live is looked at only now and then.
    const std::int64_t now = std::chrono::steady_clock::now().time_since_epoch().count();
    const bool looksAgain = now - _lastLook.load() > std::chrono::nanoseconds(std::chrono::milliseconds(50)).count();
    if (looksAgain) _lastLook = now;
    std::int64_t slowest = std::numeric_limits<std::int64_t>::max();
    bool anyHeld = false;
    for (int seat = 0; seat < static_cast<int>(_shared->seats); ++seat) {
        Shared::Seat& other = _shared->seat[seat];
        const std::int32_t state = Atomic(other.state).load();
        if (state == Held && looksAgain && !_ended[seat]) _ended[seat] = HasEnded(Atomic(other.pid).load());
        // An empty seat pins the result to 0, as its process has yet to begin.
        if (state == Empty) {
            slowest = 0;
            anyHeld = true;
        } else if (state == Held && !_ended[seat]) {
            slowest = std::min(slowest, Atomic(other.frames).load());
            anyHeld = true;
        }
    }
    std::int64_t kept = _slowest.load();
    if (!anyHeld) return kept;
    // Raises the kept value without ever lowering it: a failed exchange reloads `kept`, and the
    // loop ends once another thread has stored as much.
    while (slowest > kept && !_slowest.compare_exchange_weak(kept, slowest)) {
    }
    return std::max(kept, slowest);
}

}  // namespace karvex
