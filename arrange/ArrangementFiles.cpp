/*
 * Builds and parses, wholly in memory, the three arrangement file forms and the state blocks
 * inside them. A library file is a base-128 count followed by length-prefixed entries, each a
 * 300-byte name header plus a single state block. VST bank and program files wrap the bank block
 * or a single block in a fixed big-endian head built by vstImage. readArrangements picks the
 * parser by lowercased extension and encodeAs picks the writer, both meeting at NamedArrangement.
 * Readers check sizes before copying and return nothing or a shorter list rather than reading past
 * the data.
 */
#include "arrange/ArrangementFiles.h"
#include "library/LibraryFiles.h"

namespace arrfiles
{
namespace
{
constexpr int PLUGIN_VERSION = 105;
constexpr int PARAMETER_COUNT = 2314;
constexpr int PROGRAM_NAME_OFFSET = 28;
constexpr int PROGRAM_NAME_LENGTH = 23;

// Writes the value big-endian, high byte first: 105 becomes the bytes 0, 0, 0, 105.
void putInt (juce::MemoryBlock& b, size_t offset, int value)
{
    for (int i = 0; i < 4; ++i)
        b[offset + (size_t) i] = (char) ((value >> (24 - 8 * i)) & 0xFF);
}

// Copies the text without its terminating zero.
void putText (juce::MemoryBlock& b, size_t offset, const char* text)
{
    b.copyFrom (text, (int) offset, std::strlen (text));
}

/** The fixed head of both VST files: magic, sizes, kind, version, identifier, count. */
juce::MemoryBlock vstImage (const char* kind, int count, size_t chunkOffset, const char* tag, int chunkSize)
{
    // Zero-filled, so every field not written below stays zero; the chunk starts at chunkOffset
    // and fills the rest of the image.
    juce::MemoryBlock image (chunkOffset + (size_t) chunkSize, true);
    putText (image, 0, "CcnK");
    // The size field counts every byte after the magic and itself, hence the total size minus 8.
    putInt (image, 4, (int) image.getSize() - 8);
    putText (image, 8, kind);
    putInt (image, 12, 1);
    putText (image, 16, "Brav");
    putInt (image, 20, PLUGIN_VERSION);
    putInt (image, 24, count);
    // The chunk's length sits in the four bytes just before the chunk.
    putInt (image, chunkOffset - 4, chunkSize);
    // The chunk opens with the tag and version tag, so encodeBank and encodeProgram copy only
    // record bytes after the header.
    putText (image, chunkOffset, tag);
    putText (image, chunkOffset + std::strlen (tag), arrangementstate::VERSION_TAG);
    return image;
}
}

// Each extension is a function-local static, built on the first call; readArrangements and
// encodeAs compare it with a lowercased extension.
const juce::String& libraryExtension()
{
    static const juce::String e (".zk7arrlib");
    return e;
}
const juce::String& bankExtension()
{
    static const juce::String e (".fxb");
    return e;
}
const juce::String& programExtension()
{
    static const juce::String e (".fxp");
    return e;
}

juce::MemoryBlock encodeLength (juce::uint64 n)
{
    // Seven bits per byte, lowest group first, top bit always clear, so 10 bytes hold 70 bits,
    // enough for any 64-bit value. For 300: 300 & 0x7F = 44 and 300 >> 7 = 2, giving 44, 2, then
    // eight zeros.
    juce::MemoryBlock bytes (LENGTH_BYTES, true);
    for (int i = 0; i < LENGTH_BYTES; ++i)
        bytes[(size_t) i] = (char) ((n >> (7 * i)) & 0x7F);
    return bytes;
}

juce::uint64 decodeLength (const juce::MemoryBlock& data, size_t offset)
{
    // The first test keeps the subtraction from wrapping when the offset lies past the end.
    if (offset > data.getSize() || data.getSize() - offset < (size_t) LENGTH_BYTES)
        return 0;
    juce::uint64 n = 0;
    // Walks from the last byte down so the first byte ends up lowest: for 44, 2 it forms 2, then
    // (2 << 7) | 44 = 300.
    for (int i = LENGTH_BYTES; --i >= 0;)
        n = (n << 7) | (juce::uint64) (static_cast<juce::uint8> (data[offset + (size_t) i]) & 0x7F);
    return n;
}

int findTag (const char* tag, const juce::MemoryBlock& data, int limit)
{
    const auto length = std::strlen (tag);
    const auto* bytes = static_cast<const char*> (data.getData());
    // A negative limit searches nothing; a limit of 1 only asks whether the data starts with the
    // tag.
    for (size_t p = 0; p < (size_t) juce::jmax (0, limit) && p + length <= data.getSize(); ++p)
        if (std::memcmp (bytes + p, tag, length) == 0)
            return (int) p;
    return -1;
}

//==============================================================================
namespace
{
/** Gives the arrangement an entry carries the entry's name, so that the name
    survives when the arrangement leaves the library (a VST file, the bank). */
void nameCarriedRecord (juce::MemoryBlock& entry, const juce::String& name)
{
    // An entry whose state is not a whole single block is left unchanged.
    auto record = recordOfSingleBlock (entryState (entry));
    if (! record)
        return;
    record->setName (name);
    // The renamed record goes back where entryState found it: past the entry header and the single
    // block's header.
    entry.copyFrom (record->getBytes().getData(), ENTRY_HEADER_SIZE + arrangementstate::SINGLE_HEADER_SIZE, ARRANGEMENT_RECORD_SIZE);
}
}

juce::MemoryBlock buildEntry (const juce::String& name, const juce::MemoryBlock& stateBlock)
{
    // The zeroed header comes first and the state after, so renameEntry finds the carried record
    // in place and names both.
    juce::MemoryBlock entry (ENTRY_HEADER_SIZE, true);
    entry.append (stateBlock.getData(), stateBlock.getSize());
    renameEntry (entry, name);
    return entry;
}

juce::String entryName (const juce::MemoryBlock& entry, const juce::String& fallback)
{
    if (entry.getSize() < (size_t) ENTRY_HEADER_SIZE)
        return fallback;
    juce::String name;
    for (int i = 0; i < ENTRY_NAME_SIZE; ++i)
        if (const auto c = static_cast<signed char> (entry[(size_t) i]); c > 13)
            name << juce::String::charToString ((juce::juce_wchar) c);
    return name.trimEnd();
}

void renameEntry (juce::MemoryBlock& entry, const juce::String& name)
{
    if (entry.getSize() < (size_t) ENTRY_HEADER_SIZE)
        return;
    for (int i = 0; i < ENTRY_NAME_SIZE; ++i)
        entry[(size_t) i] = (char) (i < name.length() ? (name[i] & 0xFF) : 0);
    nameCarriedRecord (entry, name);
}

juce::MemoryBlock entryState (const juce::MemoryBlock& entry)
{
    // A header-only entry carries no state and yields an empty block.
    if (entry.getSize() <= (size_t) ENTRY_HEADER_SIZE)
        return {};
    return juce::MemoryBlock (static_cast<const char*> (entry.getData()) + ENTRY_HEADER_SIZE, entry.getSize() - ENTRY_HEADER_SIZE);
}

juce::MemoryBlock encodeLibrary (const Library& entries)
{
    // The layout is the count, then for each entry its length and bytes. Two entries of 400 and
    // 500 bytes give 10 + (10 + 400) + (10 + 500) = 930 bytes.
    auto content = encodeLength ((juce::uint64) entries.size());
    for (const auto& entry : entries)
    {
        content.append (encodeLength (entry.getSize()).getData(), LENGTH_BYTES);
        content.append (entry.getData(), entry.getSize());
    }
    return content;
}

std::optional<Library> decodeLibrary (const juce::MemoryBlock& content)
{
    // Content too short for a count and anything after it is rejected, and so is a zero count.
    if (content.getSize() < 12)
        return std::nullopt;
    const auto count = decodeLength (content, 0);
    if (count < 1)
        return std::nullopt;

    Library entries;
    size_t offset = LENGTH_BYTES;
    for (juce::uint64 i = 0; i < count; ++i)
    {
        if (content.getSize() - offset < (size_t) LENGTH_BYTES)
            break;   // no room for another length: the count was too high
        const auto length = decodeLength (content, offset);
        offset += LENGTH_BYTES;
        if (length > content.getSize() - offset)
            break;   // an entry running past the end is not taken
        entries.add (juce::MemoryBlock (static_cast<const char*> (content.getData()) + offset, (size_t) length));
        offset += (size_t) length;
    }
    return entries;
}

bool libraryIsWhole (const juce::MemoryBlock& content)
{
    const auto entries = decodeLibrary (content);
    // decodeLibrary drops entries past a bad count or length, so a count it could not meet shows
    // up here as a mismatch.
    if (! entries || decodeLength (content, 0) != (juce::uint64) entries->size())
        return false;
    size_t size = LENGTH_BYTES;
    for (const auto& entry : *entries)
    {
        // An entry the reader would leave out is as lost as one cut off.
        if (! recordOfSingleBlock (entryState (entry)))
            return false;
        size += LENGTH_BYTES + entry.getSize();
    }
    // Trailing bytes fail too: the 930-byte library above passes only at exactly 930 bytes.
    return size == content.getSize();
}

//==============================================================================
juce::MemoryBlock encodeBank (const juce::MemoryBlock& bankBlock)
{
    auto image = vstImage ("FBCh", ARRANGEMENT_COUNT, 160, arrangementstate::BANK_TAG, arrangementstate::BANK_BLOCK_SIZE);
    // Looks for the tag vstImage wrote at 160; the search stops before 200.
    const int p = findTag (arrangementstate::BANK_TAG, image, 200);
    // Copies at most the bank's record bytes, and none when the block is no longer than its
    // header, since the subtraction is floored at zero.
    const auto records = juce::jmin ((size_t) ARRANGEMENT_BANK_SIZE,
                                     bankBlock.getSize() - juce::jmin (bankBlock.getSize(), (size_t) arrangementstate::BANK_HEADER_SIZE));
    image.copyFrom (static_cast<const char*> (bankBlock.getData()) + arrangementstate::BANK_HEADER_SIZE, p + arrangementstate::BANK_HEADER_SIZE, records);
    return image;
}

std::optional<juce::MemoryBlock> decodeBank (const juce::MemoryBlock& content)
{
    const int p = findTag (arrangementstate::BANK_TAG, content, 200);
    // The chunk needs a whole bank block from the tag on; everything after the tag is returned,
    // including any trailing bytes.
    if (p < 0 || content.getSize() - (size_t) p < (size_t) arrangementstate::BANK_BLOCK_SIZE)
        return std::nullopt;
    return juce::MemoryBlock (static_cast<const char*> (content.getData()) + p, content.getSize() - (size_t) p);
}

juce::MemoryBlock encodeProgram (const ArrangementRecord& record)
{
    auto image = vstImage ("FPCh", PARAMETER_COUNT, 60, arrangementstate::SINGLE_TAG, arrangementstate::SINGLE_BLOCK_SIZE);
    // The record's first bytes go into the program name field at 28, just behind the count written
    // at 24.
    image.copyFrom (record.getBytes().getData(), PROGRAM_NAME_OFFSET, PROGRAM_NAME_LENGTH);
    const int p = findTag (arrangementstate::SINGLE_TAG, image, 200);
    image.copyFrom (record.getBytes().getData(), p + arrangementstate::SINGLE_HEADER_SIZE, ARRANGEMENT_RECORD_SIZE);
    return image;
}

std::optional<ArrangementRecord> decodeProgram (const juce::MemoryBlock& content)
{
    if (content.getSize() < (size_t) ARRANGEMENT_RECORD_SIZE)
        return std::nullopt;
    // The tag may sit anywhere in the first 300 bytes; recordOfSingleBlock then checks the size of
    // the block from there.
    const int p = findTag (arrangementstate::SINGLE_TAG, content, 300);
    if (p < 0)
        return std::nullopt;
    return recordOfSingleBlock (juce::MemoryBlock (static_cast<const char*> (content.getData()) + p, content.getSize() - (size_t) p));
}

//==============================================================================
juce::MemoryBlock singleBlock (const ArrangementRecord& record)
{
    juce::MemoryBlock block;
    // Tag, version tag, then the record: the layout recordOfSingleBlock expects, with the tag at
    // 0.
    block.append (arrangementstate::SINGLE_TAG, std::strlen (arrangementstate::SINGLE_TAG));
    block.append (arrangementstate::VERSION_TAG, std::strlen (arrangementstate::VERSION_TAG));
    block.append (record.getBytes().getData(), ARRANGEMENT_RECORD_SIZE);
    return block;
}

juce::MemoryBlock bankBlock (const std::vector<ArrangementRecord>& records)
{
    juce::MemoryBlock block;
    block.append (arrangementstate::BANK_TAG, std::strlen (arrangementstate::BANK_TAG));
    block.append (arrangementstate::VERSION_TAG, std::strlen (arrangementstate::VERSION_TAG));
    for (int i = 0; i < ARRANGEMENT_COUNT; ++i)
    {
        // Always ARRANGEMENT_COUNT records: indices past the given ones take the default record
        // for that index, and extra given records are not written.
        const auto record = i < (int) records.size() ? records[(size_t) i] : ArrangementRecord::defaultRecord (i);
        block.append (record.getBytes().getData(), ARRANGEMENT_RECORD_SIZE);
    }
    return block;
}

std::optional<ArrangementRecord> recordOfSingleBlock (const juce::MemoryBlock& block)
{
    // With a limit of 1 the tag must start the block, and the block must hold at least a whole
    // single block.
    if (block.getSize() < (size_t) arrangementstate::SINGLE_BLOCK_SIZE || findTag (arrangementstate::SINGLE_TAG, block, 1) != 0)
        return std::nullopt;
    return ArrangementRecord (juce::MemoryBlock (static_cast<const char*> (block.getData()) + arrangementstate::SINGLE_HEADER_SIZE, ARRANGEMENT_RECORD_SIZE));
}

namespace
{
std::vector<NamedArrangement> recordsOfBankBlock (const juce::MemoryBlock& block)
{
    std::vector<NamedArrangement> arrangements;
    // Reads whole records after the header while they fit, stopping at ARRANGEMENT_COUNT; a short
    // block yields fewer, and an empty list when none fits.
    for (size_t offset = arrangementstate::BANK_HEADER_SIZE; offset + ARRANGEMENT_RECORD_SIZE <= block.getSize(); offset += ARRANGEMENT_RECORD_SIZE)
    {
        const ArrangementRecord record (juce::MemoryBlock (static_cast<const char*> (block.getData()) + offset, ARRANGEMENT_RECORD_SIZE));
        arrangements.push_back ({ record.getName().trimEnd(), record });
        if (arrangements.size() == (size_t) ARRANGEMENT_COUNT)
            break;
    }
    return arrangements;
}
}

std::optional<std::vector<NamedArrangement>> readArrangements (const juce::MemoryBlock& content, const juce::String& extension)
{
    // Lowercased, so ".FXP" is read as a program file.
    const auto ext = extension.toLowerCase();
    if (ext == libraryExtension())
    {
        const auto entries = decodeLibrary (content);
        if (! entries)
            return std::nullopt;
        std::vector<NamedArrangement> arrangements;
        for (const auto& entry : *entries)
            if (auto record = recordOfSingleBlock (entryState (entry)))
            {
                // Libraries written before entries named their records carry a stale record name.
                const auto name = entryName (entry, "Untitled");
                record->setName (name);
                arrangements.push_back ({ name, *record });
            }
        return arrangements;
    }
    if (ext == programExtension())
    {
        const auto record = decodeProgram (content);
        if (! record)
            return std::nullopt;
        return std::vector<NamedArrangement> { { record->getName().trimEnd(), *record } };
    }
    // Any other extension takes the content itself as a bank block, which must then start with the
    // bank tag.
    const auto block = ext == bankExtension() ? decodeBank (content) : std::optional<juce::MemoryBlock> (content);
    if (! block || findTag (arrangementstate::BANK_TAG, *block, 1) != 0)
        return std::nullopt;
    return recordsOfBankBlock (*block);
}

std::optional<juce::MemoryBlock> encodeAs (const std::vector<NamedArrangement>& arrangements, const juce::String& extension)
{
    // An empty list writes no file, whatever the form.
    if (arrangements.empty())
        return std::nullopt;
    const auto ext = extension.toLowerCase();
    if (ext == libraryExtension())
    {
        Library entries;
        for (const auto& a : arrangements)
            entries.add (buildEntry (a.name, singleBlock (a.record)));
        return encodeLibrary (entries);
    }
    if (ext == bankExtension())
    {
        std::vector<ArrangementRecord> records;
        // Only the first ARRANGEMENT_COUNT go into a bank; bankBlock fills the rest with defaults.
        for (size_t i = 0; i < std::min (arrangements.size(), (size_t) ARRANGEMENT_COUNT); ++i)
            records.push_back (arrangements[i].record);
        return encodeBank (bankBlock (records));
    }
    if (ext == programExtension())
        return encodeProgram (arrangements.front().record);
    return std::nullopt;
}

std::optional<juce::MemoryBlock> readFile (const juce::File& file)
{
    // A folder or a missing path gives nothing; reading is capped by ARRANGEMENTS_CAP.
    if (! file.existsAsFile())
        return std::nullopt;
    return library::readWhole (file, library::ARRANGEMENTS_CAP);
}
}
