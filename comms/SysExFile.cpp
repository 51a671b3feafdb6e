/*
 * Reads and writes .syx files, each a run of System Exclusive messages. parse gives the whole file
 * to a fresh Reader, which cuts it into messages and passes each to take. Edit-buffer blocks build
 * up a program or multi buffer until a store message files it under an ID. Object-transfer replies
 * build up a record slice by slice after the info that announces its length. The first fault
 * clears every object gathered and keeps one reason, so a caller gets all objects or none.
 * exportObjects writes the reverse: each record's edit-buffer messages, then a store message with
 * its name.
 */
#include "comms/SysExFile.h"
#include "comms/EditBufferMessages.h"
#include "model/MultiRecord.h"
#include "model/ObjectType.h"
#include "model/ProgramRecord.h"

namespace syxfile
{
namespace
{
using protocol::byteAt;

// The MIDI standard's universal System Exclusive IDs: take passes over such messages instead of
// rejecting the file.
constexpr uint8_t UNIVERSAL_NON_REALTIME = 0x7E, UNIVERSAL_REALTIME = 0x7F;

/** Reads the messages of a file one by one into objects; the first fault stops it. */
class Reader
{
public:
    Parsed read (const Bytes& file)
    {
        if (file.size() > MAX_FILE_SIZE)
            return failed ("the file is larger than any bank of the instrument (" + std::to_string (file.size() >> 20) + " MB)");
        // Each pass takes one message: after a start byte, every byte below 0x80 belongs to it,
        // and the first byte of 0x80 or more must be the end byte. For F0 43 10 F7, end stops at
        // 3, and the message is 4 bytes.
        for (size_t p = 0; p < file.size();)
        {
            if (file[p] != protocol::SYSEX_START)
                return failed ("not a .syx file: byte " + std::to_string (p) + " does not start a System Exclusive message");
            size_t end = p + 1;
            while (end < file.size() && file[end] < 0x80)
                ++end;
            if (end == file.size())
                return failed ("the file ends inside a message (it was cut short)");
            // Any other status byte here means the next message started before this one ended.
            if (file[end] != protocol::SYSEX_END)
                return failed ("a message at byte " + std::to_string (p) + " is cut short by the next one");
            if (end + 1 - p > MAX_MESSAGE_SIZE)
                return failed ("a message of " + std::to_string (end + 1 - p) + " bytes is far longer than any the instrument sends");
            // Kept only so that take's error text can name the byte where the message starts.
            position = p;
            if (! take (Bytes (file.begin() + (long) p, file.begin() + (long) end + 1)))
                return result;
            p = end + 1;
        }
        // After the last message, a buffered object with no store message, or a transfer short of
        // its announced length, means the file stopped mid-object.
        if (programPending || multiPending || transferSize >= 0)
            return failed ("the file ends inside an object: the rest of it is missing");
        if (result.objects.empty())
            return failed ("the file holds no programs, multis or other objects");
        return result;
    }

private:
    Parsed failed (const std::string& why)
    {
        // Dropping everything taken so far is what makes a read all or nothing.
        result.objects.clear();
        result.error = why;
        return result;
    }

    bool fail (const std::string& why)
    {
        failed (why);
        return false;
    }

    bool take (const Bytes& m)
    {
        if (byteAt (m, 1) == UNIVERSAL_NON_REALTIME || byteAt (m, 1) == UNIVERSAL_REALTIME)
            return true;   // identity and the like: nothing to keep
        // One message for another manufacturer or instrument fails the whole file.
        if (byteAt (m, 1) != protocol::MANUFACTURER_ID || ! protocol::isInstrumentMessage (m))
            return fail ("the file holds messages for another instrument");
        if (const auto transfer = protocol::parseObjectMessage (m))
            return takeTransfer (*transfer);
        if (const auto earlier = protocol::parseEarlierFileBlock (m))
            return takeEarlierFirstBlock (*earlier);
        const auto block = protocol::parseEditBuffer (m);
        if (! block)
        {
            // A message parseEditBuffer rejects is a fault only when its command is one the reader
            // takes objects from; any other command is passed over.
            const int command = byteAt (m, protocol::AT_COMMAND);
            const bool ours = command == protocol::CMD_PROGRAM || command == protocol::CMD_MULTI || command == protocol::CMD_OBJECT;
            return ! ours || fail ("a message at byte " + std::to_string (position) + " is damaged or not as long as its kind");
        }
        switch (block->command)
        {
            case protocol::CMD_PROGRAM: return takeEditBuffer (*block, typeProgram, program, programPending);
            case protocol::CMD_MULTI: return takeEditBuffer (*block, typeMulti, multi, multiPending);
            default: return true;   // requests, selections, values: nothing to keep
        }
    }

    /** Blocks fill the edit buffer; the store message files it under its ID. */
    bool takeEditBuffer (const protocol::EditBufferMessage& m, int type, Bytes& buffer, bool& pending)
    {
        if (m.d == protocol::STORE_WITH_NAME)
        {
            if (! pending)
                return fail ("a store message for ID " + std::to_string (m.id) + " has no object before it");
            if (m.id < 1 || m.id > objectTypeInfo (type)->maxId)
                return fail ("an object is stored under ID " + std::to_string (m.id) + ", which the instrument does not have");
            // The blocks carry the whole name; the store message only its first 16 letters.
            result.objects.push_back ({ type, m.id, buffer });
            // The next object of this kind must start again with block 0.
            buffer.clear();
            pending = false;
            return true;
        }
        if ((m.d != protocol::D_DATA && m.d != protocol::D_WRITTEN) || m.data.empty())
            return true;   // a request or a rename: no object in it

        // Block 0 starts a fresh buffer and drops any object still buffered without a store
        // message. A later block with nothing pending fails.
        if (m.b == 0)
            buffer.clear();   // the first block of every object
        else if (! pending)
            return fail ("an object's data starts without its first block");
        // The apply function reports whether the block's place and size fit the record.
        const bool fits = type == typeProgram ? editbuffer::applyProgramBlock (buffer, m) : editbuffer::applyMultiBlock (buffer, m);
        if (! fits)
            return fail ("block " + std::to_string (m.b) + " (" + std::to_string (m.c) + ") does not fit the object it belongs to");
        pending = true;
        return true;
    }

    /** The first block of an object as files of the previous release hold it: the record's first
        bytes in one piece, taken as the blocks that carry them now. */
    bool takeEarlierFirstBlock (const protocol::EditBufferMessage& m)
    {
        const bool isProgram = m.command == protocol::CMD_PROGRAM;
        const auto piece = [&m] (int start, int size) { return bytes::slice (m.data, start, size); };
        protocol::EditBufferMessage first = m;
        // The name comes from the first 20 printable bytes of the one piece.
        first.name = bytes::printable (m.data, 0, 20);
        first.data = isProgram ? piece (program::COMMON_START, program::COMMON_SIZE) : piece (multi::NAME_PART_START, multi::NAME_PART_SIZE);
        if (! isProgram)
            return takeEditBuffer (first, typeMulti, multi, multiPending);
        protocol::EditBufferMessage settings = m;
        settings.b = editbuffer::PROGRAM_SETTINGS_BLOCK;
        settings.data = piece (program::COMMON_START + program::COMMON_SIZE, program::LAYERS_START - program::COMMON_START - program::COMMON_SIZE);
        // A program's piece is split in two: the common part under the message's own block number,
        // then the bytes up to the layers as the settings block. The && stops at the first block
        // that does not fit.
        return takeEditBuffer (first, typeProgram, program, programPending) && takeEditBuffer (settings, typeProgram, program, programPending);
    }

    /** The instrument's replies to an object read: the info, then the data slice by slice. */
    bool takeTransfer (const protocol::ObjectMessage& m)
    {
        if (m.sub == protocol::SUB_INFO)
            return startObject (m);
        if (m.sub != protocol::SUB_DATA)
            return true;   // requests and acknowledgements
        // A slice must belong to the object its info announced.
        if (transferSize < 0 || m.type != current.type || m.id != current.id)
            return fail ("the data of object " + std::to_string (m.id) + " comes without its info");
        // Slices must follow on without gaps: each offset equals the bytes gathered so far.
        if (m.offset != (int) current.record.size())
            return fail ("a slice of object " + std::to_string (m.id) + " is out of order");
        current.record.insert (current.record.end(), m.data.begin(), m.data.end());
        // The last slice may run past the announced length. With 100 announced and slices of 64
        // and 64, the 128 bytes are cut back to 100.
        if ((int) current.record.size() >= transferSize)
        {
            current.record.resize ((size_t) transferSize);
            // The info's name overwrites the head of every record except an algorithm's.
            if (current.type != typeAlg && current.record.size() >= name.size())
                std::copy (name.begin(), name.end(), current.record.begin());
            result.objects.push_back (std::move (current));
            current = {};
            transferSize = -1;
        }
        else if (m.data.empty())
            return fail ("a slice of object " + std::to_string (m.id) + " is empty");
        return true;
    }

    bool startObject (const protocol::ObjectMessage& m)
    {
        // A new info while a transfer is still short means the earlier object was cut short.
        if (transferSize >= 0)
            return fail ("object " + std::to_string (current.id) + " is cut short");
        const auto* info = objectTypeInfo (m.type);
        if (info == nullptr)
            return fail ("an object of kind " + std::to_string (m.type) + " is nothing the library keeps");
        if (m.id < 1 || m.id > info->maxId)
            return fail ("object " + std::to_string (m.id) + " has an ID the instrument does not have");
        // No transfer starts, so transferSize stays -1 and no object is kept.
        if (m.length <= 0)
            return true;   // an empty place on the instrument
        current = { m.type, m.id, {} };
        transferSize = m.length;
        // The name in the info heads the record, as a receive stores it.
        name.assign (m.name.begin(), m.name.end());
        return true;
    }

    Parsed result;
    Bytes program, multi;
    bool programPending = false, multiPending = false;
    Object current;
    // -1 while no transfer is running; otherwise the length the info announced.
    int transferSize = -1;
    Bytes name;
    size_t position = 0;
};
}

bool canExport (int typeCode)
{
    return typeCode == typeProgram || typeCode == typeMulti;
}

Bytes exportObjects (int typeCode, const std::vector<Object>& objects)
{
    Bytes file;
    if (! canExport (typeCode))
        return file;
    const bool isProgram = typeCode == typeProgram;
    for (const auto& object : objects)
    {
        // Programs go through edit buffer 0, which is channel 1.
        for (const auto& message : isProgram ? editbuffer::programMessages (0, object.record) : editbuffer::multiMessages (object.record))
            bytes::append (file, message);
        // Each object ends in a store message, so reading the file back files it under the same
        // ID. The name is the first 20 printable bytes of the record.
        bytes::append (file, protocol::storeWithName (isProgram ? protocol::CMD_PROGRAM : protocol::CMD_MULTI, object.id, 0,
                                                      bytes::printable (object.record, 0, 20)));
    }
    return file;
}

Parsed parse (const Bytes& file)
{
    // A fresh Reader for each call, so no buffer or pending flag carries over from one file to the
    // next.
    return Reader().read (file);
}
}
