#include "comms/TransferEngine.h"
#include "comms/WireFaults.h"
#include "model/BankWriter.h"
#include "model/ObjectType.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

// The transfer engine against an instrument played here, on a clock of the test's own:
// every reply arrives when a cable of a given rate would deliver it, or late, twice,
// damaged or never, as the test says.
namespace
{
constexpr int LAST_ID = 40;

/** A program: its name, the body's opening "ZK5" 04 08, then bytes that tell its ID,
    so an object stored under another's ID shows. */
Bytes recordOf (int id, int size)
{
    const Bytes head { 'Z', 'K', '5', 0x04, 0x08 };
    Bytes record ((size_t) size);
    const std::string name = "Object " + std::to_string (id);
    for (size_t k = 0; k < record.size(); ++k)
        record[k] = k < 20 ? (uint8_t) (k < name.size() ? name[k] : ' ') : k < 25 ? head[k - 20] : (uint8_t) ((id * 31 + (int) k) & 0xFF);
    return record;
}

protocol::Bytes negativeReply (int type, int id)
{
    protocol::ObjectMessage m;
    m.sub = protocol::SUB_NEGATIVE;
    m.type = type;
    m.id = id;
    m.reason = 3;
    return protocol::objectMessage (m);
}

class TransferEngineTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        bank.build (typeProgram, BankWriter::makeBank (typeProgram, LAST_ID + 1, {}), 8191);
        engine.setClock ([this] { return clock; });
        for (int id = 1; id <= LAST_ID; ++id)
            if (id % 7 != 0)   // every seventh ID is empty
                objects[id] = recordOf (id, 900 + 97 * id);
    }

    /** What the instrument answers to a request. */
    protocol::Bytes answer (const protocol::Bytes& request) const
    {
        const auto r = protocol::parseObjectMessage (request);
        const auto found = objects.find (r->id);
        if (found == objects.end())
            return negativeReply (r->type, r->id);
        protocol::ObjectMessage m;
        m.type = r->type;
        m.id = r->id;
        if (r->sub == protocol::SUB_INFO_REQUEST)
        {
            m.sub = protocol::SUB_INFO;
            m.length = (int) found->second.size();
            m.name = std::string (found->second.begin(), found->second.begin() + 20);
        }
        else
        {
            m.sub = protocol::SUB_DATA;
            m.offset = r->offset;
            m.data = bytes::slice (found->second, r->offset, std::min (r->length, (int) found->second.size() - r->offset));
        }
        return protocol::objectMessage (m);
    }

    /** When a reply to a request sent now arrives over a cable of this rate, with this latency. */
    double arrival (const protocol::Bytes& request, const protocol::Bytes& reply, double bytesPerSecond = 3125.0, double latencyMs = 5.0) const
    {
        return clock + latencyMs + 1000.0 * (double) (request.size() + reply.size()) / bytesPerSecond;
    }

    /** Moves the clock on in small steps, as the engine's timer would look. */
    void advanceTo (double t)
    {
        while (clock < t)
        {
            clock = std::min (t, clock + 5.0);
            engine.poll();
        }
    }

    /** Answers the waiting request when a cable of 3125 bytes a second would. */
    void answerInTime (const protocol::Bytes& reply)
    {
        advanceTo (arrival (requests.back(), reply));
        engine.handleInboxMessage (reply);
    }

    /** Answers every request as a clean cable does until the engine is done. */
    void answerEverything (double bytesPerSecond = 3125.0)
    {
        for (int guard = 0; engine.isBusy() && guard < 10000; ++guard)
        {
            const auto request = requests.back();
            const auto reply = answer (request);
            const size_t before = requests.size();
            advanceTo (arrival (request, reply, bytesPerSecond));
            ASSERT_EQ (requests.size(), before) << "asked again while the reply was still on the wire";
            engine.handleInboxMessage (reply);
        }
    }

    double clock = 1000.0;
    std::vector<protocol::Bytes> requests;
    std::map<int, Bytes> objects, stored;
    BankIndex bank;
    TransferEngine engine { [this] (const protocol::Bytes& r) { requests.push_back (r); }, [this] (int) { return &bank; },
                            [this] (int, int id, const Bytes& record, history::Reason)
                            {
                                stored[id] = record;
                                return bank.replaceRecord (id, record);
                            } };
};
}

TEST_F (TransferEngineTest, OnACableNoRequestIsRepeatedAndNoReplyTakesMoreThanASecond)
{
    objects[3] = recordOf (3, 11000);   // a large program
    engine.startRange (typeProgram, 1, 14, false);
    answerEverything();
    EXPECT_FALSE (engine.isBusy());
    EXPECT_EQ (engine.getRetryCount(), 0);
    EXPECT_EQ (engine.getStoredCount(), 12);
    EXPECT_EQ (engine.getEmptyIds (typeProgram), (std::vector<int> { 7, 14 }));
    for (const auto& [id, record] : stored)
        EXPECT_EQ (record, objects[id]) << id;

    // A 5-pin cable carries 3125 bytes a second: every slice asked for fits into one second of it.
    int slices = 0;
    for (const auto& request : requests)
        if (const auto r = protocol::parseObjectMessage (request); r->sub == protocol::SUB_READ)
        {
            ++slices;
            EXPECT_LE (protocol::sliceReplySize (r->length), 3125u) << r->id << " at " << r->offset;
        }
    EXPECT_GT (slices, 12);   // the large one took several
}

TEST_F (TransferEngineTest, AWireTenTimesSlowerIsLearnedAndStillNeverAskedTwice)
{
    engine.startRange (typeProgram, 1, 6, false);
    answerEverything (312.5);
    EXPECT_EQ (engine.getStoredCount(), 6);
    EXPECT_EQ (engine.getRetryCount(), 0);
    EXPECT_LT (engine.getTiming().bytesPerSecond(), 320.0);
}

TEST_F (TransferEngineTest, ALostReplyIsAskedForAgainOnlyAfterItHadTimeToArrive)
{
    engine.startRange (typeProgram, 1, 1, false);
    answerInTime (answer (requests.back()));   // the info
    const auto sliceRequest = requests.back();
    const double due = arrival (sliceRequest, answer (sliceRequest));
    advanceTo (due + 1.0);
    ASSERT_EQ (requests.size(), 2u) << "asked again before the reply could have arrived";
    while (requests.size() == 2 && clock < due + 10000.0)
        advanceTo (clock + 5.0);
    ASSERT_EQ (requests.size(), 3u);
    EXPECT_EQ (requests.back(), sliceRequest);
    EXPECT_EQ (engine.getRetryCount(), 1);
    engine.handleInboxMessage (answer (requests.back()));
    EXPECT_EQ (stored[1], objects[1]);
}

TEST_F (TransferEngineTest, OnlyTheAnswerToTheWaitingRequestIsTaken)
{
    engine.startRange (typeProgram, 2, 3, false);
    const auto infoOf2 = answer (requests.back());
    answerInTime (infoOf2);
    const auto sliceOf2 = requests.back();

    protocol::ObjectMessage otherType;
    otherType.sub = protocol::SUB_INFO;
    otherType.type = typeMulti;
    otherType.id = 2;
    otherType.length = 50;
    // clang-format off
    const protocol::Bytes foreign[] = {
        infoOf2,                                                                // the info again, while a slice is awaited
        answer (protocol::objectInfoRequest (typeProgram, 3)),                  // the next ID's info, before it was asked
        answer (protocol::objectReadRequest (typeProgram, 2, 500, 100)),        // a slice from another offset
        answer (protocol::objectReadRequest (typeProgram, 5, 0, 100)),          // another object's slice
        protocol::objectMessage (otherType),                                    // another type under the same ID
    };
    // clang-format on
    for (const auto& reply : foreign)
        engine.handleInboxMessage (reply);
    EXPECT_EQ (engine.getDroppedCount(), 5);
    EXPECT_EQ (requests.back(), sliceOf2);
    EXPECT_TRUE (stored.empty());

    answerEverything();
    EXPECT_EQ (stored[2], objects[2]);
    EXPECT_EQ (stored[3], objects[3]);
}

TEST_F (TransferEngineTest, ADamagedReplyIsRefusedAndAskedForAtOnce)
{
    struct Damage
    {
        const char* what;
        std::function<void (protocol::Bytes&)> spoil;
    };
    // clang-format off
    const Damage damages[] = {
        { "a byte of 0x80 or more", [] (protocol::Bytes& m) { m[m.size() / 2] = 0x9A; } },
        { "cut short", [] (protocol::Bytes& m) { m.resize (m.size() / 2); } },
        { "no end", [] (protocol::Bytes& m) { m.pop_back(); } },
    };
    // clang-format on
    for (const auto& d : damages)
    {
        stored.clear();
        engine.startRange (typeProgram, 4, 4, false);
        answerInTime (answer (requests.back()));
        const auto sliceRequest = requests.back();
        auto reply = answer (sliceRequest);
        d.spoil (reply);
        const size_t before = requests.size();
        engine.handleInboxMessage (reply);
        EXPECT_EQ (requests.size(), before + 1) << d.what;
        EXPECT_EQ (requests.back(), sliceRequest) << d.what;
        EXPECT_TRUE (stored.empty()) << d.what;
        EXPECT_EQ (engine.getDamagedCount(), 1) << d.what;
        answerEverything();
        EXPECT_EQ (stored[4], objects[4]) << d.what;
    }
}

TEST_F (TransferEngineTest, ARefusalAfterALostReplyMustBeSaidTwiceBeforeTheIdIsEmpty)
{
    engine.startRange (typeProgram, 5, 5, false);
    advanceTo (clock + 400.0);   // the first info reply was lost
    ASSERT_EQ (requests.size(), 2u);
    engine.handleInboxMessage (negativeReply (typeProgram, 5));
    EXPECT_TRUE (engine.isBusy()) << "one refusal after a lost reply is not believed";
    EXPECT_EQ (protocol::parseObjectMessage (requests.back())->sub, protocol::SUB_INFO_REQUEST);
    answerEverything();
    EXPECT_EQ (stored[5], objects[5]);
    EXPECT_TRUE (engine.getEmptyIds (typeProgram).empty());

    // On a clean exchange one refusal is the answer.
    engine.startRange (typeProgram, 7, 7, false);
    engine.handleInboxMessage (answer (requests.back()));
    EXPECT_FALSE (engine.isBusy());
    EXPECT_EQ (engine.getEmptyIds (typeProgram), std::vector<int> { 7 });
}

TEST_F (TransferEngineTest, ARefusalNamingSomethingElseIsBelievedWhenItComesAgainButALateOneOfTheRunNever)
{
    // An instrument whose refusals carry other bytes where type and ID would stand.
    engine.startRange (typeProgram, 7, 8, false);   // 7 is empty
    const auto strange = negativeReply (typeMulti, 1234);
    engine.handleInboxMessage (strange);
    EXPECT_EQ (engine.getDroppedCount(), 1) << "taken the first time";
    const size_t asked = requests.size();
    while (requests.size() == asked)
        advanceTo (clock + 5.0);   // unanswered, the request is repeated
    engine.handleInboxMessage (strange);
    EXPECT_EQ (engine.getEmptyIds (typeProgram), std::vector<int> { 7 });
    EXPECT_EQ (engine.getCurrentId(), 8);

    // While 8 waits, a late refusal of 7 is always dropped, however often it comes.
    for (int k = 0; k < 3; ++k)
        engine.handleInboxMessage (negativeReply (typeProgram, 7));
    EXPECT_EQ (engine.getDroppedCount(), 4);
    answerEverything();
    EXPECT_EQ (stored[8], objects[8]);
}

TEST_F (TransferEngineTest, FiveSilentIdsInARowEndTheTransferAndKeepWhatArrived)
{
    engine.startRange (typeProgram, 1, 12, false);
    engine.handleInboxMessage (answer (requests.back()));
    engine.handleInboxMessage (answer (requests.back()));
    ASSERT_EQ (engine.getStoredCount(), 1);   // nothing answers from here on
    advanceTo (clock + 60000.0);
    EXPECT_FALSE (engine.isBusy());
    EXPECT_EQ (engine.getFailure(), "The instrument stopped answering at ID# 6.");
    EXPECT_EQ (engine.getSkippedIds (typeProgram), (std::vector<int> { 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12 }));
    EXPECT_EQ (stored[1], objects[1]);
    const auto lines = engine.describeOutcome();
    EXPECT_NE (std::find (lines.begin(), lines.end(), "Not received: 2\u201312 (11 IDs)."), lines.end());
}

TEST_F (TransferEngineTest, ARetryAsksForExactlyWhatWasNotReceived)
{
    engine.startRange (typeProgram, 1, 10, false);
    for (int guard = 0; engine.isBusy() && guard < 1000; ++guard)
    {
        const auto r = protocol::parseObjectMessage (requests.back());
        if (r->id == 3 || r->id == 8 || r->id == 9)
            advanceTo (clock + 50.0);   // these never answer
        else
            answerInTime (answer (requests.back()));
    }
    ASSERT_EQ (engine.getSkippedIds (typeProgram), (std::vector<int> { 3, 8, 9 }));
    EXPECT_EQ (engine.describeOutcome()[2], "Not received: 3, 8\u20139 (3 IDs).");

    const auto jobs = engine.failedJobs();
    ASSERT_EQ (jobs.size(), 1u);
    requests.clear();
    engine.startJobs (jobs);
    answerEverything();
    std::vector<int> asked;
    for (const auto& request : requests)
        if (const auto r = protocol::parseObjectMessage (request); r->sub == protocol::SUB_INFO_REQUEST)
            asked.push_back (r->id);
    EXPECT_EQ (asked, (std::vector<int> { 3, 8, 9 }));
    EXPECT_EQ (engine.getStoredCount(), 3);
}

TEST_F (TransferEngineTest, AProgramWhoseDataDoesNotOpenWithItsNameIsNotStored)
{
    // Read as name first, a body sent without its name would lose its first 20 bytes
    // to the name: such an object is asked for again, then reported, never stored.
    objects[2] = bytes::slice (recordOf (2, 1020), 20, 1000);
    engine.startRange (typeProgram, 1, 3, false);
    answerEverything();

    EXPECT_EQ (stored.count (2), 0u);
    EXPECT_EQ (stored.count (1), 1u);
    EXPECT_EQ (stored.count (3), 1u);
    EXPECT_EQ (engine.getSkippedIds (typeProgram), (std::vector<int> { 2 }));
}

TEST_F (TransferEngineTest, VerifyStoresAnObjectOnlyWhenTwoReadsAgree)
{
    engine.setVerify (true);
    engine.startRange (typeProgram, 6, 6, false);
    // The first read brings one byte changed inside the 7-bit range: nothing but a second read can tell.
    const auto clean = objects[6];
    objects[6][100] ^= 0x21;
    answerInTime (answer (requests.back()));
    answerInTime (answer (requests.back()));
    objects[6] = clean;
    answerEverything();
    EXPECT_EQ (stored[6], clean);
    EXPECT_EQ (engine.getRetryCount(), 1);   // the third read, to settle which of two was right
}

TEST_F (TransferEngineTest, ACleanRunReadsOnceAndSaysSo)
{
    engine.startRange (typeProgram, 1, 8, false);
    answerEverything();
    EXPECT_EQ (engine.getStoredCount(), 7);
    EXPECT_EQ (engine.getReadOnce().at (typeProgram), (std::vector<int> { 1, 2, 3, 4, 5, 6, 8 }));
    EXPECT_EQ (engine.describeVerification(), "Read once each: no reply was damaged.");
}

TEST_F (TransferEngineTest, OnceARunSeesDamageItReadsUntilTwoReadsAgreeAndReadsAgainWhatItStoredBefore)
{
    // ID 2 travels with a byte changed inside the 7-bit range, which no single read can see;
    // later a slice of ID 5 arrives plainly damaged. Only then does the run know the cable is bad.
    const auto clean = objects[2];
    objects[2][100] ^= 0x21;
    engine.startRange (typeProgram, 1, 10, false);
    bool spoiled = false;
    std::vector<int> infoRequests;
    for (int guard = 0; engine.isBusy() && guard < 10000; ++guard)
    {
        const auto request = requests.back();
        const auto r = protocol::parseObjectMessage (request);
        if (r->sub == protocol::SUB_INFO_REQUEST)
            infoRequests.push_back (r->id);
        auto reply = answer (request);
        if (r->id == 5 && r->sub == protocol::SUB_READ && ! std::exchange (spoiled, true))
            reply[reply.size() / 2] = 0x9A;
        if (stored.count (2) != 0)
            objects[2] = clean;   // the unseen damage struck once
        advanceTo (arrival (request, reply));
        engine.handleInboxMessage (reply);
    }
    EXPECT_EQ (engine.getStoredCount(), 9);
    EXPECT_EQ (stored[2], clean);
    for (const auto& [id, record] : stored)
        EXPECT_EQ (record, objects[id]) << id;
    EXPECT_TRUE (engine.getReadOnce().empty());
    EXPECT_EQ (engine.describeVerification(), "The cable damaged replies, so every object was read until two reads agreed.");
    EXPECT_TRUE (engine.getSkippedIds (typeProgram).empty());
    EXPECT_TRUE (engine.failedJobs().empty());
    // After the damage every object is read twice, and then what was stored before it again.
    const auto count = [&infoRequests] (int id) { return std::count (infoRequests.begin(), infoRequests.end(), id); };
    EXPECT_EQ (count (6), 2);
    EXPECT_GE (count (2), 3);
    EXPECT_EQ (count (1), 2);
}

TEST_F (TransferEngineTest, ARunThatEndsBeforeItCouldReadAgainSaysWhatIsStoredFromOneRead)
{
    engine.startRange (typeProgram, 1, 12, false);
    bool spoiled = false;
    for (int guard = 0; engine.isBusy() && guard < 10000; ++guard)
    {
        const auto request = requests.back();
        const auto r = protocol::parseObjectMessage (request);
        auto reply = answer (request);
        if (r->id == 4 && r->sub == protocol::SUB_INFO_REQUEST && ! std::exchange (spoiled, true))
            reply[reply.size() / 2] = 0x9A;   // damage seen at 4
        if (r->id >= 6)
        {
            advanceTo (clock + 100.0);   // then the cable is pulled
            continue;
        }
        advanceTo (arrival (request, reply));
        engine.handleInboxMessage (reply);
    }
    EXPECT_EQ (engine.getStoredCount(), 5);
    EXPECT_EQ (engine.describeVerification(), "The cable damaged replies, so verified 2 of 5; read once, not verified: 1\u20133.");
}

TEST_F (TransferEngineTest, ALostReplyNeitherCountsItsWaitAsWireTimeNorSlowsTheRunAfterIt)
{
    engine.startRange (typeProgram, 1, 12, false);
    answerInTime (answer (requests.back()));   // the info of 1
    const double learned = engine.getTiming().bytesPerSecond();
    while (requests.size() < 3)
        advanceTo (clock + 5.0);   // its first slice is lost, and asked for again
    answerInTime (answer (requests.back()));
    EXPECT_GT (engine.getTiming().bytesPerSecond(), 0.8 * learned);
    answerEverything();
    EXPECT_EQ (engine.getStoredCount(), 11);
}

TEST_F (TransferEngineTest, TenThousandLateAndRepeatedRepliesNeverStoreAnObjectUnderAnotherId)
{
    // The instrument answers every request, but late (up to three times the wire time), often
    // twice, and answers to old requests keep turning up; some are lost.
    juce::Random random (20261213);
    std::multimap<double, protocol::Bytes> inFlight;
    std::deque<protocol::Bytes> old;   // the last answers sent, some of which turn up again
    size_t answered = 0, delivered = 0;
    for (int round = 0; delivered < 10000 && round < 200; ++round)
    {
        stored.clear();
        engine.startRange (typeProgram, 1, LAST_ID, false);
        answered = requests.size() - 1;
        while (engine.isBusy())
        {
            for (; answered < requests.size(); ++answered)
            {
                const auto reply = answer (requests[answered]);
                old.push_back (reply);
                if (old.size() > 200)
                    old.pop_front();
                const double wire = arrival (requests[answered], reply) - clock;
                for (int copies = random.nextInt (10) == 0 ? 0 : random.nextInt (3) == 0 ? 2 : 1; copies > 0; --copies)
                    inFlight.emplace (clock + wire * (0.5 + 2.5 * random.nextDouble()), reply);
                if (random.nextInt (4) == 0)
                    inFlight.emplace (clock + wire * random.nextDouble(), old[(size_t) random.nextInt ((int) old.size())]);
            }
            const double next = inFlight.empty() ? clock + 50.0 : std::min (inFlight.begin()->first, clock + 50.0);
            advanceTo (next);
            while (! inFlight.empty() && inFlight.begin()->first <= clock)
            {
                engine.handleInboxMessage (inFlight.begin()->second);
                inFlight.erase (inFlight.begin());
                ++delivered;
            }
        }
        for (const auto& [id, record] : stored)
            ASSERT_EQ (record, objects[id]) << "ID " << id << " holds another object's bytes, round " << round;
        inFlight.clear();
    }
    EXPECT_GE (delivered, 10000u);
    EXPECT_GT (engine.getDroppedCount(), 0);
}

TEST (WireTiming, WaitsForTheWholeReplyAtTheSlowerOfTheAssumedAndTheMeasuredRate)
{
    WireTiming timing;
    // A 3125-byte reply takes one second on a 5-pin cable: the engine waits twice that and the margin.
    EXPECT_DOUBLE_EQ (timing.waitMs (3125), WireTiming::LATENCY_MARGIN_MS + 2000.0);
    EXPECT_EQ (timing.replyBudget(), 3125u);
    timing.measured (250, 1000.0);   // 250 bytes took a second: a slow wire
    EXPECT_DOUBLE_EQ (timing.bytesPerSecond(), 250.0);
    EXPECT_EQ (timing.replyBudget(), 250u);
    timing.measured (32000, 1000.0);   // quick again: the rate rises step by step
    EXPECT_GT (timing.bytesPerSecond(), 250.0);
    EXPECT_LT (timing.bytesPerSecond(), 32000.0);
    EXPECT_EQ (timing.replyBudget(), (size_t) timing.bytesPerSecond());
}

TEST (ObjectReplySizes, FollowTheSliceLayout)
{
    // 21 bytes around the packed data (header 6, sub, 0, type 2, ID 2, offset 3, length 3, trailer 2, F7);
    // seven data bytes travel in eight, a last group of r bytes in r + 1.
    const std::pair<int, size_t> cases[] = { { 0, 21 }, { 1, 23 }, { 7, 29 }, { 8, 31 }, { 2730, 3141 } };
    for (const auto& [data, wire] : cases)
        EXPECT_EQ (protocol::sliceReplySize (data), wire) << data;
    EXPECT_EQ (protocol::infoReplySize(), 37u);   // ... size 3, one byte, 20 name characters, F7
    for (const size_t wire : { 21u, 22u, 23u, 29u, 3125u, 3141u })
    {
        const int fits = protocol::sliceDataFitting (wire);
        EXPECT_LE (protocol::sliceReplySize (fits), wire) << wire;
        EXPECT_GT (protocol::sliceReplySize (fits + 1), wire) << wire;
    }
}

TEST (WireFaultPlans, AreReadFromTheirWordsOrRefusedWithAReason)
{
    struct Case
    {
        const char* words;
        bool valid;
        int refusedOf100;
        bool bare;
    };
    // clang-format off
    const Case cases[] = {
        { "none", true, 0, false },             { "", true, 0, false },
        { "refuse @5", true, 1, false },        { "refuse @3-6,9", true, 5, false },
        { "refuse 100%", true, 100, false },    { "drop 2%, corrupt 1% seed 7", true, 0, false },
        { "bare", true, 0, true },              { "silence", true, 0, false },
        { "explode 5%", false, 0, false },      { "drop", false, 0, false },
        { "refuse @9-3", false, 0, false },     { "refuse @x", false, 0, false },
    };
    // clang-format on
    for (const auto& c : cases)
    {
        std::string error;
        auto plan = WireFaults::parse (c.words, error);
        ASSERT_EQ (plan.has_value(), c.valid) << c.words;
        if (! plan)
        {
            EXPECT_FALSE (error.empty()) << c.words;
            continue;
        }
        int refused = 0;
        for (int id = 1; id <= 100; ++id)
            refused += plan->refuses (id) ? 1 : 0;
        EXPECT_EQ (refused, c.refusedOf100) << c.words;
        EXPECT_EQ (plan->bareNegatives(), c.bare) << c.words;
    }

    // A fault at a percentage strikes about that share of replies; silence strikes all.
    std::string error;
    auto drops = *WireFaults::parse ("drop 10% seed 3", error);
    int dropped = 0;
    for (int reply = 0; reply < 10000; ++reply)
        dropped += drops.onWire (-1) == WireFaults::Kind::drop ? 1 : 0;
    EXPECT_NEAR (dropped, 1000, 150);
    EXPECT_EQ (WireFaults::parse ("silence", error)->onWire (42), WireFaults::Kind::silence);
}

TEST (WireFaultPlans, NameNoMoreIdsInAllThanTheLimit)
{
    // The IDs of every list of a plan count together: a line naming one range over and
    // over (a keys file of 19 KB) once kept the instrument's thread busy for seconds.
    juce::String many ("refuse @0-20000");
    for (int i = 0; i < 2400; ++i)
        many << ",0-20000";
    // clang-format off
    const std::pair<juce::String, bool> cases[] = {
        { "refuse @0-20000", true },                      { "refuse @0-20000,5", false },
        { "refuse @0-9999 drop @0-10000", true },         { "refuse @0-10000 drop @0-10000", false },
        { "refuse @5,5,5 drop @5", true },                { many, false },
    };
    // clang-format on
    for (const auto& [words, valid] : cases)
    {
        std::string error;
        const auto plan = WireFaults::parse (words.toStdString(), error);
        EXPECT_EQ (plan.has_value(), valid) << words.substring (0, 40);
        EXPECT_EQ (error.find ("20001 IDs in all") != std::string::npos, ! valid) << error.substr (0, 80);
    }
}

TEST_F (TransferEngineTest, HostileRepliesMidTransferNeitherBreakItNorLandOutsideTheRange)
{
    // Object messages of every sub-command with random fields, sizes up to the 21-bit limit,
    // and damage, while the engine waits; then the real answers.
    juce::Random random (77);
    engine.startRange (typeProgram, 10, 12, false);
    for (int i = 0; i < 20000; ++i)
    {
        protocol::ObjectMessage m;
        const int subs[] = { protocol::SUB_INFO, protocol::SUB_DATA, protocol::SUB_NEGATIVE, protocol::SUB_ACK, protocol::SUB_READ, 0x7F };
        m.sub = subs[random.nextInt (6)];
        m.type = random.nextInt (3) == 0 ? random.nextInt (16384) : typeProgram;
        m.id = random.nextInt (3) == 0 ? random.nextInt (16384) : engine.getCurrentId();
        m.offset = random.nextInt (4) == 0 ? random.nextInt (1 << 21) : 0;
        m.length = random.nextInt (2) == 0 ? random.nextInt (1 << 21) : random.nextInt (64);
        m.name = "Forged";
        m.data.resize ((size_t) random.nextInt (200));
        for (auto& b : m.data)
            b = (uint8_t) random.nextInt (256);
        auto message = protocol::objectMessage (m);
        if (random.nextInt (5) == 0)
            message[(size_t) random.nextInt ((int) message.size())] = (uint8_t) random.nextInt (256);
        if (random.nextInt (7) == 0)
            message.resize ((size_t) random.nextInt ((int) message.size() + 1));
        engine.handleInboxMessage (message);
        if (! engine.isBusy())
            engine.startRange (typeProgram, 10, 12, false);
        if (i % 100 == 0)
            advanceTo (clock + 50.0);
    }
    for (const auto& [id, record] : stored)
        EXPECT_TRUE (id >= 10 && id <= 12) << id;

    stored.clear();
    engine.startRange (typeProgram, 10, 12, false);
    answerEverything();
    EXPECT_EQ (stored[10], objects[10]);
    EXPECT_EQ (stored[11], objects[11]);
    EXPECT_EQ (stored[12], objects[12]);
}
