/*
 * Reads and writes 300-byte arrangement records and the 64-record bank. ArrangementRecord wraps
 * one zero-filled block with big-endian word and signed-byte accessors: a 24-byte name, sixteen
 * program words from offset 24, and globalFields mapping value slots 2304..2311 onto offsets
 * 56..66. ArrangementBank keeps the records back to back, copies them in and out by index, fills
 * missing slots with defaults and loads state blocks that follow a header. Records move to and
 * from a value table through a scratch copy that carries bytes the accessors never touch.
 */
#include "arrange/ArrangementBank.h"
#include "comms/ValueSlots.h"

namespace
{
// A name and sixteen channel programs, used for the first three slots of a new bank.
struct NamedDefault
{
    const char* name;
    int programs[16];
};

// clang-format off
const NamedDefault namedDefaults[3] = {
    { "EDM",     { 36, 522, 617, 570, 523, 621, 515, 490, 811, 910, 505, 987, 871, 496, 602, 564 } },
    { "Hip Hop", { 45, 858, 611, 608, 503, 286, 713, 820, 498, 869, 910, 23, 867, 105, 274, 931 } },
    { "Rock",    { 8, 54, 847, 821, 825, 145, 713, 92, 47, 869, 932, 943, 990, 409, 257, 573 } },
};
// clang-format on

// The global bytes 56..66 of an empty slot.
const juce::uint8 emptyGlobals[11] = { 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x7F, 0x00, 0x00, 0x40 };

// Where slots 2304..2311 live in a record, and whether they take two bytes.
struct GlobalField
{
    // slot is the value-table slot, offset the byte in the record, and isWord picks two big-endian
    // bytes over one.
    int slot, offset;
    bool isWord;
};

// clang-format off
const GlobalField globalFields[8] = {
    { 2304, ArrangementRecord::MULTI_OFFSET, true }, { 2305, ArrangementRecord::MODE_OFFSET, false }, { 2306, 59, true }, { 2307, 61, false },
    { 2308, 62, false }, { 2309, 63, true }, { 2310, 65, false }, { 2311, 66, false },
};
// clang-format on
}

// Every accessor relies on all 300 bytes existing from the start.
ArrangementRecord::ArrangementRecord()
    : bytes ((size_t) ARRANGEMENT_RECORD_SIZE, true)
{}

ArrangementRecord::ArrangementRecord (const juce::MemoryBlock& source)
    : ArrangementRecord()
{
    // At most 300 bytes are copied: a longer source is cut, and a shorter one leaves the rest
    // zero.
    bytes.copyFrom (source.getData(), 0, juce::jmin (source.getSize(), (size_t) ARRANGEMENT_RECORD_SIZE));
}

ArrangementRecord ArrangementRecord::defaultRecord (int slot)
{
    ArrangementRecord record;

    // Slots 0..2 get a named default with 1 as the word at 56 (the multi) and 1 as the byte at 58
    // (the mode); bytes 59..66 stay zero.
    if (juce::isPositiveAndBelow (slot, 3))
    {
        const auto& named = namedDefaults[slot];
        record.setName (named.name);
        for (int ch = 0; ch < 16; ++ch)
            record.setProgram (ch, named.programs[ch]);
        record.setWord (56, 1);
        record.setByte (58, 1);
        return record;
    }

    // Every other slot gets 24 dashes as its name, program 1 on every channel, and the empty-slot
    // globals over bytes 56..66.
    record.setName (juce::String::repeatedString ("-", ARRANGEMENT_NAME_LENGTH));
    for (int ch = 0; ch < 16; ++ch)
        record.setProgram (ch, 1);
    record.bytes.copyFrom (emptyGlobals, 56, sizeof (emptyGlobals));
    return record;
}

// Each byte is read unsigned and taken as one character code, so trailing spaces stay in the name.
juce::String ArrangementRecord::getName() const
{
    juce::String name;
    for (int i = 0; i < ARRANGEMENT_NAME_LENGTH; ++i)
        name += juce::String::charToString ((juce::juce_wchar) (juce::uint8) bytes[i]);
    return name;
}

// A 30-character name keeps its first 24; "Rock" becomes "Rock" followed by 20 spaces.
void ArrangementRecord::setName (const juce::String& name)
{
    auto text = name.getCharPointer();

    for (int i = 0; i < ARRANGEMENT_NAME_LENGTH; ++i)
    {
        const juce::juce_wchar c = text.isEmpty() ? ' ' : text.getAndAdvance();
        bytes[i] = (char) (c >= 20 && c <= 159 ? c : ' ');
    }
}

// Big-endian: bytes 1 and 2 read as 258.
int ArrangementRecord::getWord (int offset) const
{
    return (juce::uint8) bytes[offset] * 256 + (juce::uint8) bytes[offset + 1];
}

// 522 is stored as 2 then 10.
void ArrangementRecord::setWord (int offset, int value)
{
    bytes[offset] = (char) (value / 256);
    bytes[offset + 1] = (char) (value % 256);
}

// The byte is read signed (0xFF gives -1), so writeGlobals hands negative single-byte values back
// to the table.
int ArrangementRecord::getSignedByte (int offset) const
{
    return (juce::int8) bytes[offset];
}

// Only the low byte is kept: 300 is stored as 44.
void ArrangementRecord::setByte (int offset, int value)
{
    bytes[offset] = (char) (value % 256);
}

void ArrangementRecord::readGlobals (const ValueSlots& table)
{
    for (const auto& field : globalFields)
    {
        if (field.isWord)
            setWord (field.offset, table.get (field.slot));
        else
            setByte (field.offset, table.get (field.slot));
    }
}

// Words go back to the table unsigned and single bytes signed.
void ArrangementRecord::writeGlobals (ValueSlots& table) const
{
    for (const auto& field : globalFields)
        table.set (field.slot, field.isWord ? getWord (field.offset) : getSignedByte (field.offset));
}

//==============================================================================
bool arrangementstate::startsWith (const void* data, int size, const char* tag)
{
    // Only the tag's length is compared; size must cover it, and null data never matches.
    const auto length = (int) std::strlen (tag);
    return data != nullptr && size >= length && std::memcmp (data, tag, (size_t) length) == 0;
}

bool arrangementstate::isWholeBankBlock (const void* data, size_t size)
{
    // The size must match exactly, so a block with anything after the 64 records does not count as
    // whole.
    return size == (size_t) BANK_BLOCK_SIZE && startsWith (data, (int) size, BANK_TAG);
}

//==============================================================================
ArrangementRecord ArrangementBank::getRecord (int index) const
{
    // An index whose record would run past the stored bytes gives an all-zero default record.
    const size_t start = (size_t) index * ARRANGEMENT_RECORD_SIZE;
    if (start + ARRANGEMENT_RECORD_SIZE > records.getSize())
        return {};
    return ArrangementRecord (juce::MemoryBlock (static_cast<const char*> (records.getData()) + start, ARRANGEMENT_RECORD_SIZE));
}

void ArrangementBank::putRecord (int index, const ArrangementRecord& record)
{
    const size_t start = (size_t) index * ARRANGEMENT_RECORD_SIZE;
    // Writes nothing when the bank is too short to hold that index; the block is never grown here.
    if (start + ARRANGEMENT_RECORD_SIZE <= records.getSize())
        records.copyFrom (record.getBytes().getData(), (int) start, ARRANGEMENT_RECORD_SIZE);
}

void ArrangementBank::setRecordName (int index, const juce::String& name)
{
    auto record = getRecord (index);
    record.setName (name);
    putRecord (index, record);
}

void ArrangementBank::fillDefaults()
{
    // Starts from the number of whole records present. setSize first cuts any partial record, so
    // each default lands on a 300-byte boundary: with 610 bytes, slot 2 is cut back to 600, then
    // slots 2..63 are appended.
    for (int slot = (int) records.getSize() / ARRANGEMENT_RECORD_SIZE; slot < ARRANGEMENT_COUNT; ++slot)
    {
        records.setSize ((size_t) slot * ARRANGEMENT_RECORD_SIZE);
        records.append (ArrangementRecord::defaultRecord (slot).getBytes().getData(), ARRANGEMENT_RECORD_SIZE);
    }
}

void ArrangementBank::loadRecords (const void* data, size_t size)
{
    // Rounds down to whole records and caps at 64, so 650 bytes copies 600. The block grows when
    // needed but never shrinks, which keeps the later records.
    const size_t whole = juce::jmin (size / ARRANGEMENT_RECORD_SIZE * ARRANGEMENT_RECORD_SIZE, (size_t) ARRANGEMENT_BANK_SIZE);
    if (records.getSize() < whole)
        records.setSize (whole);
    records.copyFrom (data, 0, whole);
}

bool ArrangementBank::loadStateBlock (const void* data, int size)
{
    // Needs the bank tag and a full header; the records start right after the 23-byte header.
    if (! arrangementstate::startsWith (data, size, arrangementstate::BANK_TAG) || size < arrangementstate::BANK_HEADER_SIZE)
        return false;
    loadRecords (static_cast<const char*> (data) + arrangementstate::BANK_HEADER_SIZE, (size_t) (size - arrangementstate::BANK_HEADER_SIZE));
    return true;
}

std::optional<ArrangementRecord> ArrangementBank::recordOfStateBlock (const void* data, int size)
{
    // A block too short to hold a whole record is ignored like a foreign one.
    if (! arrangementstate::startsWith (data, size, arrangementstate::SINGLE_TAG) || size < arrangementstate::SINGLE_BLOCK_SIZE)
        return std::nullopt;
    // The size check above guarantees that all 300 bytes after the 27-byte header exist.
    return ArrangementRecord (juce::MemoryBlock (static_cast<const char*> (data) + arrangementstate::SINGLE_HEADER_SIZE, ARRANGEMENT_RECORD_SIZE));
}

ArrangementRecord ArrangementBank::captureRecord (const ValueSlots& table, int currentIndex, const juce::String& name)
{
    // With no scratch yet, the stored record of the current slot supplies the bytes that the table
    // does not fill.
    if ((int) scratch.getSize() != ARRANGEMENT_RECORD_SIZE)
        scratch = getRecord (currentIndex).getBytes();

    ArrangementRecord record (scratch);
    record.setName (name);
    for (int ch = 0; ch < 16; ++ch)
        record.setProgram (ch, table.get (slots::programSlot (ch)));
    record.readGlobals (table);

    // The captured record becomes the new scratch, so the next capture keeps the same untouched
    // bytes.
    scratch = record.getBytes();
    return record;
}

void ArrangementBank::applyRecord (const ArrangementRecord& record, ValueSlots& table)
{
    // Kept so that a later captureRecord carries this record's bytes that the table does not hold.
    scratch = record.getBytes();
    for (int ch = 0; ch < 16; ++ch)
        table.set (slots::programSlot (ch), record.getProgram (ch));
    record.writeGlobals (table);
}
