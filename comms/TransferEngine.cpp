#include "comms/TransferEngine.h"
#include "model/MultiRecord.h"
#include "model/ProgramRecord.h"
#include "model/ObjectType.h"

const std::vector<int> TransferEngine::typeChain = { typeProgram, typeAlg,        typeFxChain,      typeMulti,           typeKeymap,
                                                     typeSample,  typeIntonation, typeShiftPattern, typeVelocityPattern, typeSong };

const std::vector<int> TransferEngine::typesNotKept = { typeAlg, typeSample, typeSong };

TransferEngine::TransferEngine (Sender s, BankLookup b, LibraryReplace r)
    : sender (std::move (s)),
      banks (std::move (b)),
      replace (std::move (r)),
      now ([] { return juce::Time::getMillisecondCounterHiRes(); })
{}

int TransferEngine::highestId (int typeCode)
{
    // A bank indexes one ID past the last that can hold an object; no type holds more than objectid::LAST.
    const auto* info = objectTypeInfo (typeCode);
    return info != nullptr ? std::min (info->maxId, objectid::LAST) : 0;
}

std::pair<int, int> TransferEngine::clampRange (int typeCode, int first, int last)
{
    const int highest = std::max (1, highestId (typeCode));
    first = juce::jlimit (1, highest, first);
    return { first, juce::jlimit (first, highest, last) };
}

void TransferEngine::startRange (int typeCode, int first, int last, bool allObjects, BankLookup into)
{
    std::vector<Job> range;
    typesSkipped.clear();
    for (const int t : allObjects ? typeChain : std::vector<int> { typeCode })
    {
        if (allObjects && std::find (typesNotKept.begin(), typesNotKept.end(), t) != typesNotKept.end())
        {
            typesSkipped.push_back (t);
            continue;
        }
        // Every type of an "All Objects" run takes the range as the fields show it, clamped to its IDs.
        const auto [from, to] = clampRange (t, first, last);
        Job j { t, {} };
        for (int id = from; id <= to; ++id)
            j.ids.push_back (id);
        range.push_back (std::move (j));
    }
    destination = std::move (into);
    reason = history::Reason::received;
    begin (std::move (range), RANGE_RECEIVE);
}

void TransferEngine::startJobs (std::vector<Job> list, BankLookup into)
{
    typesSkipped.clear();
    destination = std::move (into);
    reason = history::Reason::received;
    begin (std::move (list), RANGE_RECEIVE);
}

void TransferEngine::receiveObject (int kind, int id, history::Reason why)
{
    const int typeCode = kind == 2 ? typeProgram : kind == 11 ? typeMulti : 0;
    if (typeCode == 0 || id <= 0 || id > 0x3FFF)
        return;
    typesSkipped.clear();
    destination = nullptr;
    reason = why;
    begin ({ { typeCode, { id } } }, SINGLE_RECEIVE);
}

void TransferEngine::begin (std::vector<Job> list, int transferMode)
{
    list.erase (std::remove_if (list.begin(), list.end(), [] (const Job& j) { return j.ids.empty(); }), list.end());
    jobs = std::move (list);
    mode = transferMode;
    failure.clear();
    storedCount = retryCount = droppedCount = damagedCount = 0;
    skipped.clear();
    empty.clear();
    readOnce.clear();
    damageSeen = false;
    recheckFrom = SIZE_MAX;
    anyAnswer = false;
    silentIds = 0;
    jobIndex = idIndex = 0;
    if (jobs.empty())
    {
        finishTransfer();
        return;
    }
    busy = true;
    startId();
}

const TransferEngine::Job& TransferEngine::job() const
{
    static const Job none;
    return jobIndex < jobs.size() ? jobs[jobIndex] : none;
}

void TransferEngine::cancel()
{
    if (busy)
        finishTransfer();
}

//==============================================================================
void TransferEngine::startId()
{
    type = job().type;
    currentId = job().ids[idIndex];
    earlierReads.clear();
    name.clear();
    answered = troubled = refusedOnce = false;
    reads = 0;
    // What was stored counts as one read: one more that agrees with it verifies it.
    if (rechecking())
        if (const auto* bank = destination != nullptr ? destination (type) : banks (type); bank != nullptr && bank->exists (currentId))
            earlierReads.push_back (bank->getRecord (currentId));
    requestInfo();
}

void TransferEngine::requestInfo()
{
    total = 0;
    accumulation.clear();
    waiting = Waiting::info;
    send (protocol::objectInfoRequest (type, currentId), protocol::infoReplySize());
    sendChangeMessage();
}

void TransferEngine::requestSlice()
{
    // Slices are kept short enough that one reply never takes more than a second on the wire.
    const int offset = (int) accumulation.size();
    const int length = juce::jlimit (1, std::max (1, total - offset), protocol::sliceDataFitting (timing.replyBudget()));
    waiting = Waiting::slice;
    send (protocol::objectReadRequest (type, currentId, offset, length), protocol::sliceReplySize (length));
}

void TransferEngine::send (const protocol::Bytes& request, size_t replyBytes)
{
    lastRequest = request;
    attempts = 0;
    foreignRefusal = { -1, -1 };
    expectedBytes = request.size() + replyBytes;
    firstSentAt = now();
    deadline = firstSentAt + timing.waitMs (expectedBytes);
    sender (request);
    startTimer (std::max (1, (int) std::ceil (deadline - now())));
}

bool TransferEngine::askAgain()
{
    if (attempts >= maxRetries)
        return false;
    ++attempts;
    ++retryCount;
    troubled = true;
    deadline = now() + timing.waitMs (expectedBytes);
    sender (lastRequest);
    startTimer (std::max (1, (int) std::ceil (deadline - now())));
    return true;
}

bool TransferEngine::readAgain()
{
    // The whole object again from its info: what came was cut, refused midway, or read differently twice.
    troubled = true;
    if (reads >= maxRetries + (verify ? 2 : 1))
        return false;
    ++reads;
    ++retryCount;
    requestInfo();
    return true;
}

void TransferEngine::poll()
{
    if (! busy)
    {
        stopTimer();
        return;
    }
    if (deadline > now())
        return;   // the timer looks again
    if (askAgain())
        return;

    // Nothing came back at all: there is no instrument on the line.
    if (! anyAnswer)
    {
        failure = "No answer from the instrument.";
        finishTransfer();
        return;
    }
    silentIds = answered ? 0 : silentIds + 1;
    if (silentIds >= SILENT_IDS_TO_STOP)
    {
        stopAnswerless();
        return;
    }
    notReceived();
    nextId();
}

void TransferEngine::stopAnswerless()
{
    // The cable was pulled or the instrument turned off: what is left is not received, and a retry asks for it.
    failure = "The instrument stopped answering at ID# " + std::to_string (currentId) + ".";
    for (size_t j = jobIndex; j < jobs.size(); ++j)
        for (size_t i = j == jobIndex ? idIndex : 0; i < jobs[j].ids.size(); ++i)
            skipped[jobs[j].type].push_back (jobs[j].ids[i]);
    finishTransfer();
}

void TransferEngine::notReceived()
{
    // A read again that fails leaves the object stored as it was, and not verified.
    if (! rechecking())
        skipped[type].push_back (currentId);
}

bool TransferEngine::startRecheck()
{
    if (! damageSeen || recheckFrom != SIZE_MAX || readOnce.empty())
        return false;
    recheckFrom = jobs.size();
    for (const auto& [t, ids] : readOnce)
        jobs.push_back ({ t, ids });
    return true;
}

void TransferEngine::nextId()
{
    name.clear();
    if (mode == SINGLE_RECEIVE)
    {
        finishTransfer();
        return;
    }
    if (++idIndex >= job().ids.size())
    {
        idIndex = 0;
        if (++jobIndex >= jobs.size() && ! startRecheck())
        {
            finishTransfer();
            return;
        }
    }
    startId();
}

void TransferEngine::finishTransfer()
{
    stopTimer();
    busy = false;
    waiting = Waiting::nothing;
    inboxState = FINISHED;
    name.clear();
    sendChangeMessage();
}

//==============================================================================
void TransferEngine::handleInboxMessage (const protocol::Bytes& message)
{
    if (! busy || ! protocol::isObjectMessage (message))
        return;
    inboxState = MESSAGE_WAITING;
    anyAnswer = true;

    const auto m = protocol::parseObjectMessage (message);
    if (! m)
    {
        onDamaged();
        return;
    }
    // A late answer to a request already repeated, a second answer to one, or a reply
    // for another object must never be taken for the answer the engine waits for.
    if (isForeignRefusalSeenFirst (*m) || ! answersWaitingRequest (*m))
    {
        ++droppedCount;
        return;
    }
    answered = true;
    silentIds = 0;
    // Only a reply to a request sent once, in time, tells the wire's rate: after a repeat
    // nobody knows which send it answers, and the wait before the repeat was no wire time.
    if (m->sub != protocol::SUB_NEGATIVE && attempts == 0 && now() <= deadline)
        timing.measured (expectedBytes, now() - firstSentAt);

    switch (m->sub)
    {
        case protocol::SUB_INFO: onInfo (*m); break;
        case protocol::SUB_DATA: onSlice (*m); break;
        default: onNegative(); break;
    }
}

bool TransferEngine::isForeignRefusalSeenFirst (const protocol::ObjectMessage& m)
{
    // The layout of a refusal is not known for sure: what stands where type and ID would be
    // may be something else. One that names another ID of this run is a late refusal of it,
    // always dropped. One that names anything else is dropped once; the same again, while
    // the request waits, is the answer to it.
    if (m.sub != protocol::SUB_NEGATIVE || waiting == Waiting::nothing || m.id < 0 || (m.type == type && m.id == currentId))
        return false;
    if (m.type == type && std::find (job().ids.begin(), job().ids.end(), m.id) != job().ids.end())
        return true;
    const auto named = std::make_pair (m.type, m.id);
    if (named == foreignRefusal)
        return false;
    foreignRefusal = named;
    refusedOnce = true;   // heard once: when it comes again it is the answer, not a doubt
    return true;
}

bool TransferEngine::answersWaitingRequest (const protocol::ObjectMessage& m) const
{
    if (m.sub == protocol::SUB_NEGATIVE)
        return waiting != Waiting::nothing;
    if (m.type != type || m.id != currentId)
        return false;
    if (m.sub == protocol::SUB_INFO)
        return waiting == Waiting::info;
    return m.sub == protocol::SUB_DATA && waiting == Waiting::slice && m.offset == (int) accumulation.size();
}

bool TransferEngine::bodyFollowsName() const
{
    if (type != typeProgram && type != typeMulti)
        return true;
    // Both bodies open with the same three letters, right after the 20-byte name.
    constexpr size_t markStart = program::NAME_SIZE;
    const auto& mark = multi::MARK;
    return accumulation.size() >= markStart + std::size (mark) && std::equal (std::begin (mark), std::end (mark), accumulation.begin() + (long) markStart);
}

void TransferEngine::onDamaged()
{
    // Cut short, or a byte of 0x80 or more inside: the wire spoiled the answer. Ask again now
    // rather than wait out the time the spoiled answer already took.
    ++damagedCount;
    damageSeen = true;
    answered = true;
    if (waiting != Waiting::nothing)
        askAgain();
}

void TransferEngine::onInfo (const protocol::ObjectMessage& m)
{
    name = m.name;
    lastNegative.clear();
    total = m.length;
    accumulation.clear();
    if (total <= 0)
    {
        empty[type].push_back (currentId);
        nextId();   // nothing to fetch
        return;
    }
    requestSlice();
    sendChangeMessage();
}

void TransferEngine::onSlice (const protocol::ObjectMessage& m)
{
    accumulation.insert (accumulation.end(), m.data.begin(), m.data.end());
    // A slice that brings nothing ends the object as it is.
    if ((int) accumulation.size() < total && ! m.data.empty())
        requestSlice();
    else
        onWhole();
}

void TransferEngine::onNegative()
{
    lastNegative = "Nack_bad_type_or_id";
    // A refusal is final when it answers a clean first question. After a lost or damaged
    // reply, or for an object the instrument had announced, it must say so twice.
    const bool final = waiting == Waiting::info && earlierReads.empty() && (! troubled || refusedOnce);
    if (final)
    {
        empty[type].push_back (currentId);
        nextId();
        return;
    }
    refusedOnce = true;
    if (! readAgain())
    {
        notReceived();
        nextId();
    }
}

void TransferEngine::onWhole()
{
    waiting = Waiting::nothing;
    stopTimer();
    // The packing may leave one byte more or less than announced; anything else was cut.
    // A program or multi must read as its name and then its body's mark, or the library
    // would keep bytes read in the wrong place.
    if (total <= 0 || std::abs ((int) accumulation.size() - total) > 1 || ! bodyFollowsName())
    {
        damageSeen = true;
        if (! readAgain())
        {
            notReceived();
            nextId();
        }
        return;
    }
    // The name from the info reply, cleaned of control characters, heads the record.
    if (type != typeAlg && accumulation.size() >= 20)
        std::copy (name.begin(), name.begin() + 20, accumulation.begin());

    if (readsTwice() && std::find (earlierReads.begin(), earlierReads.end(), accumulation) == earlierReads.end())
    {
        // The first read, or one that agrees with none before it: read once more. Two reads
        // that agree are what the instrument holds; damage never strikes twice alike.
        const bool first = earlierReads.empty();
        earlierReads.push_back (accumulation);
        if (first)
            requestInfo();
        else if (! readAgain())
        {
            notReceived();
            nextId();
        }
        return;
    }
    storeObject (readsTwice());
    nextId();
}

void TransferEngine::storeObject (bool agreed)
{
    auto* bank = destination != nullptr ? destination (type) : banks (type);
    // Into a scratch bank no library object is replaced; into the library, every replaced one
    // is kept. Neither takes an ID whose record is missing or damaged.
    const bool stored = bank != nullptr && bank->hasRecord (currentId)
                        && (destination != nullptr ? bank->replaceRecord (currentId, accumulation) : replace (type, currentId, accumulation, reason));
    if (! stored)
    {
        notReceived();
        return;
    }
    auto& once = readOnce[type];
    if (rechecking())
        once.erase (std::remove (once.begin(), once.end(), currentId), once.end());
    else
    {
        ++storedCount;
        if (! agreed)
            once.push_back (currentId);
    }
    if (once.empty())
        readOnce.erase (type);
}

//==============================================================================
std::vector<int> TransferEngine::getSkippedIds (int typeCode) const
{
    const auto found = skipped.find (typeCode);
    return found != skipped.end() ? found->second : std::vector<int>();
}

std::vector<int> TransferEngine::getEmptyIds (int typeCode) const
{
    const auto found = empty.find (typeCode);
    return found != empty.end() ? found->second : std::vector<int>();
}

std::vector<TransferEngine::Job> TransferEngine::failedJobs() const
{
    std::vector<Job> list;
    // In the order the run asked for them (the reads again come after, and are never skipped).
    for (size_t j = 0; j < std::min (jobs.size(), recheckFrom); ++j)
        if (const auto found = skipped.find (jobs[j].type); found != skipped.end() && ! found->second.empty())
            list.push_back ({ jobs[j].type, found->second });
    return list;
}

std::vector<std::string> TransferEngine::describeOutcome() const
{
    const auto count = [] (size_t n, const char* one, const char* many) { return std::to_string (n) + " " + (n == 1 ? one : many); };
    const bool severalTypes = std::min (jobs.size(), recheckFrom) > 1;   // the reads again add no type
    const auto listed = [&] (const std::map<int, std::vector<int>>& byType)
    {
        std::string text;
        size_t n = 0;
        for (const auto& [t, ids] : byType)
        {
            if (ids.empty())
                continue;
            text += (text.empty() ? "" : "; ") + (severalTypes ? objectTypeName (t) + " " : std::string()) + objectid::rangesText (ids);
            n += ids.size();
        }
        return text.empty() ? text : text + " (" + count (n, "ID", "IDs") + ").";
    };

    std::vector<std::string> lines { "Received " + count ((size_t) storedCount, "object", "objects") + "." };
    if (const auto text = listed (empty); ! text.empty())
        lines.push_back ("Empty on the instrument: " + text);
    if (const auto text = listed (skipped); ! text.empty())
        lines.push_back ("Not received: " + text);
    if (storedCount > 0)
        lines.push_back (describeVerification());
    if (retryCount > 0 || damagedCount > 0)
        lines.push_back ("Asked again " + count ((size_t) retryCount, "time", "times")
                         + (damagedCount > 0 ? "; " + count ((size_t) damagedCount, "damaged reply", "damaged replies") + " refused." : "."));
    if (! typesSkipped.empty())
    {
        std::string names;
        for (size_t i = 0; i < typesSkipped.size(); ++i)
            names += (i == 0 ? "" : i + 1 == typesSkipped.size() ? " and " : ", ") + objectTypeName (typesSkipped[i]);
        lines.push_back (names + " are not kept in the library: skipped.");
    }
    if (! failure.empty())
        lines.push_back (failure);
    return lines;
}

std::string TransferEngine::describeVerification() const
{
    size_t once = 0;
    for (const auto& [t, ids] : readOnce)
        once += ids.size();
    if (! readsTwice())
        return "Read once each: no reply was damaged.";
    const auto why = verify ? std::string() : std::string ("The cable damaged replies, so ");
    if (once == 0)
        return why + (why.empty() ? "Every" : "every") + " object was read until two reads agreed.";
    std::string ids;
    for (const auto& [t, list] : readOnce)
        ids += (ids.empty() ? "" : "; ") + (readOnce.size() > 1 ? objectTypeName (t) + " " : std::string()) + objectid::rangesText (list);
    return why + (why.empty() ? "Verified " : "verified ") + std::to_string ((size_t) storedCount - once) + " of " + std::to_string (storedCount)
           + "; read once, not verified: " + ids + ".";
}

std::string TransferEngine::getStatusText() const
{
    if (! failure.empty())
        return failure;
    if (! lastNegative.empty() && name.empty() && busy)
        return lastNegative;
    if (! name.empty())
        return "Receiving ID#: " + std::to_string (currentId) + " " + name;
    return "Checking...  ID#: " + std::to_string (currentId);
}

double TransferEngine::getProgress() const
{
    const size_t n = job().ids.size();
    if (n <= 1)
        return busy ? 0.0 : 1.0;
    return juce::jlimit (0.0, 1.0, (double) idIndex / (double) (n - 1));
}
