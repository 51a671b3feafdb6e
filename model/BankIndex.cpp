#include "model/BankIndex.h"
#include "model/BankWriter.h"

#include <cstdio>
#include "model/ObjectType.h"

#include <algorithm>
#include <cstring>

void BankIndex::build (int code, const Bytes& bankStream, int maxId)
{
    build (code, Bytes (bankStream), maxId);
}

void BankIndex::build (int code, Bytes&& bankStream, int maxId)
{
    stream.clear();
    ++generation;
    offsets.assign ((size_t) std::max (0, maxId + 2), 0);
    slotCount = maxId + 1;
    typeCode = code;

    const auto* info = objectTypeInfo (code);
    if (info == nullptr || code == typeFxPreset)
        return;

    const bool inner = info->innerTag != nullptr;
    nameSkip = inner ? 24 : 14;
    lengthBias = inner ? -48 : -28;
    categoryOffset = code == typeProgram ? 30 : inner ? 26 : 50;
    subCategoryOffset = code == typeProgram ? 31 : categoryOffset;
    openerPrefix = std::string (info->bankTag) + info->recordWord + ">";

    stream = std::move (bankStream);
    index();
}

std::string BankIndex::closer() const
{
    const auto* info = objectTypeInfo (typeCode);
    return info != nullptr ? std::string ("<") + info->bankTag + "Bank" : std::string();
}

bool BankIndex::endsWithCloser() const
{
    const auto tail = closer();
    return ! tail.empty() && stream.size() >= tail.size() && std::memcmp (stream.data() + stream.size() - tail.size(), tail.data(), tail.size()) == 0;
}

size_t BankIndex::bytesAfterCloser() const
{
    const auto tail = closer();
    int last = slotCount;
    while (last > 0 && ! hasRecord (last))
        --last;
    const size_t from = last > 0 ? (size_t) openerPosition (last) : 0;
    if (tail.empty() || from >= stream.size())
        return 0;
    const auto* hit = static_cast<const uint8_t*> (memmem (stream.data() + from, stream.size() - from, tail.data(), tail.size()));
    return hit == nullptr ? 0 : (size_t) (stream.data() + stream.size() - hit) - tail.size();
}

bool BankIndex::recordIsWhole (int id) const
{
    const auto* info = objectTypeInfo (typeCode);
    if (info == nullptr || ! hasRecord (id))
        return false;
    char digits[12];   // room for any int, though ids have four digits
    std::snprintf (digits, sizeof (digits), "%04d", id);
    const auto recordCloser = std::string ("<") + info->bankTag + info->recordWord + digits;
    // The last record ends at the bank closer, which padding may follow.
    const long next = id < slotCount && hasRecord (id + 1) ? openerPosition (id + 1) : (long) (stream.size() - bytesAfterCloser()) - (long) closer().size();
    const long start = next - (long) recordCloser.size();
    return start >= 0 && std::memcmp (stream.data() + start, recordCloser.data(), recordCloser.size()) == 0;
}

Bytes BankIndex::wholeRecordsStream() const
{
    std::map<int, Bytes> whole;
    for (int id = 1; id <= slotCount; ++id)
        if (exists (id) && recordIsWhole (id))
            whole[id] = getRecord (id);
    return BankWriter::makeBank (typeCode, slotCount, whole);
}

BankIndex::Damage BankIndex::findDamage() const
{
    Damage damage;
    if (stream.empty())
        return damage;
    damage.unclosed = ! endsWithCloser();
    damage.bytesAfterCloser = bytesAfterCloser();
    damage.foreign = ! hasRecord (1);
    // A bank may end before the slots do (the tool's small banks; FX chains and keymaps index
    // 8193, one past their last record), but not skip an ID on the way. The last slot only
    // marks where the record before it ends; what a file holds after it (the factory
    // intonation bank has more records than are offered) is not read.
    int last = slotCount - 1;
    while (last > 0 && ! hasRecord (last))
        --last;
    for (int id = 1; id <= last; ++id)
        if (! hasRecord (id) || ! recordIsWhole (id))
            damage.ids.push_back (id);
    return damage;
}

BankIndex::Damage BankIndex::buildWhole (int code, Bytes&& bankStream, int maxId)
{
    build (code, std::move (bankStream), maxId);
    const auto damage = findDamage();
    if (damage.any())
        build (code, wholeRecordsStream(), maxId);
    return damage;
}

namespace
{
/** The number four decimal digits give; -1 when they are not all digits. */
int fourDigits (const uint8_t* at)
{
    int n = 0;
    for (int k = 0; k < 4; ++k)
    {
        if (at[k] < '0' || at[k] > '9')
            return -1;
        n = n * 10 + (at[k] - '0');
    }
    return n;
}
}

std::vector<uint64_t> BankIndex::openersByIdAndPosition() const
{
    const auto* data = stream.data();
    const auto* end = data + stream.size();
    std::vector<uint64_t> found;
    found.reserve ((size_t) slotCount + 1);
    // memchr on the first byte, then a compare: most openers stand a few bytes apart
    // (empty records), where memmem's set-up per call would cost more than the search.
    for (auto* p = data; end - p >= (long) OPENER_SIZE; ++p)
    {
        p = static_cast<const uint8_t*> (std::memchr (p, openerPrefix[0], (size_t) (end - p) - OPENER_SIZE + 1));
        if (p == nullptr)
            break;
        if (std::memcmp (p, openerPrefix.data(), openerPrefix.size()) == 0)
            if (const int id = fourDigits (p + openerPrefix.size()); id >= 0)
                found.push_back ((uint64_t) id << 32 | (uint64_t) (p - data));
    }
    // A bank as written holds its openers in ID order already.
    if (! std::is_sorted (found.begin(), found.end()))
        std::sort (found.begin(), found.end());
    return found;
}

void BankIndex::index()
{
    // Each ID takes the first opener of its own after the record before it. Every
    // opener is found in one pass, sorted by ID and position, and taken in one more.
    // Looking for each ID through the rest of the stream instead read a padded file's
    // padding again for every ID it lacks: half a minute for 150 MB of zeros.
    const auto found = openersByIdAndPosition();
    auto next = found.begin();
    uint64_t scan = 0;
    for (int id = 1; id <= slotCount; ++id)
    {
        // IDs rise and so does scan: what one ID passed over, no later one takes.
        const uint64_t key = (uint64_t) id << 32;
        while (next != found.end() && *next < (key | scan))
            ++next;
        if (next == found.end() || (*next >> 32) != (uint64_t) id)
            continue;
        scan = (*next & 0xFFFFFFFFu) + (uint64_t) nameSkip;
        offsets[(size_t) id] = (int) scan;
    }
}

int BankIndex::recordOffset (int id) const
{
    return exists (id) ? offsetOf (id) : -1;
}

int BankIndex::recordLength (int id) const
{
    const int start = offsetOf (id), next = offsetOf (id + 1);
    if (start == 0 || next == 0)
        return 0;
    return std::max (0, next - start + lengthBias);
}

Bytes BankIndex::getRecord (int id) const
{
    const int length = recordLength (id);
    if (length < 24)
        return {};
    return bytes::slice (stream, offsetOf (id), length);
}

bool BankIndex::replaceRecord (int id, const Bytes& payload)
{
    const int start = offsetOf (id);
    const int old = recordLength (id);
    if (start == 0 || ! recordIsWhole (id) || (size_t) start + (size_t) old > stream.size())
        return false;
    const int grow = (int) payload.size() - old;

    stream.erase (stream.begin() + start, stream.begin() + start + old);
    stream.insert (stream.begin() + start, payload.begin(), payload.end());
    ++generation;

    for (size_t later = (size_t) id + 1; later < offsets.size(); ++later)
        if (offsets[later] != 0)
            offsets[later] += grow;
    return true;
}

int BankIndex::getByte (int id, int k) const
{
    const int start = offsetOf (id);
    if (offsetOf (id + 1) - start < 50)
        return 0;
    return bytes::s8 (stream, (long) start + k);
}

int BankIndex::getWord (int id, int k) const
{
    const int start = offsetOf (id);
    if (offsetOf (id + 1) - start < 20 || ! bytes::inside (stream, (long) start + k, 2))
        return 0;
    return bytes::u16 (stream, (long) start + k);
}

Bytes BankIndex::getBytes (int id, int k, int n) const
{
    const int start = offsetOf (id);
    if (offsetOf (id + 1) - start < 20 || ! bytes::inside (stream, (long) start + k, n))
        return {};
    return bytes::slice (stream, (long) start + k, n);
}

std::string BankIndex::getName (int id) const
{
    const int start = offsetOf (id);
    if (recordLength (id) < 25 || ! bytes::inside (stream, start, 20))
        return {};
    return bytes::printable (stream, start, 20);
}

std::string BankIndex::getCategoryName (int id) const
{
    if (typeCode != typeProgram || recordLength (id) < 24)
        return {};
    return categoryName (getCategory (id));
}

std::string BankIndex::getArpKindText (int id) const
{
    if (recordLength (id) < 24)
        return {};
    switch (getByte (id, 61))
    {
        case 0: return "CLASSIC";
        case 1: return "STEP. SEQ: " + std::to_string (getByte (id, 71));
        default: return {};
    }
}

std::vector<int> BankIndex::listIds (int mode, int arg) const
{
    std::vector<int> ids;
    const int maxId = slotCount - 1;

    auto addWhere = [&ids] (int from, int to, auto&& keep)
    {
        for (int id = from; id <= to; ++id)
            if (keep (id))
                ids.push_back (id);
    };
    auto isThere = [this] (int id) { return exists (id); };
    auto always = [] (int) { return true; };

    switch (mode)
    {
        case LIST_ALL: addWhere (1, maxId + 1, always); break;
        case LIST_CATEGORY: addWhere (0, maxId, [this, arg] (int id) { return getCategory (id) == arg; }); break;
        case LIST_EXISTING: addWhere (1, maxId + 1, isThere); break;
        case LIST_HALF:
            if (arg == 0)
                addWhere (0, objectid::FIRST_USER - 1, isThere);
            else if (arg == 1)
                addWhere (objectid::FIRST_USER, maxId + 1, isThere);
            else if (arg == 100)
                addWhere (objectid::FIRST_USER, maxId + 1, always);
            break;
        default: break;
    }
    return ids;
}
