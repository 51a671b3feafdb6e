#pragma once

#include "comms/InstrumentState.h"
#include "model/BankIndex.h"

#include <juce_events/juce_events.h>

/** Sends user programs or multis of the library into the instrument and
    proves they arrived: each object goes into the instrument's edit buffer
    block by block (programs through one channel's buffer) and is stored under
    its ID with its name; then the range is read back into a scratch bank and
    compared byte for byte with the library, which the read-back never
    touches. Afterwards the channel plays its program again, its edit buffer
    holding what it held before (unsaved edits included). Message thread. */
class ObjectSender : public juce::ChangeBroadcaster, private juce::ChangeListener, private juce::Timer
{
public:
    /** The store message names an object with this many characters. */
    static constexpr size_t STORED_NAME_LENGTH = 16;
    enum class Phase
    {
        idle,
        sending,
        settling,
        verifying,
        done
    };

    explicit ObjectSender (InstrumentState& midi);
    ~ObjectSender() override;

    /** Whether a type can be sent: programs and multis. */
    static bool canSend (int typeCode);
    /** The IDs of first..last the library holds objects for, user IDs only. */
    std::vector<int> idsToSend (int typeCode, int first, int last) const;
    /** Starts sending; false when the type cannot be sent, nothing in the range exists, or
        the port's instrument has not answered as one whose memory this program knows. */
    bool start (int typeCode, int first, int last, int channel);
    /** Stops; what was stored in the instrument stays stored. */
    void cancel();

    bool isBusy() const { return phase != Phase::idle && phase != Phase::done; }
    Phase getPhase() const { return phase; }
    std::string getStatusText() const;
    /** 0..1: sending is the first half, the read-back the second. */
    double getProgress() const;
    int getSentCount() const { return next; }
    int getVerifiedCount() const { return verified; }
    /** IDs whose read-back differs from the library. */
    const std::vector<int>& getDifferingIds() const { return differing; }
    /** IDs whose read-back did not come back, twice: sent, but not verified. */
    const std::vector<int>& getUnverifiedIds() const { return unverified; }
    /** What happened, in one line, once done. */
    std::string getSummary() const;

    /** Pause between two objects, so the instrument can store each. */
    int objectPauseMs = 20;
    /** Quiet before the read-back starts. */
    int settleMs = 200;

private:
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    void sendNext();
    void startVerifying();
    void readBack (std::vector<int> which);
    void compare();
    void restoreChannelSound();
    BankIndex* libraryBank() const;
    static Bytes expectedRecord (const Bytes& record, bool& nameCut);

    InstrumentState& midi;
    ObjectStore& store;
    Phase phase = Phase::idle;
    int type = 0, channel = 0;
    std::vector<int> ids;
    int next = 0, verified = 0, cutNames = 0;
    std::vector<int> differing, unverified;
    bool readBackRepeated = false;
    std::string failure;
    BankIndex scratch;
    Bytes channelSound;   // the channel's edit buffer before the transmit used it

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjectSender)
};
