/*
 * Checks what happens to references, guarded callbacks, signals and log listeners when the objects
 * behind them die or change in the middle of a call. Listener is the shared target: it appends
 * what it hears to a string, so one comparison shows which handlers ran and in what order. Several
 * tests destroy the target first and then use what still points to it, which must come out empty,
 * do nothing or throw, never touch freed memory.
 */
#include <gtest/gtest.h>
#include <sanitizer/allocator_interface.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <unordered_set>
#include <vector>

#include "base/atomic_signal.h"
#include "base/errors.h"
#include "base/guard.h"
#include "base/log.h"
#include "base/ref.h"
#include "base/signal.h"

namespace karvex {
namespace {

struct IListener {
    virtual ~IListener() = default;
    virtual void Hear(int value) = 0;
};

// Derives from Tracked for its lifetime and from IListener for its interface, which knows nothing
// of Tracked, so that a Ref to either base can be tried on one object.
struct Listener : Tracked, IListener {
    void Hear(int value) override { heard += std::to_string(value); }
    void Nod() { heard += "."; }

    std::string heard;
};

TEST(Ref, GoesEmptyWithItsTargetAlsoThroughAnInterface) {
    auto listener = std::make_unique<Listener>();
    const Ref<Listener> direct = listener.get();
    const Ref<IListener> viaInterface = static_cast<IListener*>(listener.get());
    std::unordered_set<Ref<Listener>> set{direct};
    viaInterface->Hear(1);
    EXPECT_EQ(direct->heard, "1");
    EXPECT_TRUE(direct == viaInterface);
    EXPECT_EQ(viaInterface.As<Listener>(), listener.get());

    // The copy outlives the original, and must not keep references to the original alive.
    const Listener copy = *listener;
    listener.reset();
    EXPECT_FALSE(direct);
    EXPECT_TRUE(viaInterface == nullptr);
    EXPECT_THROW(direct->Nod(), MissingReferenceError);
    // The entry is still found after its target died, so neither the hash nor the equality of a
    // Ref may change when it goes empty; otherwise dead entries could never be erased from a set.
    EXPECT_EQ(set.erase(direct), 1U);
}

TEST(Ref, StaysEmptyForAnObjectThatExpiredEarly) {
    Listener listener;
    // The listener itself lives on until the end of the test, yet a Ref made after this call is
    // already empty.
    listener.ExpireReferences();
    EXPECT_FALSE(Ref(&listener));
}

// The second listener is made where the first one was, as an allocator may well do, so only identity tells them apart.
TEST(Ref, NeverTakesALaterObjectAtTheSameAddressForItsDeadTarget) {
    alignas(Listener) std::byte place[sizeof(Listener)];
    auto* first = new (place) Listener;
    const Ref<Listener> toFirst = first;
    // Taken while the first object lives, since it may not be asked once it is destroyed.
    const std::uint64_t firstIdentity = first->Identity();
    first->~Listener();

    auto* second = new (place) Listener;
    const Ref<Listener> toSecond = second;
    EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_NE(second->Identity(), firstIdentity);
    // An empty Ref still knows the identity of the target it had, which is what keeps it unequal
    // to the newcomer.
    EXPECT_EQ(toFirst.GetLifeline().Identity(), firstIdentity);
    EXPECT_FALSE(toFirst == second);
    EXPECT_FALSE(toFirst == toSecond);
    EXPECT_TRUE(toSecond == second);
    EXPECT_FALSE(toFirst);
    second->~Listener();
    EXPECT_FALSE(toSecond);
}

TEST(Guard, DoesNothingOnceItsOwnerIsGone) {
    auto listener = std::make_unique<Listener>();
    const std::function<void(int)> hear = Guard(listener.get(), &Listener::Hear);
    const std::function<int()> answer = Guard(listener.get(), [] { return 7; });
    hear(3);
    EXPECT_EQ(listener->heard, "3");
    EXPECT_EQ(answer(), 7);
    listener.reset();
    hear(4);
    // A guarded function that returns a value gives a value-initialized result once its owner is
    // gone, here 0 instead of 7.
    EXPECT_EQ(answer(), 0);
}

TEST(Signal, RunsHandlersInOrderAndUnsubscribesTheLatestOfTwo) {
    Signal<int> signal;
    Listener listener;
    signal.Subscribe(&listener, &Listener::Hear);
    signal.Subscribe(&listener, &Listener::Nod);
    signal.Subscribe(&listener, &Listener::Hear);
    signal(1);
    // Removes the third subscription and leaves the first. The raise with 1 ran Hear, Nod, Hear
    // and gave "1.1"; the raise with 2 runs Hear, Nod and adds "2."; the raise with 3 finds no
    // handler.
    signal.Unsubscribe(&listener, &Listener::Hear);
    signal(2);
    signal.UnsubscribeAll(&listener);
    signal(3);
    EXPECT_EQ(listener.heard, "1.12.");
}

TEST(Signal, RaisesOverASnapshotAndSurvivesItsOwnEnd) {
    auto signal = std::make_unique<Signal<int>>();
    auto doomed = std::make_unique<Listener>();
    Listener leaving;
    Listener joining;
    // Runs first and upsets all that follows it. The handler removed here is still called in this
    // raise, the one added is not, and the destroyed listener is skipped. The signal is reset
    // last, because the lines before it still use it.
    signal->Subscribe([&] {
        signal->Unsubscribe(&leaving, &Listener::Hear);
        signal->Subscribe(&joining, &Listener::Hear);
        doomed.reset();
        signal.reset();
    });
    signal->Subscribe(doomed.get(), &Listener::Hear);
    signal->Subscribe(&leaving, &Listener::Hear);
    (*signal)(5);
    EXPECT_EQ(leaving.heard, "5");
    EXPECT_EQ(joining.heard, "");
}

TEST(Signal, LetsALambdaUnsubscribeItselfAndRaiseAgain) {
    Signal<> signal;
    int calls = 0;
    // The lambda captures the variable that its own subscription is stored in; that works because
    // it reads the variable only when raised, after the assignment. It unsubscribes before raising
    // again, or the nested raise would call it without end.
    Subscription once = signal.Subscribe([&] {
        signal.Unsubscribe(once);
        ++calls;
        signal();
    });
    signal();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(signal.HasSubscribers());
}

#if __has_feature(address_sanitizer)
TEST(Signal, AllocatesNothingWhileRaising) {
    Signal<int> signal;
    std::size_t during = 0;
    signal.Subscribe([&] { during = __sanitizer_get_current_allocated_bytes(); });
    // Measured after subscribing, so that only memory taken by the raise itself could make the two
    // counts differ.
    const std::size_t before = __sanitizer_get_current_allocated_bytes();
    signal(1);
    EXPECT_EQ(during, before);
}
#endif

TEST(AtomicSignal, LosesNoSubscriptionMadeOnSeveralThreadsAtOnce) {
    AtomicSignal<int> signal;
    std::atomic<int> heard = 0;
    std::vector<std::jthread> threads;
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back([&] {
            for (int handler = 0; handler < 200; ++handler) signal.Subscribe([&](int value) { heard += value; });
        });
    }
    // Raising meanwhile calls the handlers that each raise finds, and none twice.
    for (int raise = 0; raise < 50; ++raise) signal(0);
    // Destroying the jthreads joins them, so all 4 * 200 = 800 subscriptions are in before they
    // are counted. The raises above passed 0 and left the sum untouched, so the raise with 1 adds
    // exactly one for each handler.
    threads.clear();
    EXPECT_EQ(signal.SubscriberCount(), 800u);
    signal(1);
    EXPECT_EQ(heard, 800);

    struct Owner : Tracked {
        int calls = 0;
        void Hear(int) { ++calls; }
    };
    Owner owner;
    signal.Subscribe(&owner, &Owner::Hear);
    const Subscription lambda = signal.Subscribe(&owner, [&owner](int) { ++owner.calls; });
    signal.Unsubscribe(lambda);
    signal(0);
    EXPECT_EQ(owner.calls, 1);
    signal.UnsubscribeAll(&owner);
    signal.Clear();
    EXPECT_FALSE(signal.HasSubscribers());
}

TEST(Log, TellsListenersOfCaughtExceptionsButNotOfTheirOwnLines) {
    std::string heard;
    // The listener logs a line of its own while it is being told of one. Were it told of that too,
    // it would call itself without end, and "echo" would show up in the text.
    const LogListener listener([&](LogLevel, std::string_view message) {
        heard += message;
        Log::Debug("echo");
    });
    EXPECT_FALSE(Log::Catching([] { throw FormatError("bad {"); }, "Loading"));
    EXPECT_EQ(heard, "Loading: FormatError: bad {");
}

}  // namespace
}  // namespace karvex
