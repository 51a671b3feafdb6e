#pragma once

#include "model/Bytes.h"
#include "model/ObjectType.h"

#include <string>
#include <vector>

/** One bank: the whole tagged stream of a type, and a table from ID to the
    position of each record's payload. Records are found by their openers in
    one forward pass; a record's length follows from where the next one starts.
    Nothing here reads outside the stream: absent records read as empty. */
class BankIndex
{
public:
    /** Replaces the stream with a copy of bankStream and indexes IDs 1 .. maxId + 1. */
    void build (int typeCode, const Bytes& bankStream, int maxId);
    void build (int typeCode, Bytes&& bankStream, int maxId);

    int getTypeCode() const { return typeCode; }
    int getSlotCount() const { return slotCount; }
    const Bytes& getStream() const { return stream; }
    /** Counts every change of the stream (built or a record replaced): a bank whose
        count moved since it was written has something to write. */
    unsigned getGeneration() const { return generation; }
    /** The stream ends with its bank closer; a stream cut short does not. */
    bool endsWithCloser() const;
    /** What follows the bank closer after the last record found (padding or damage);
        0 when the stream has no closer there. */
    size_t bytesAfterCloser() const;
    /** The bank closer of this type, as it ends a whole stream. */
    std::string closer() const;
    /** The record's closer stands right before the next record, or before the bank closer
        (the first after the last record, or the end of the stream). */
    bool recordIsWhole (int id) const;
    /** The bank's whole records in a whole stream of IDs 1 .. the slot count: what is
        left of a stream cut short. */
    Bytes wholeRecordsStream() const;

    /** What is not whole in a stream: up to its last record, the IDs whose record has no
        opener of its own or not its own closer before the next, and a bank closer missing at the end. */
    struct Damage
    {
        std::vector<int> ids;
        bool unclosed = false;
        size_t bytesAfterCloser = 0;   // what follows the bank closer, when it is not at the end
        bool foreign = false;          // not even record 1 was found: not a bank of this type
        bool any() const { return unclosed || ! ids.empty(); }
    };
    /** Nothing is damaged in a stream that was never built (an empty one). */
    Damage findDamage() const;
    /** Builds from the stream, and when anything in it is damaged rebuilds it from its
        whole records, every ID in place: no later replace can land inside a damaged
        record. Every bank read from a file goes through here. Returns what was damaged. */
    Damage buildWhole (int typeCode, Bytes&& bankStream, int maxId);

    /** The record's opener was found (it may still be empty). */
    bool hasRecord (int id) const { return offsetOf (id) != 0; }
    /** Where the record's opener starts in the stream; -1 when it was not found. */
    int openerPosition (int id) const { return hasRecord (id) ? offsetOf (id) - nameSkip : -1; }

    int recordOffset (int id) const;
    int recordLength (int id) const;
    bool exists (int id) const { return recordLength (id) > 20; }
    /** The payload (name first); empty unless it exists and has at least 24 bytes. */
    Bytes getRecord (int id) const;
    /** Replaces the payload of a whole record; false, changing nothing, when the record's
        opener was not found or the record is not whole (a damaged stream is never written into). */
    bool replaceRecord (int id, const Bytes& payload);

    int getByte (int id, int k) const;
    int getWord (int id, int k) const;
    Bytes getBytes (int id, int k, int n) const;
    std::string getName (int id) const;

    int getCategory (int id) const { return getByte (id, categoryOffset); }
    int getSubCategory (int id) const { return getByte (id, subCategoryOffset); }
    /** The browsers' variants: 0 for records shorter than 24 bytes. */
    int getListCategory (int id) const { return recordLength (id) < 24 ? 0 : getCategory (id); }
    int getListSubCategory (int id) const { return recordLength (id) < 24 ? 0 : getSubCategory (id); }
    std::string getCategoryName (int id) const;
    std::string getArpKindText (int id) const;

    enum ListMode
    {
        LIST_ALL = 0,
        LIST_HALF = 1,
        LIST_CATEGORY = 2,
        LIST_EXISTING = 4
    };
    /** IDs in ascending order; for LIST_HALF arg 0 is the factory half (below
        objectid::FIRST_USER), 1 the user half and 100 every user ID, empty or not. */
    std::vector<int> listIds (int mode, int arg) const;

    /** Type tag, record word, ">" and four digits. */
    static constexpr size_t OPENER_SIZE = 14;

private:
    int offsetOf (int id) const { return id >= 0 && id < (int) offsets.size() ? offsets[(size_t) id] : 0; }
    void index();
    /** Every opener of this type in the stream, as ID << 32 | position, sorted. */
    std::vector<uint64_t> openersByIdAndPosition() const;

    Bytes stream;
    unsigned generation = 0;
    int typeCode = 0;
    std::vector<int> offsets;
    int slotCount = 0;
    int categoryOffset = 50, subCategoryOffset = 50;
    int lengthBias = -28;
    int nameSkip = 14;
    std::string openerPrefix;   // tag, record word and ">": an opener without its digits
};
