// libFuzzer entry: every reader of untrusted bytes, fed whatever the fuzzer makes.
// The first byte picks the reader; the rest is the data.

#include "comms/EditBufferMessages.h"
#include "comms/SysExAssembler.h"
#include "comms/SysExFile.h"
#include "model/ArpData.h"
#include "model/BankIndex.h"
#include "model/Favourites.h"
#include "model/FxChainRecord.h"
#include "model/HistoryFile.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"
#include "model/ObjectType.h"
#include "model/ProgramRecord.h"
#include "model/VirtualParams.h"

#include <cstdio>
#include <cstdlib>

namespace
{
/** A broken promise of a reader: reported, and the input kept by libFuzzer. */
void require (bool condition, const char* what)
{
    if (! condition)
    {
        std::fprintf (stderr, "broken: %s\n", what);
        std::abort();
    }
}

/** Records replaced in a bank, as a store from the instrument, a received object or a
    restored version does: the replaced record reads back as given, and no other moves. */
void replaceRecords (BankIndex& bank, const Bytes& input)
{
    const auto ids = bank.listIds (BankIndex::LIST_EXISTING, 0);
    std::vector<Bytes> before;
    for (const int id : ids)
        before.push_back (bank.getRecord (id));
    const size_t cut = input.size() < 3 ? 0 : (size_t) input[1] * 4 + input[2] % 4;
    const Bytes payload = bytes::slice (input, 3, (long) cut);
    // The first record, one in the middle, the one after the last object, the last slot, and IDs no bank has.
    for (const int id : { ids.empty() ? 1 : ids.front(), ids.empty() ? 2 : ids[ids.size() / 2], ids.empty() ? 3 : ids.back() + 1, bank.getSlotCount(), 0, -1 })
    {
        // Its length is known when the next record's opener follows far enough behind its own.
        const bool measured = bank.hasRecord (id) && bank.hasRecord (id + 1) && bank.recordLength (id) > 0;
        const auto stream = bank.getStream();
        const bool whole = bank.recordIsWhole (id);
        const bool replaced = bank.replaceRecord (id, payload);
        require (replaced == whole, "a record is written exactly when it is whole");
        if (! replaced)
            require (bank.getStream() == stream, "a refused replace changes nothing");
        if (replaced && measured && payload.size() >= 24)
            require (bank.getRecord (id) == payload, "a replaced record reads back as given");
        for (size_t k = 0; k < ids.size(); ++k)
            if (ids[k] != id)
                require (bank.getRecord (ids[k]) == before[k], "replacing a record leaves the others as they were");
            else
                before[k] = bank.getRecord (id);
    }
}
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const Bytes input (data + 1, data + size);
    volatile size_t sink = 0;

    switch (data[0] % 12)
    {
        case 0:
        {
            // Pieces of MIDI input, split where the data says.
            SysExAssembler assembler;
            for (size_t p = 0; p < input.size();)
            {
                const size_t piece = 1 + input[p] % 64;
                const size_t n = std::min (piece, input.size() - p);
                if (auto message = assembler.add (input.data() + p, n))
                    sink += protocol::unpack (*message).size();
                p += n;
            }
            break;
        }
        case 1:
        {
            sink += program::controllerNames (input).size() + program::assignments (input).size();
            sink += (size_t) program::getField (input, program::Field::aux2Chain);
            // The same bytes as the lists of a virtual parameter table, and a change to it.
            VirtualParamModel model;
            model.loadProgramNames (input);
            model.loadChainNames (1, input);
            model.loadAssignments (bytes::slice (input, 4, (long) input.size()));
            for (int row = 0; row < model.getShownCount(); ++row)
                sink += model.parameterName (row).size() + model.assignedText (row).size() + model.entryValueText (row).size();
            Bytes record = input;
            virtualparams::applyToRecord (record, { 1, 0, virtualparams::BLOCK, input.empty() ? 0 : input[0] % 40, 2 }, 5);
            sink += record.size();
            break;
        }
        case 2:
        {
            const auto layout = multi::walkZone (input, 0);
            for (const int element : { 43, 35, 37, 39, 470 })
                for (int number = 0; number < 300; number += 7)
                    sink += (size_t) multi::readPlace (input, multi::zonePlace (input, layout, number % 2 == 0, element, number));
            break;
        }
        case 3:
        {
            const auto decoded = fxchain::decode (input);
            sink += decoded.units.size() + (size_t) fxchain::controlListSize (input, decoded.controlListPosition);
            break;
        }
        case 4:
        {
            // Edit-buffer blocks as the instrument takes them: the first bytes choose block and place.
            protocol::EditBufferMessage block;
            block.data.assign (input.begin() + std::min<size_t> (2, input.size()), input.end());
            block.name.assign (block.data.begin(), block.data.begin() + (long) std::min<size_t> (30, block.data.size()));
            Bytes program (program::LAYERS_START + program::LAYER_SIZE + 40, 0);
            program[program::LAYER_COUNT] = 1;
            Bytes multi = input;
            const int which = input.empty() ? 0 : input[0], place = input.size() < 2 ? 0 : input[1];
            block.b = which % 6;
            block.c = place % 40;
            editbuffer::applyProgramBlock (program, block);
            block.b = which % 5;
            block.c = place % 20;
            editbuffer::applyMultiBlock (multi, block);
            // The same bytes as messages from the instrument.
            sink += protocol::parseEditBuffer (input) ? 1 : 0;
            sink += protocol::parseObjectMessage (input) ? 1 : 0;
            sink += protocol::isObjectMessage (input) ? 1 : 0;
            sink += protocol::parseIdentityReply (input) ? 1 : 0;
            sink += protocol::parseChannelValue (input) ? 1 : 0;
            sink += protocol::parseGlobalValue (input) ? 1 : 0;
            sink += protocol::parseSelectChannel (input) ? 1 : 0;
            sink += protocol::instrumentText (std::string (input.begin(), input.end())).size();
            sink += program.size() + multi.size() + editbuffer::programMessages (0, program).size() + editbuffer::multiMessages (multi).size();
            break;
        }
        case 5:
        {
            // An arpeggiator block as the instrument answers it, read and then changed as its editor does.
            Bytes arpData = input;
            for (int param = 0; param <= 40; ++param)
                sink += (size_t) arp::readParameter (arpData, param);
            for (int lane = 0; lane < arp::LANE_COUNT; ++lane)
                for (int step = 0; step < arp::MAX_STEPS; ++step)
                    sink += (size_t) arp::stepValue (arpData, lane, step);
            const int param = input.empty() ? 0 : input[0] % 40, value = input.size() < 2 ? 0 : input[1] - 64;
            arp::applyParameter (arpData, param, value & 63, value);
            sink += arpData.size();
            break;
        }
        case 6:
        {
            // A multi record as the instrument holds it: parameter changes and zone commands on it.
            Bytes multiRecord = input;
            const int unit = input.empty() ? 0 : input[0] % 20, param = input.size() < 2 ? 0 : input[1] % 40;
            for (int block = 0; block <= 6; ++block)
                multi::param::applyToRecord (multiRecord, { 5, unit, block, unit, param }, param - 20);
            multi::param::applyToRecord (multiRecord, { 6, 0, 1, unit, param % 6 }, 3);
            sink += (size_t) multi::param::readFromRecord (multiRecord, { 5, unit, unit % 7, unit, param }).value_or (0);
            multi::param::duplicateZone (multiRecord, unit);
            multi::param::deleteZone (multiRecord, unit / 2);
            sink += multiRecord.size() + (size_t) multi::param::zoneStart (multiRecord, unit);
            break;
        }
        case 7:
        {
            // A history file as the library finds it, then written back with one more version.
            const auto parsed = history::read (input, typeProgram, 4096);
            for (const auto& v : parsed.versions)
                sink += v.record.size() + history::reasonName (v.reason).size();
            auto versions = parsed.versions;
            history::push (versions, { 0, history::Reason::restored, bytes::slice (input, 0, 64) }, 20);
            sink += history::read (history::write (typeProgram, 4096, versions), typeProgram, 4096).versions.size();
            break;
        }
        case 9:
        {
            // A .syx file as an import finds it: all or nothing, and a reason when nothing.
            const auto parsed = syxfile::parse (input);
            for (const auto& object : parsed.objects)
                sink += object.record.size() + (size_t) object.id;
            sink += parsed.error.size();
            break;
        }
        case 10:
        {
            Favourites favourites;
            favourites.load (input);
            for (int index = 0; index < Favourites::COUNT; ++index)
                sink += (size_t) (favourites.kindOf (index) + favourites.idOf (index));
            break;
        }
        case 11:
        {
            // The virtual instrument's memory: its program or multi bank as it left it, read as
            // it chooses a program or a multi and answers for its blocks, then a store into it.
            const int type = (input.empty() ? 0 : input[0]) % 2 == 0 ? typeProgram : typeMulti;
            BankIndex bank;
            if (input.size() % 2 == 0)
                bank.buildWhole (type, Bytes (input), objectTypeInfo (type)->maxId);
            else
                bank.build (type, input, objectTypeInfo (type)->maxId);   // as any reader might, unchecked
            for (const int id : bank.listIds (BankIndex::LIST_EXISTING, 0))
            {
                const auto record = bank.getRecord (id);
                if (type == typeProgram)
                {
                    for (int layer = 0; layer < program::layerCount (record); ++layer)
                        sink += bytes::slice (record, program::layerOffset (layer), program::LAYER_SIZE).size();
                    const long tail = program::nameListOffset (record);
                    sink += bytes::slice (record, program::COMMON_START, program::COMMON_SIZE).size()
                            + bytes::slice (record, tail, (long) record.size() - tail).size();
                }
                else
                    for (int zone = 0; zone < bytes::u8 (record, multi::ZONE_COUNT); ++zone)
                    {
                        const long start = multi::param::zoneStart (record, zone);
                        sink += bytes::slice (record, start, multi::walkZone (record, start).end - start).size();
                    }
            }
            replaceRecords (bank, input);
            break;
        }
        default:
        {
            // A bank file of any type: the first data byte picks it.
            static const int types[] = { typeArp, typeProgram, typeMulti, typeFxChain, typeKeymap };
            BankIndex bank;
            bank.build (types[(input.empty() ? 0 : input[0]) % 5], input, 8191);
            for (const int id : bank.listIds (BankIndex::LIST_EXISTING, 0))
                sink += bank.getName (id).size() + bank.getRecord (id).size() + bank.getArpKindText (id).size();
            // A stream cut short keeps its whole records, as the library reads it at start
            // (writing them out again, in a new bank, reads nothing more of the stream).
            if (! bank.endsWithCloser())
                for (const int id : bank.listIds (BankIndex::LIST_EXISTING, 0))
                    sink += bank.recordIsWhole (id) ? 1 : 0;
            sink += bank.bytesAfterCloser();
            replaceRecords (bank, input);
            break;
        }
    }
    (void) sink;
    return 0;
}
