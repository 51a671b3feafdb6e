#pragma once

#include "comms/MidiProtocol.h"
#include "comms/WireTiming.h"
#include "model/BankIndex.h"
#include "model/HistoryFile.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <map>

/** The object transfer engine: fetches objects from the instrument one ID
    after another (their info first, then their data in slices) and stores
    them in the banks. Runs on the message thread; replies come in through
    handleInboxMessage.

    A cable is slow and not always clean, so the engine waits for each reply
    as long as it takes on the wire (WireTiming), takes a reply only when it
    answers the request that waits (type, ID, kind and offset), asks again at
    once for a reply that arrived damaged, and repeats a request that stays
    unanswered a few times before the ID counts as not received. Five IDs in a
    row with no answer at all end the transfer: the cable is gone.

    Damage that keeps the bytes inside the 7-bit range cannot be seen in one
    read. So once a run has seen a damaged reply it reads every further object
    until two reads agree, and at the end reads again what it stored from one
    read before: a cable that spoils some replies spoils others unseen. */
class TransferEngine : public juce::ChangeBroadcaster, private juce::Timer
{
public:
    enum Mode
    {
        RANGE_RECEIVE = 786,
        SINGLE_RECEIVE = 787
    };
    enum InboxState
    {
        MESSAGE_WAITING = 2012,
        FINISHED = 13
    };
    /** IDs in a row that may go without any answer before the transfer stops. */
    static constexpr int SILENT_IDS_TO_STOP = 5;

    using Sender = std::function<void (const protocol::Bytes&)>;
    using BankLookup = std::function<BankIndex*(int typeCode)>;
    /** Puts a received record into the library (keeping the one it replaces); false when it has no place for it. */
    using LibraryReplace = std::function<bool (int typeCode, int id, const Bytes& record, history::Reason reason)>;
    /** Milliseconds from any fixed point; tests drive the engine with a clock of their own. */
    using Clock = std::function<double()>;

    /** Some IDs of one type, in the order they are asked for. */
    struct Job
    {
        int type = 0;
        std::vector<int> ids;
    };

    /** The types an "All Objects" receive walks through, in order. */
    static const std::vector<int> typeChain;
    /** The types of the chain the library does not keep; an "All Objects" receive says it skips them. */
    static const std::vector<int> typesNotKept;

    TransferEngine (Sender sender, BankLookup banks, LibraryReplace replace);

    /** The highest ID of a type that can hold an object. */
    static int highestId (int typeCode);
    /** A range as a receive takes it: inside 1..highestId, last at least first. */
    static std::pair<int, int> clampRange (int typeCode, int first, int last);

    /** Receives IDs first..last of a type (clamped); with allObjects every kept
        type of the chain follows with the same range. Given a destination, the
        objects go into its banks instead of the library's (a read-back that must
        not touch the library). */
    void startRange (int typeCode, int first, int last, bool allObjects, BankLookup destination = nullptr);
    /** Receives exactly these IDs, type after type (what a previous run did not receive),
        into the library or the destination's banks. */
    void startJobs (std::vector<Job> jobs, BankLookup destination = nullptr);
    /** Fetches one program (kind 2) or multi (kind 11); the reason says why its library object is replaced. */
    void receiveObject (int kind, int id, history::Reason reason = history::Reason::received);
    /** Stops a running transfer; what was stored stays stored. */
    void cancel();

    /** Reads every object twice and stores it only when both reads agree; a run does so
        anyway from the first damaged reply it sees. */
    void setVerify (bool shouldVerify) { verify = shouldVerify; }
    void setClock (Clock clock) { now = std::move (clock); }
    /** Checks whether the waiting request is overdue; the engine's timer calls it too. */
    void poll();

    /** One instrument message (as it came, from its 0xF0). */
    void handleInboxMessage (const protocol::Bytes& message);

    bool isBusy() const { return busy; }
    int getInboxState() const { return inboxState; }
    int getType() const { return type; }
    int getCurrentId() const { return currentId; }
    int getFirstId() const { return job().ids.empty() ? 0 : job().ids.front(); }
    int getLastId() const { return job().ids.empty() ? 0 : job().ids.back(); }
    /** "Receiving ID#: n name" or "Checking...  ID#: n", or how it ended. */
    std::string getStatusText() const;
    /** 0..1 through the current type's IDs. */
    double getProgress() const;

    int getStoredCount() const { return storedCount; }
    /** Stored objects that came from one read only (no two reads compared), by type. */
    const std::map<int, std::vector<int>>& getReadOnce() const { return readOnce; }
    /** IDs not received (no whole answer, or two reads that never agreed), by type. */
    const std::map<int, std::vector<int>>& getSkipped() const { return skipped; }
    /** The IDs of one type that were not received, or that were empty. */
    std::vector<int> getSkippedIds (int typeCode) const;
    std::vector<int> getEmptyIds (int typeCode) const;
    /** What a retry asks for: every ID not received, type after type. */
    std::vector<Job> failedJobs() const;
    /** Requests sent again (no answer in time, or a damaged one). */
    int getRetryCount() const { return retryCount; }
    /** Replies that answered no waiting request (late, repeated or foreign) and were dropped. */
    int getDroppedCount() const { return droppedCount; }
    /** Replies refused because a byte was damaged on the wire. */
    int getDamagedCount() const { return damagedCount; }
    /** Empty while running or after a normal end; says what went wrong otherwise. */
    const std::string& getFailure() const { return failure; }
    /** What the run did, one line each: how many arrived, which IDs were empty, which
        were not received (as ranges), the repeats, the types not kept, how it failed. */
    std::vector<std::string> describeOutcome() const;
    /** Whether what was stored was verified: read once on a clean cable, every object read until
        two reads agreed, or which objects are stored from one read only. */
    std::string describeVerification() const;

    const WireTiming& getTiming() const { return timing; }
    int maxRetries = 2;

private:
    enum class Waiting
    {
        nothing,
        info,
        slice
    };

    void timerCallback() override { poll(); }
    void begin (std::vector<Job> jobs, int mode);
    const Job& job() const;
    void startId();
    void requestInfo();
    void requestSlice();
    void send (const protocol::Bytes& request, size_t replyBytes);
    bool askAgain();
    bool readAgain();
    /** Reads twice: asked to, or the cable has shown damage. */
    bool readsTwice() const { return verify || damageSeen; }
    bool rechecking() const { return jobIndex >= recheckFrom; }
    /** After a run that saw damage: the objects stored from one read are read again. */
    bool startRecheck();
    void nextId();
    void finishTransfer();
    void stopAnswerless();
    void onDamaged();
    bool bodyFollowsName() const;
    bool answersWaitingRequest (const protocol::ObjectMessage& m) const;
    /** A refusal naming another ID of the run, or naming another object the first time it comes for this request. */
    bool isForeignRefusalSeenFirst (const protocol::ObjectMessage& m);
    void onInfo (const protocol::ObjectMessage& m);
    void onSlice (const protocol::ObjectMessage& m);
    void onNegative();
    void onWhole();
    void storeObject (bool agreed);
    void notReceived();

    Sender sender;
    BankLookup banks;
    BankLookup destination;
    LibraryReplace replace;
    Clock now;
    WireTiming timing;
    history::Reason reason = history::Reason::received;
    bool verify = false;

    // The run.
    bool busy = false;
    int inboxState = 0;
    int mode = 0;
    std::vector<Job> jobs;
    size_t jobIndex = 0, idIndex = 0;
    int type = 0;
    int currentId = 0;
    bool anyAnswer = false;
    bool damageSeen = false;
    size_t recheckFrom = SIZE_MAX;   // the first job that reads again what was stored from one read
    int silentIds = 0;

    // The ID being fetched.
    int total = 0;
    Bytes accumulation;
    std::vector<Bytes> earlierReads;   // when verifying: the reads so far, none of which agreed
    std::string name;
    std::string lastNegative;
    bool answered = false;   // anything at all came back for it
    bool troubled = false;   // a reply was lost or damaged: a refusal is asked again before it counts
    bool refusedOnce = false;
    int reads = 0;

    // The request that waits.
    Waiting waiting = Waiting::nothing;
    protocol::Bytes lastRequest;
    size_t expectedBytes = 0;
    double firstSentAt = 0, deadline = 0;
    int attempts = 0;
    std::pair<int, int> foreignRefusal { -1, -1 };   // type and ID of a refusal naming another object

    // The outcome.
    std::string failure;
    int storedCount = 0, retryCount = 0, droppedCount = 0, damagedCount = 0;
    std::map<int, std::vector<int>> skipped, empty, readOnce;
    std::vector<int> typesSkipped;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TransferEngine)
};
