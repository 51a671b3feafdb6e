#include "comms/ObjectStore.h"
#include "comms/EditBufferMessages.h"
#include "library/LibraryFiles.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"
#include "resources/FactoryBanks.h"


ObjectStore::ObjectStore (juce::File libraryFolder)
    : transfer ([this] (const protocol::Bytes& m) { send (m); }, [this] (int type) { return bankOf (type); },
                [this] (int type, int id, const Bytes& record, history::Reason why) { return replaceObject (type, id, record, why); }),
      history (libraryFolder.getChildFile (library::HISTORY_FOLDER)),
      folder (std::move (libraryFolder))
{
    for (auto& edit : programEdits)
        edit = std::make_unique<ProgramEditBuffer>();
}

BankIndex* ObjectStore::bankOf (int typeCode)
{
    switch (typeCode)
    {
        case typeProgram: return &programs.bank;
        case typeMulti: return &multis.bank;
        case typeFxChain: return &fxChains.bank;
        case typeKeymap: return &keymaps.bank;
        case typeIntonation: return &intonations.bank;
        case typeShiftPattern: return &shiftPatterns.bank;
        case typeVelocityPattern: return &velocityPatterns.bank;
        case typeArp: return &arps.bank;
        case typeSong: return &songs.bank;
        case typeAlg: return &algorithms.bank;
        case typeSample: return &samples.bank;
        default: return nullptr;
    }
}

bool ObjectStore::replaceObject (int typeCode, int id, const Bytes& record, history::Reason reason)
{
    auto* bank = bankOf (typeCode);
    if (bank == nullptr)
        return false;
    const auto previous = bank->getRecord (id);
    if (! bank->replaceRecord (id, record))
        return false;
    if (keepsHistory && ! previous.empty() && previous != record)
    {
        // Every editor keeps what it replaces itself; the lock keeps two from rewriting one history file at once.
        const library::SaveLock lock (folder);
        history.keep (typeCode, id, previous, reason);
    }
    unsaved[typeCode][id] = reason;
    return true;
}

bool ObjectStore::restoreVersion (int typeCode, int id, size_t version)
{
    const auto versions = history.versionsOf (typeCode, id);
    return version < versions.size() && replaceObject (typeCode, id, versions[version].record, history::Reason::restored);
}

Bytes ObjectStore::startupBank (int typeCode, const juce::File& libraryFolder)
{
    const auto file = libraryFolder.getChildFile (objectTypeInfo (typeCode)->fileName);
    const auto data = library::readWhole (file, library::BANK_CAP);
    if (data.getSize() > 0)
        return library::bytesOf (data);

    const auto factory = factoryBank (typeCode);
    return Bytes (factory.data, factory.data + factory.size);
}

juce::File ObjectStore::bankFile (int typeCode) const
{
    return folder.getChildFile (objectTypeInfo (typeCode)->fileName);
}

namespace
{
/** Why a bank was not read whole, before it was rebuilt from its whole records. */
std::string troubleOf (const BankIndex::Damage& damage)
{
    if (damage.foreign)
        return "it is not a bank of this kind";
    if (damage.bytesAfterCloser > 0)
        return "it goes on for " + juce::File::descriptionOfSizeInBytes ((juce::int64) damage.bytesAfterCloser).toStdString() + " after its end";
    if (damage.unclosed)
        return "it is cut short";
    return (damage.ids.size() == 1 ? "record " : "records ") + objectid::rangesText (damage.ids) + (damage.ids.size() == 1 ? " is" : " are") + " damaged";
}
}

juce::String ObjectStore::describeFileTroubles() const
{
    juce::StringArray lines;
    for (const auto& [type, trouble] : fileTroubles)
    {
        const auto file = bankFile (type);
        lines.add ("The bank file " + file.getFileName() + " (" + objectTypeInfo (type)->cliName + ") could not be read whole: " + juce::String (trouble.why)
                   + ". " + (trouble.factoryInstead ? "The factory bank is loaded in its place." : "Every whole record in it is loaded.")
                   + " The file as it was is kept in " + file.getParentDirectory().getFullPathName() + " as \"" + file.getFileNameWithoutExtension()
                   + " (unreadable ...)" + file.getFileExtension() + "\" before anything is written there.");
    }
    return lines.joinIntoString ("\n");
}

void ObjectStore::loadBanks()
{
    fileTroubles.clear();
    unsaved.clear();
    for (const int type : loadedTypes)
    {
        auto& bank = *bankOf (type);
        const auto file = bankFile (type);
        // Taken before the read: a write by another editor in between only costs a reload.
        stamps[type] = library::FileStamp::of (file);
        if (const auto why = library::whyUnreadable (file, library::BANK_CAP); ! why.empty())
        {
            bank.build (type, startupBank (type, folder), objectTypeInfo (type)->maxId);
            fileTroubles[type] = { why, true };
            continue;
        }
        // What was whole, in a whole bank; the file itself goes aside at the next save.
        if (const auto damage = bank.buildWhole (type, startupBank (type, folder), objectTypeInfo (type)->maxId); damage.any())
            fileTroubles[type] = { troubleOf (damage), false };
    }
}

bool ObjectStore::saveBanks()
{
    const library::SaveLock lock (folder);
    if (! lock.isHeld())
        return false;   // what changed stays marked for the next save
    for (const int type : savedTypes)
        saveBank (type);
    return std::all_of (unsaved.begin(), unsaved.end(), [] (const auto& type) { return type.second.empty(); });
}

void ObjectStore::saveBank (int type)
{
    auto& bank = *bankOf (type);
    const auto file = bankFile (type);
    if (bank.getStream().empty() && file.getSize() > 0)
        return;   // a bank never loaded has nothing to write over a file that holds something
    auto& ours = unsaved[type];
    const bool troubled = fileTroubles.count (type) > 0;
    if (ours.empty() && file.existsAsFile() && ! troubled)
        return;   // nothing of this editor's to write
    // Another editor (or the command-line tool) wrote the bank since it was read here: this
    // editor's objects go into the bank as it is now, and what the other stored stays.
    const bool writtenElsewhere = ! troubled && library::FileStamp::of (file) != stamps[type];
    if (troubled || (writtenElsewhere && ! takeDiskBank (type)))
    {
        // What could not be read may still hold the player's work: it goes aside, never under.
        if (file.exists() && ! library::keepAside (file))
            return;
        fileTroubles.erase (type);
    }
    if (library::writeAtomically (file, bank.getStream().data(), bank.getStream().size()))
    {
        stamps[type] = library::FileStamp::of (file);
        ours.clear();
    }
}

bool ObjectStore::takeDiskBank (int type)
{
    auto& bank = *bankOf (type);
    const auto file = bankFile (type);
    if (bank.getStream().empty() || ! library::whyUnreadable (file, library::BANK_CAP).empty())
        return false;
    const auto data = library::readWhole (file, library::BANK_CAP);
    BankIndex disk;
    disk.build (type, library::bytesOf (data), objectTypeInfo (type)->maxId);
    if (disk.findDamage().any())
        return false;
    for (const auto& [id, reason] : unsaved[type])
    {
        if (! disk.hasRecord (id))
            continue;
        const auto mine = bank.getRecord (id);
        // What another editor stored there meanwhile is kept, as anything replaced is (the
        // version replaced here is kept already, and the history never keeps one twice in a row).
        if (keepsHistory && disk.exists (id) && disk.getRecord (id) != mine)
            history.keep (type, id, disk.getRecord (id), reason);
        disk.replaceRecord (id, mine);
    }
    bank.build (type, disk.getStream(), objectTypeInfo (type)->maxId);
    return true;
}

std::vector<int> ObjectStore::reloadChangedBanks()
{
    std::vector<int> changed;
    for (const int type : loadedTypes)
        if (fileTroubles.count (type) == 0 && library::FileStamp::of (bankFile (type)) != stamps[type])
            changed.push_back (type);
    if (changed.empty())
        return {};
    // Briefly: a save in progress elsewhere finishes first, and the next look reads its result.
    const library::SaveLock lock (folder, 100);
    if (! lock.isHeld())
        return {};
    std::vector<int> reloaded;
    for (const int type : changed)
    {
        const auto stamp = library::FileStamp::of (bankFile (type));
        if (takeDiskBank (type))
            reloaded.push_back (type);
        else if (stamp.identity != 0)
            fileTroubles[type] = { "another program left it unreadable", false };   // set aside at the next save
        stamps[type] = stamp;
    }
    return reloaded;
}

std::array<int, 3> ObjectStore::loadChannelProgram (int channel, int program)
{
    auto& edit = *programEdits[(size_t) juce::jlimit (0, 15, channel)];
    edit.loadRecord (programs.bank.getRecord (program));
    loadControllerModel (edit);
    return edit.getFxChains();
}

void ObjectStore::setChannelFxChains (int channel, const std::array<int, 3>& chains)
{
    auto& edit = *programEdits[(size_t) juce::jlimit (0, 15, channel)];
    edit.setFxChains (chains);
    loadControllerModel (edit);   // the chains name some of the table's parameters
}

void ObjectStore::loadControllerModel (ProgramEditBuffer& edit)
{
    // Read from the bank alone: the chain the FX pages have decoded stays as it is.
    const auto chains = edit.getFxChains();
    const auto controlsOf = [this] (int chain) { return fxchain::controlList (fxChains.bank.getRecord (chain)); };
    edit.loadControllerModel ({ controlsOf (chains[0]), controlsOf (chains[1]), controlsOf (chains[2]) });
}

void ObjectStore::writeProgramFx (int channel)
{
    if (const auto* edit = programEdit (channel))
        send (editbuffer::programTailMessage (channel, edit->getTail()));
}

std::array<int, 16> ObjectStore::channelProgramsOfGlobalBlock() const
{
    std::array<int, 16> programsOfChannels {};
    for (int channel = 0; channel < 16; ++channel)
        programsOfChannels[(size_t) channel] = globals.getEntryValue (channel);
    return programsOfChannels;
}

std::string ObjectStore::objectName (int typeCode, int id) const
{
    const auto* bank = bankOf (typeCode);
    return bank != nullptr ? bank->getName (id) : std::string();
}

ProgramEditBuffer* ObjectStore::programEdit (int channel)
{
    return juce::isPositiveAndBelow (channel, 16) ? programEdits[(size_t) channel].get() : nullptr;
}

void ObjectStore::setSender (std::function<void (const protocol::Bytes&)> newSender)
{
    sender = std::move (newSender);
}

void ObjectStore::send (const protocol::Bytes& message) const
{
    if (sender)
        sender (message);
}

void ObjectStore::requestProgramBlock (int channel, int block)
{
    send (protocol::editBufferRequest (protocol::CMD_PROGRAM, channel, block, 0));
}
void ObjectStore::requestMultiBlock (int block, int zone)
{
    ++awaitedMulti[{ block, zone }].onTheWay;
    send (protocol::editBufferRequest (protocol::CMD_MULTI, 0, block, zone));
}

Bytes ObjectStore::editedMultiRecord (const Bytes& tailOf)
{
    auto parts = editbuffer::splitMulti (tailOf);
    parts.common = multiEdit.getCommon().block;
    parts.zones.clear();
    for (int zone = 0; zone < std::min (multiEdit.getEditedZoneCount(), multi::MAX_ZONES); ++zone)
        parts.zones.push_back (multiEdit.getZoneBlock (zone));
    return editbuffer::joinMulti (parts);
}

bool ObjectStore::editMulti (const protocol::ParamAddress& address, int value)
{
    const auto field = multi::param::fieldOf (address);
    if (! field || ! multiEdit.applyEdit (address, value))
        return false;
    // The instrument answers in order: every reply still on the way shows the block before this edit.
    const auto edited = [this] (int block, int zone)
    {
        auto& awaited = awaitedMulti[{ block, zone }];
        if (awaited.onTheWay == 0)
            return;
        awaited.predatingEdit = awaited.onTheWay;
        awaited.askAgain = true;
    };
    if (multi::isCommonElement (field->element))
    {
        edited (editbuffer::MULTI_NAME_BLOCK, 0);
        edited (editbuffer::MULTI_MAIN_BLOCK, 0);
    }
    else
        edited (editbuffer::MULTI_ZONE_BLOCK, address.unit);
    return true;
}

bool ObjectStore::takesMultiReply (int block, int zone)
{
    auto& awaited = awaitedMulti[{ block, zone }];
    if (awaited.onTheWay > 0)
        --awaited.onTheWay;
    if (awaited.predatingEdit == 0)
        return true;
    // Asked for once more after the last stale reply, so one request at most is on the way
    // however many edits a drag makes meanwhile.
    if (--awaited.predatingEdit == 0 && awaited.askAgain)
    {
        awaited.askAgain = false;
        requestMultiBlock (block, zone);
    }
    return false;
}
void ObjectStore::requestGlobalBlock (int block)
{
    send (protocol::editBufferRequest (protocol::CMD_GLOBAL, 0, block, 0));
}

void ObjectStore::sendZoneDump (int zone)
{
    send (editbuffer::zoneMessage (zone, multiEdit.getZoneBlock (zone)));
    multiEdit.setResendPending (zone, false);
}

void ObjectStore::receiveTransfer (const protocol::Bytes& message)
{
    transfer.handleInboxMessage (message);
}

//==============================================================================
void ObjectStore::receiveEditBuffer (const protocol::Bytes& m)
{
    if (protocol::isObjectMessage (m))
    {
        transfer.handleInboxMessage (m);   // object transfers always go to the engine, damaged ones too
        return;
    }
    // Requests, replies in the transfer's alternative form (A = 0x20) and data not from the
    // instrument's buffer are not ours.
    const auto block = protocol::parseEditBuffer (m);
    if (! block || block->d != protocol::D_DATA || block->data.empty() || block->a == 0x20)
        return;

    switch (block->command)
    {
        case protocol::CMD_PROGRAM:
            if (block->a < 16)
                decodeProgramBlock (*block);
            break;
        case protocol::CMD_GLOBAL:
            if (block->b <= 3)
                globals.setPart (block->b + 1, block->data);
            break;
        case protocol::CMD_MULTI: decodeMultiBlock (*block); break;
        default: break;
    }
}

void ObjectStore::decodeProgramBlock (const protocol::EditBufferMessage& m)
{
    auto& edit = *programEdits[(size_t) m.a];
    switch (m.b)
    {
        case editbuffer::PROGRAM_LAYER_BLOCK:
            if (m.c < program::MAX_LAYERS)
            {
                auto data = m.data;
                data.resize (program::LAYER_SIZE, 0);
                edit.setLayer (m.c, data);
            }
            break;
        case editbuffer::PROGRAM_COMMON_BLOCK: edit.setCommonPart (Bytes (m.name.begin(), m.name.end()), m.data); break;
        case editbuffer::PROGRAM_SETTINGS_BLOCK: edit.block2Received(); break;
        case editbuffer::PROGRAM_TAIL_BLOCK: edit.setTailPart (m.data); break;
        case 6: edit.setExtraBlock (m.data); break;
        default: break;
    }
}

void ObjectStore::decodeMultiBlock (const protocol::EditBufferMessage& m)
{
    if (! takesMultiReply (m.b, m.b == editbuffer::MULTI_ZONE_BLOCK ? m.c : 0))
        return;
    switch (m.b)
    {
        case editbuffer::MULTI_NAME_BLOCK: multiEdit.setNamePart (Bytes (m.name.begin(), m.name.end()), m.data); break;
        case editbuffer::MULTI_MAIN_BLOCK: multiEdit.setMainPart (m.data); break;
        case editbuffer::MULTI_ZONE_BLOCK: multiEdit.setZone (m.c, m.data); break;
        default: break;
    }
}

namespace
{
const BankIndex& emptyBank()
{
    static const BankIndex empty;
    return empty;
}
}

const BankIndex& ObjectStore::bankOrEmpty (int typeCode) const
{
    const auto* bank = bankOf (typeCode);
    return bank != nullptr ? *bank : emptyBank();
}
