#include "comms/ObjectSender.h"
#include "comms/EditBufferMessages.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"

namespace
{
std::string plural (int count, int typeCode)
{
    const std::string noun = typeCode == typeMulti ? "multi" : "program";
    return std::to_string (count) + " " + noun + (count == 1 ? "" : "s");
}
}

ObjectSender::ObjectSender (InstrumentState& m)
    : midi (m),
      store (m.getStore())
{
    store.transfer.addChangeListener (this);
}

ObjectSender::~ObjectSender()
{
    cancel();
    store.transfer.removeChangeListener (this);
}

bool ObjectSender::canSend (int typeCode)
{
    return typeCode == typeProgram || typeCode == typeMulti;
}

BankIndex* ObjectSender::libraryBank() const
{
    return store.bankOf (type);
}

std::vector<int> ObjectSender::idsToSend (int typeCode, int first, int last) const
{
    std::vector<int> found;
    const auto* bank = canSend (typeCode) ? store.bankOf (typeCode) : nullptr;
    if (bank == nullptr)
        return found;
    for (int id = std::max (first, objectid::FIRST_USER); id <= std::min (last, TransferEngine::highestId (typeCode)); ++id)
        if (bank->exists (id))
            found.push_back (id);
    return found;
}

bool ObjectSender::start (int typeCode, int first, int last, int sendChannel)
{
    if (isBusy() || ! midi.isSupportedDevice())
        return false;
    ids = idsToSend (typeCode, first, last);
    if (ids.empty())
        return false;
    type = typeCode;
    channel = sendChannel & 15;
    const auto* edit = store.programEdit (channel);
    channelSound = type == typeProgram && edit != nullptr ? edit->getRecord() : Bytes();
    next = verified = cutNames = 0;
    differing.clear();
    unverified.clear();
    readBackRepeated = false;
    failure.clear();
    phase = Phase::sending;
    sendNext();
    return true;
}

void ObjectSender::sendNext()
{
    const auto* bank = libraryBank();
    if (bank == nullptr)
    {
        cancel();
        return;
    }
    const int id = ids[(size_t) next];
    const auto record = bank->getRecord (id);
    const bool isProgram = type == typeProgram;
    for (const auto& message : isProgram ? editbuffer::programMessages (channel, record) : editbuffer::multiMessages (record))
        midi.sendSysEx (message);
    midi.sendSysEx (protocol::storeWithName (isProgram ? protocol::CMD_PROGRAM : protocol::CMD_MULTI, id, isProgram ? channel : 0, bank->getName (id)));
    ++next;
    sendChangeMessage();

    if (next < (int) ids.size())
    {
        startTimer (objectPauseMs);
        return;
    }
    // The channel's edit buffer served as the way in: the program it played comes back (the
    // instrument then sends that buffer); what it held before follows once the read-back is over.
    if (isProgram)
        midi.sendParameter (slots::programSlot (channel), midi.getChannelProgram (channel));
    phase = Phase::settling;
    startTimer (settleMs);
}

void ObjectSender::timerCallback()
{
    stopTimer();
    if (phase == Phase::sending)
        sendNext();
    else if (phase == Phase::settling)
        startVerifying();
}

void ObjectSender::startVerifying()
{
    if (libraryBank() == nullptr)
    {
        cancel();
        return;
    }
    scratch = *libraryBank();
    phase = Phase::verifying;
    readBack (ids);
}

void ObjectSender::readBack (std::vector<int> which)
{
    // Exactly the IDs sent, into the scratch bank, which starts as a copy of the library's
    // (a read-back that fails leaves the library's own bytes there, never the instrument's).
    for (const int id : which)
        scratch.replaceRecord (id, {});
    store.transfer.startJobs ({ { type, std::move (which) } }, [this] (int t) { return t == type ? &scratch : nullptr; });
    sendChangeMessage();
}

void ObjectSender::changeListenerCallback (juce::ChangeBroadcaster*)
{
    if (phase != Phase::verifying)
        return;
    if (store.transfer.isBusy())
    {
        sendChangeMessage();   // the read-back moved on
        return;
    }
    // What did not come back is asked for once more before it is called not verified; how the
    // first read-back ended is what the summary tells.
    if (readBackRepeated)
    {
        compare();
        return;
    }
    failure = store.transfer.getFailure();
    readBackRepeated = true;
    if (const auto missed = store.transfer.getSkippedIds (type); ! missed.empty())
        readBack (missed);
    else
        compare();
}

/** What the instrument should hold for a library record: the store message names it with
    16 characters, so a longer name comes back cut (and says so). */
Bytes ObjectSender::expectedRecord (const Bytes& record, bool& nameCut)
{
    Bytes expected = record;
    nameCut = false;
    for (size_t i = STORED_NAME_LENGTH; i < 20 && i < expected.size(); ++i)
    {
        nameCut = nameCut || expected[i] != ' ';
        expected[i] = ' ';
    }
    return expected;
}

void ObjectSender::compare()
{
    const auto* bank = libraryBank();
    for (const int id : ids)
    {
        bool nameCut = false;
        const auto expected = bank != nullptr ? expectedRecord (bank->getRecord (id), nameCut) : Bytes();
        if (! scratch.exists (id))
            unverified.push_back (id);   // no answer came back for it: nothing is known to differ
        else if (scratch.getRecord (id) == expected)
        {
            ++verified;
            cutNames += nameCut ? 1 : 0;
        }
        else
            differing.push_back (id);
    }
    scratch = BankIndex();
    restoreChannelSound();
    phase = Phase::done;
    sendChangeMessage();
}

void ObjectSender::restoreChannelSound()
{
    // What the channel's edit buffer held (unsaved edits included) goes back into it, and its copy
    // here follows: the instrument's own answer to the program change has come in by now.
    if (channelSound.empty())
        return;
    midi.putIntoEditBuffer (channel, channelSound);
    channelSound.clear();
}

void ObjectSender::cancel()
{
    stopTimer();
    if (phase == Phase::verifying)
        store.transfer.cancel();
    if (phase == Phase::sending && type == typeProgram)
        midi.sendParameter (slots::programSlot (channel), midi.getChannelProgram (channel));
    if (isBusy())
    {
        restoreChannelSound();
        failure = "Cancelled.";
        phase = Phase::done;
        sendChangeMessage();
    }
}

//==============================================================================
std::string ObjectSender::getStatusText() const
{
    const auto* bank = libraryBank();
    switch (phase)
    {
        case Phase::sending:
        {
            const int id = ids[(size_t) std::max (0, next - 1)];
            return "Sending ID#: " + std::to_string (id) + " " + (bank != nullptr ? bank->getName (id) : std::string());
        }
        case Phase::settling: return "Sent " + plural (next, type) + "; reading them back...";
        case Phase::verifying: return "Verifying ID#: " + std::to_string (store.transfer.getCurrentId());
        case Phase::done: return getSummary();
        case Phase::idle: break;
    }
    return {};
}

double ObjectSender::getProgress() const
{
    if (ids.empty())
        return 0.0;
    const double sent = (double) next / (double) ids.size();
    if (phase != Phase::verifying)
        return phase == Phase::done ? 1.0 : 0.5 * sent;
    return 0.5 + 0.5 * store.transfer.getProgress();
}

std::string ObjectSender::getSummary() const
{
    std::string text = "Sent " + plural (next, type) + "; " + std::to_string (verified) + " verified";
    const auto listed = [&text] (const char* what, const std::vector<int>& list)
    {
        if (list.empty())
            return;
        text += std::string ("; ") + what + ": ";
        for (size_t i = 0; i < list.size() && i < 8; ++i)
            text += (i > 0 ? ", " : "") + std::to_string (list[i]);
        if (list.size() > 8)
            text += " and " + std::to_string (list.size() - 8) + " more";
    };
    listed ("differ", differing);
    listed ("not verified (no answer)", unverified);
    if (cutNames > 0)
        text += "; " + std::to_string (cutNames) + (cutNames == 1 ? " name" : " names") + " cut to 16 characters";
    text += ".";
    if (! failure.empty())
        text += " " + failure;
    return text;
}
