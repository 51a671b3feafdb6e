#include "comms/HandOverQueue.h"
#include "widgets/CommandWord.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

// The MIDI input's notifications and the widgets' command words go through
// queues of one template; both entry kinds are put through every test.
template <typename Queue>
class HandOverQueueTest : public ::testing::Test
{};

using Queues = ::testing::Types<HandOverQueue<int>, CommandQueue>;
TYPED_TEST_SUITE (HandOverQueueTest, Queues);

// One producer fills the queue while the consumer keeps taking: every entry
// must arrive exactly once and in order. Also built under ThreadSanitizer.
TYPED_TEST (HandOverQueueTest, NothingLostNothingTwiceUnderContention)
{
    constexpr int count = 200000;
    TypeParam queue;
    std::atomic<bool> done { false };

    std::thread producer (
        [&]
        {
            for (int i = 0; i < count; ++i)
                queue.push (i);
            done = true;
        });

    std::vector<int> received;
    received.reserve (count);
    while (! done.load() || queue.size() > 0)
        for (const auto entry : queue.takeAll())
            received.push_back ((int) entry);

    producer.join();
    for (const auto entry : queue.takeAll())
        received.push_back ((int) entry);

    ASSERT_EQ (received.size(), (size_t) count);
    for (int i = 0; i < count; ++i)
        ASSERT_EQ (received[(size_t) i], i);
}

TYPED_TEST (HandOverQueueTest, TakeAllEmptiesTheQueue)
{
    TypeParam queue;
    queue.push (1);
    queue.push (2);
    const auto taken = queue.takeAll();
    ASSERT_EQ (taken.size(), 2u);
    EXPECT_EQ (taken[0], 1);
    EXPECT_EQ (taken[1], 2);
    EXPECT_TRUE (queue.takeAll().empty());
    EXPECT_EQ (queue.size(), 0u);
}
