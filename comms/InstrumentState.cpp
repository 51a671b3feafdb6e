/*
 * Keeps the editor's model of the instrument's performance state and acts as its MIDI endpoint.
 * setValue stores a change in the value slots, mirrors program fields into the object store's edit
 * copies, tracks unsaved edits and puts the value on the wire through sendParameter, while
 * postState and postParameter queue notifications and wake the listeners. Incoming MIDI arrives on
 * the input thread, which updates key state and controller slots directly but hands completed
 * SysEx and program changes through pendingInput to processPendingInput on the message thread.
 * There, replies go to device identification, the transfer engine or the edit-buffer decoder.
 * Construction loads settings, favourites and banks and restores the last session without sending;
 * destruction stops the timers, saves, and closes input before the ports go.
 */
#include "comms/InstrumentState.h"
#include "comms/EditBufferMessages.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"
#include "library/LibraryFiles.h"
#include "model/ValueFormat.h"


InstrumentState::InstrumentState (std::unique_ptr<MidiPortDriver> driver, std::unique_ptr<ObjectStore> store, juce::File folder)
    : portDriver (std::move (driver)),
      objectStore (std::move (store)),
      libraryFolder (std::move (folder))
{
    // Settings load first because restoreSession, at the end of the constructor, reads the
    // programs and the mode from them.
    loadSettings();
    loadFavourites();
    settings.validatedChannel();

    jassert (objectStore != nullptr);
    // The store's outgoing SysEx goes through sendSysEx, which drops it while no ports exist, as
    // before createPorts has run.
    objectStore->setSender ([this] (const protocol::Bytes& message) { sendSysEx (message); });
    // Banks are read before the watch starts, so the first lookForLibraryChanges compares against
    // what was read here.
    objectStore->loadBanks();
    // The watch starts its timer at once and calls lookForLibraryChanges every LIBRARY_LOOK_MS.
    libraryWatch = std::make_unique<LibraryWatch> (*this);

    // Runs after the banks are loaded, since choosing a channel's program asks the store for that
    // program's chains and edit copy.
    restoreSession();
}

InstrumentState::~InstrumentState()
{
    // Timers and any pending async update stop first, so no hold-off callback, library look or
    // processPendingInput runs during teardown.
    stopTimer();
    libraryWatch.reset();
    cancelPendingUpdate();
    // saveSettings calls rememberSession, so it must run while the slots still hold this session's
    // programs and mode.
    saveSettings();

    saveLibraryNow();

    if (ports != nullptr)
        ports->openInput (0);   // no more callbacks from here on
    // The ports are destroyed only after their input was closed above.
    ports.reset();
}

void InstrumentState::setCurrentChannel (int channel)
{
    // Out-of-range channels clamp: 20 becomes CHANNEL_COUNT - 1 and -3 becomes 0; listeners hear
    // only a real change.
    channel = juce::jlimit (0, slots::CHANNEL_COUNT - 1, channel);
    if (channel == currentChannel)
        return;
    currentChannel = channel;
    postState (state::word (state::CURRENT_CHANNEL, channel, 0, 0));
}

void InstrumentState::saveLibraryNow()
{
    // savesBanks is true unless setSavesBanksOnClose turned it off; it guards both this call and
    // the one in the destructor.
    if (savesBanks)
        objectStore->saveBanks();
}

void InstrumentState::lookForLibraryChanges()
{
    // However many banks reloaded, one LIBRARY_RELOADED word is posted; none when nothing changed.
    if (! objectStore->reloadChangedBanks().empty())
        postState (state::word (state::LIBRARY_RELOADED, 0, 0, 0));
}

//==============================================================================
void InstrumentState::loadSettings()
{
    settings.load (libraryFolder.getChildFile (library::SETTINGS_FILE));
}
void InstrumentState::saveSettings()
{
    // The channels' programs and the mode are copied into the settings first, so the file written
    // holds them for the next start.
    rememberSession();
    settings.save (libraryFolder.getChildFile (library::SETTINGS_FILE));
}

void InstrumentState::restoreSession()
{
    // Nothing is sent: the instrument still plays what it played when the editor closed.
    const auto& mode = valueSlots.info (slots::PLAYING_MODE);
    // The mode slot is set directly, not through setValue, so nothing is sent and no parameter is
    // posted for it.
    valueSlots.set (slots::PLAYING_MODE, settings.numberIn (SettingsFile::PLAYING_MODE, mode.minimum, mode.maximum, mode.defaultValue));
    for (int channel = 0; channel < slots::CHANNEL_COUNT; ++channel)
    {
        const auto& program = valueSlots.info (slots::programSlot (channel));
        // Goes through setValue with send false: the channel's chains and mixer slots are loaded
        // from the store and posted, but nothing reaches the instrument; 1 is the fallback
        // program.
        setChannelProgram (channel, settings.numberIn (SettingsFile::CHANNEL_PROGRAMS + channel, program.minimum, program.maximum, 1), false);
    }
}

void InstrumentState::rememberSession()
{
    for (int channel = 0; channel < slots::CHANNEL_COUNT; ++channel)
        settings.set (SettingsFile::CHANNEL_PROGRAMS + channel, juce::String (getChannelProgram (channel)));
    settings.set (SettingsFile::PLAYING_MODE, juce::String (getValue (slots::PLAYING_MODE)));
}

void InstrumentState::loadFavourites()
{
    // Reads at most FAVOURITES_CAP bytes of the file.
    const auto data = library::readWhole (libraryFolder.getChildFile (library::FAVORITES_FILE), library::FAVOURITES_CAP);
    // The block's raw bytes are copied into a Bytes vector for the favourites table to parse.
    favourites.load (Bytes (static_cast<const uint8_t*> (data.getData()), static_cast<const uint8_t*> (data.getData()) + data.getSize()));
}

void InstrumentState::assignFavourite (int index, int kind, int id)
{
    loadFavourites();   // another editor's assignments since we last looked stay
    favourites.assign (index, kind, id);
    // The whole table is written back after each assignment.
    saveFavourites();
}

void InstrumentState::saveFavourites()
{
    const auto& table = favourites.getTable();
    library::writeAtomically (libraryFolder.getChildFile (library::FAVORITES_FILE), table.data(), table.size());
}

void InstrumentState::recordPage (int pageCode)
{
    // Only one level of history is kept: the page before the current top.
    previousPage = activePage;
    activePage = pageCode;
}

//==============================================================================
int InstrumentState::getChannelProgram (int channel) const
{
    // Slot values below 1, such as 0 before any program is known, read as program 1.
    return juce::jmax (1, valueSlots.get (slots::programSlot (channel)));
}

int InstrumentState::getMulti() const
{
    // Like getChannelProgram: a multi slot below 1 reads as multi 1.
    return juce::jmax (1, valueSlots.get (slots::MULTI));
}

void InstrumentState::setValue (int slot, int value, bool send)
{
    // An unknown slot is ignored entirely: nothing is stored, sent or posted.
    if (! valueSlots.exists (slot))
        return;

    const auto& info = valueSlots.info (slot);

    // Program slots go through applyChannelProgram, which stores the value itself and reloads the
    // channel only when the program changes.
    if (info.sendMethod == slots::SEND_CHANNEL_VALUE)
    {
        applyChannelProgram (info.channel, value);
    }
    else if (slot == slots::MULTI && value != valueSlots.get (slot))
    {
        // A different multi clears the multi's unsaved-edit flag; the same multi again falls
        // through to the general branch below.
        setUnsavedEdits (MULTI_EDITS, false);
        valueSlots.set (slot, value);
    }
    else
    {
        // An FX chain slot hands the store all three chains of the channel, with the new value in
        // its own place.
        if (info.sendMethod >= slots::SEND_INSERT_CHAIN && info.sendMethod <= slots::SEND_AUX2_CHAIN)
        {
            std::array<int, 3> chains { valueSlots.get (slots::channelSlot (info.channel, slots::INSERT_FX_CHAIN)),
                                        valueSlots.get (slots::channelSlot (info.channel, slots::AUX1_FX_CHAIN)),
                                        valueSlots.get (slots::channelSlot (info.channel, slots::AUX2_FX_CHAIN)) };
            // Relies on the three chain send methods being consecutive, in insert, aux1, aux2
            // order: SEND_AUX1_CHAIN gives index 1 and replaces the aux1 chain.
            chains[(size_t) (info.sendMethod - slots::SEND_INSERT_CHAIN)] = value;
            objectStore->setChannelFxChains (info.channel, chains);
        }
        valueSlots.set (slot, value);
    }

    if (send)
    {
        // A value the player sets at an object's address is an edit of that object.
        const bool parameter = info.sendMethod == slots::SEND_PARAMETER
                               || (info.sendMethod >= slots::SEND_INSERT_CHAIN && info.sendMethod <= slots::SEND_AUX2_CHAIN);
        // Only a parameter with an address counts as an edit of the program or the multi, by its
        // address level.
        if (parameter && info.hasAddress)
            noteEdit (info.address, info.channel);
        // An organ program keeps its registration: a drawbar the player pulls edits the program.
        if (info.kind == slots::KIND_CONTROLLER && program::isDrawbarController (info.number) && playsOrganProgram (info.channel))
            setUnsavedEdits (info.channel, true);
        // For a channel slot that is a program field, sendParameter also writes the copy and may
        // send the whole packed byte.
        sendParameter (slot, value);
    }
    // Listeners are told in every case, sent or not, so pages follow changes that came from the
    // instrument or a restore.
    postParameter (slot, value);
}

void InstrumentState::applyChannelProgram (int channel, int program)
{
    // Program 0 or below is ignored: the slot keeps its value and nothing is loaded.
    if (program <= 0)
        return;

    // The slot is stored even when the program is unchanged.
    valueSlots.set (slots::programSlot (channel), program);

    // The same program as loaded keeps its copy and its edits; discardEdits sets programInUse to 0
    // so that the next choice reloads.
    if (program == programInUse[channel])
        return;

    programInUse[channel] = program;
    setUnsavedEdits (channel, false);   // another program: the edit buffer holds it as stored

    // The three chains come back in insert, aux1, aux2 order, matching chainSlots below.
    const auto chains = objectStore->loadChannelProgram (channel, program);
    const int chainSlots[3] = { slots::INSERT_FX_CHAIN, slots::AUX1_FX_CHAIN, slots::AUX2_FX_CHAIN };

    for (size_t i = 0; i < 3; ++i)
    {
        const int slot = slots::channelSlot (channel, chainSlots[i]);
        valueSlots.set (slot, chains[i]);
        postParameter (slot, chains[i]);
    }

    // The mixer slots that are program fields take their values from the freshly loaded copy, when
    // the channel has one.
    const auto* edit = objectStore->programEdit (channel);
    if (edit != nullptr)
        loadProgramSlots (channel, *edit);
    // A program chosen plays its own organ registration: the drawbar slots start from it (not sent).
    if (edit != nullptr && edit->isOrganProgram())
    {
        // One value per drawbar, in the order of DRAWBAR_CONTROLLERS, so d indexes both alike.
        const auto registration = program::drawbarRegistration (edit->getProgramBlock());
        for (size_t d = 0; d < registration.size(); ++d)
        {
            const int slot = slots::controllerSlot (channel, program::DRAWBAR_CONTROLLERS[d]);
            valueSlots.set (slot, registration[d]);
            postParameter (slot, registration[d]);
        }
    }
}

namespace
{
void addController (juce::MidiBuffer& buffer, int channel1, int number, int value)
{
    // channel1 is 1-based, and the value is clamped to the 7-bit range: 200 goes out as 127, -5 as
    // 0.
    buffer.addEvent (juce::MidiMessage::controllerEvent (channel1, number, juce::jlimit (0, 127, value)), 0);
}

void addParameterRun (juce::MidiBuffer& buffer, const protocol::ParamAddress& address, int channel, int value)
{
    // The MIDI channel comes from the address as well as the channel, so it may differ from
    // channel + 1.
    const int channel1 = protocol::parameterChannel (address, channel);
    // One parameter change becomes a run of controller messages, all at time 0 in the buffer.
    for (const auto& c : protocol::parameterChange (address, value))
        addController (buffer, channel1, c.controller, c.value);
}
}

bool InstrumentState::hasUnsavedEdits (int which) const
{
    // An index outside 0..MULTI_EDITS reads as false rather than outside the array.
    return juce::isPositiveAndBelow (which, (int) unsavedEdits.size()) && unsavedEdits[(size_t) which];
}

std::vector<int> InstrumentState::allUnsavedEdits() const
{
    std::vector<int> edited;
    // Channels 0..15 come first, then index 16 (MULTI_EDITS), since the array holds CHANNEL_COUNT
    // + 1 flags.
    for (int which = 0; which < (int) unsavedEdits.size(); ++which)
        if (unsavedEdits[(size_t) which])
            edited.push_back (which);
    return edited;
}

juce::String InstrumentState::unsavedEditsText (int which) const
{
    return unsavedEditsText (std::vector<int> { which });
}

juce::String InstrumentState::unsavedEditsText (const std::vector<int>& which) const
{
    const auto named = [this] (int w)
    {
        const bool isMulti = w == MULTI_EDITS;
        // The name is that of the object chosen now: the current multi, or the channel's current
        // program.
        const int id = isMulti ? getMulti() : getChannelProgram (w);
        const auto name = juce::String (objectStore->objectName (isMulti ? typeMulti : typeProgram, id)).trimEnd();
        // Channels show 1-based: w = 3 gives "Channel 4: " and the name.
        return (isMulti ? "Multi " + juce::String (id) : "Channel " + juce::String (w + 1)) + ": " + name;
    };
    // An empty list takes the list path and gives only the heading "Unsaved edits:".
    if (which.size() == 1)
        return named (which.front()) + " has unsaved edits";
    juce::StringArray lines { "Unsaved edits:" };
    for (const int w : which)
        lines.add (named (w));
    return lines.joinIntoString ("\n");
}

InstrumentState::Replayed InstrumentState::playLibraryVersion (int program)
{
    Replayed channels;
    const auto record = objectStore->programs.bank.getRecord (program);
    // An empty record skips the loop, so both lists come back empty.
    for (int channel = 0; channel < slots::CHANNEL_COUNT && ! record.empty(); ++channel)
    {
        if (getChannelProgram (channel) != program)
            continue;
        // A channel with its own edits keeps them and is reported in kept.
        if (hasUnsavedEdits (channel))
        {
            channels.kept.push_back (channel);
            continue;
        }
        putIntoEditBuffer (channel, record);
        // Loading into the edit buffer does not count as an edit, so the channel is marked here,
        // making WRITE store the library's version.
        markEdited (channel);
        channels.playing.push_back (channel);
    }
    return channels;
}

void InstrumentState::discardAllEdits()
{
    // allUnsavedEdits builds a copy of the indices first, so clearing flags does not disturb the
    // loop.
    for (const int which : allUnsavedEdits())
        discardEdits (which);
}

bool InstrumentState::playsOrganProgram (int channel) const
{
    const auto* edit = objectStore->programEdit (channel);
    return edit != nullptr && edit->isOrganProgram();
}

void InstrumentState::carryDrawbars (int channel)
{
    auto* edit = objectStore->programEdit (channel);
    // Only an organ program's copy has drawbars to carry; any other channel is left alone.
    if (edit == nullptr || ! edit->isOrganProgram())
        return;
    std::array<int, program::DRAWBAR_COUNT> registration {};
    for (size_t d = 0; d < registration.size(); ++d)
        registration[d] = getValue (slots::controllerSlot (channel, program::DRAWBAR_CONTROLLERS[d]));
    auto record = edit->getProgramBlock();
    // When the registration cannot be written into the record, neither the instrument nor the copy
    // changes.
    if (! program::setDrawbarRegistration (record, registration))
        return;
    // Block 4 carries the assignment list: the instrument's edit buffer and the copy here take it alike.
    const long tailStart = program::nameListOffset (record);
    // The tail runs from the name-list offset to the end of the record; only this part is sent and
    // stored.
    const auto tail = bytes::slice (record, tailStart, (long) record.size() - tailStart);
    sendSysEx (editbuffer::programTailMessage (channel, tail));
    // The copy takes the same tail the instrument was sent, so the two match.
    edit->setTailPart (tail);
}

void InstrumentState::putIntoEditBuffer (int channel, const Bytes& record)
{
    // Every block message goes out before the copy is updated; the copy is updated only when the
    // channel has one.
    for (const auto& message : editbuffer::programMessages (channel, record))
        sendSysEx (message);
    if (auto* edit = objectStore->programEdit (channel))
        edit->loadRecord (record);
}

void InstrumentState::putMultiIntoEditBuffer (const Bytes& record)
{
    for (const auto& message : editbuffer::multiMessages (record))
        sendSysEx (message);
    // The multi's copy always exists, unlike a channel's program copy.
    objectStore->multiEdit.loadRecord (record);
}

void InstrumentState::discardEdits (int which)
{
    // Only a channel resets programInUse; for MULTI_EDITS just the flag is cleared.
    if (juce::isPositiveAndBelow (which, slots::CHANNEL_COUNT))
        programInUse[which] = 0;   // its next choice loads the program from the bank again
    setUnsavedEdits (which, false);
}

void InstrumentState::setUnsavedEdits (int which, bool edited)
{
    // An out-of-range index or an unchanged flag posts nothing, so listeners hear only real
    // changes.
    if (! juce::isPositiveAndBelow (which, (int) unsavedEdits.size()) || unsavedEdits[(size_t) which] == edited)
        return;
    unsavedEdits[(size_t) which] = edited;
    postState (state::word (state::EDITS, which, 0, 0));
}

void InstrumentState::noteEdit (const protocol::ParamAddress& address, int channel)
{
    // Levels 1 and 2 are the channel's program and its layers; 5 and 6 the multi and its FX.
    if (address.level == 1 || address.level == 2)
        setUnsavedEdits (channel, true);
    else if (address.level == 5 || address.level == 6)
        setUnsavedEdits (MULTI_EDITS, true);
}

void InstrumentState::sendParameterChange (const protocol::ParamAddress& address, int channel, int value)
{
    // The edit is noted even when nothing is sent (another family member, or no ports), so the
    // flags follow the editor.
    noteEdit (address, channel);
    if (otherMember || ports == nullptr)
        return;
    juce::MidiBuffer buffer;
    addParameterRun (buffer, address, channel, value);
    ports->sendBuffer (buffer);
}

void InstrumentState::sendZoneCommand (int operation, int zone)
{
    // Any zone command marks the multi as edited, even when nothing is sent.
    setUnsavedEdits (MULTI_EDITS, true);
    if (otherMember || ports == nullptr)
        return;
    juce::MidiBuffer buffer;
    for (const auto& c : protocol::zoneCommand (operation, zone))
        addController (buffer, 1, c.controller, c.value);
    ports->sendBuffer (buffer);
}

void InstrumentState::sendParameterEdit (int bitRole, const protocol::ParamAddress& address, int channel, int value)
{
    // A NEGATED role flips the sign before the copy and the send: 5 goes out as -5.
    if (bitRole == program::param::NEGATED)
        value = -value;
    // editMirror returns what to send: the value itself, or the whole byte for a packed field.
    sendParameterChange (address, channel, editMirror (bitRole, address, channel, value));
}

int InstrumentState::editMirror (int bitRole, const protocol::ParamAddress& address, int channel, int value)
{
    namespace param = program::param;
    // A multi address updates the store's multi copy, and the value goes out unchanged.
    if (objectStore->editMulti (address, value))
        return value;
    auto* mirror = objectStore->programEdit (channel);
    if (const auto place = param::placeOf (address); place && mirror != nullptr)
    {
        // A packed field is merged with the other fields of its byte as held in the copy, so the
        // whole byte is written and sent.
        if (place->packed)
            value = param::packedByte (mirror->readPlace (*place), address, bitRole, value);
        mirror->writePlace (*place, value);
    }
    else if (mirror != nullptr)
        mirror->writeAssignment (address, value);
    // With no program copy for the channel, the value is returned as given.
    return value;
}

namespace
{
/** The bit role of a channel slot's value at its program address: the aux send levels are the low
    seven bits of their byte (pre/post above them); the others are whole values or bit 0. */
int programRoleOf (int index)
{
    // The aux send levels use role 1 and every other slot role 0.
    return index == slots::AUX1_LEVEL || index == slots::AUX2_LEVEL ? 1 : 0;
}
}

void InstrumentState::loadProgramSlots (int channel, const ProgramEditBuffer& edit)
{
    // The mixer's program values (pan, level, aux sends, insert output) are the program's own.
    namespace param = program::param;
    for (int index = 0; index < slots::CHANNEL_BLOCK_SIZE; ++index)
    {
        const int slot = slots::channelSlot (channel, index);
        const auto& info = valueSlots.info (slot);
        // Only slots sent as parameters whose address maps to a place in the program record are
        // read; the rest keep their values.
        const auto place = info.hasAddress && info.sendMethod == slots::SEND_PARAMETER ? param::placeOf (info.address) : std::nullopt;
        if (! place)
            continue;
        const int stored = edit.readPlace (*place);
        // A packed byte is reduced to this slot's field before it is stored.
        const int value = place->packed ? param::unpackedValue (stored, info.address, programRoleOf (index)) : stored;
        // Set without sending: the values came from the copy, which already matches what the
        // instrument's edit buffer was given.
        valueSlots.set (slot, value);
        postParameter (slot, value);
    }
}

juce::String InstrumentState::formatValue (int value, int displayCode) const
{
    // The lambda lets the formatter look up object names for display codes that show an object.
    const auto names = [this] (int type, int id) { return objectStore->objectName (type, id); };
    return juce::String (valueformat::formatValue (value, displayCode, names));
}

void InstrumentState::sendParameter (int slot, int value)
{
    // Nothing is sent to another family member or without ports; unknown slots are ignored.
    if (otherMember || ports == nullptr || ! valueSlots.exists (slot))
        return;

    const auto& info = valueSlots.info (slot);
    juce::MidiBuffer buffer;

    if (info.kind == slots::KIND_CHANNEL_BLOCK)
    {
        if (info.index == slots::PAN)
            addController (buffer, info.channel + 1, 10, juce::jmax (0, value + 63));

        // These three send nothing at all, after the pan check.
        if (info.index == slots::FX_ALLOC || info.index == slots::AUX1_OUT || info.index == slots::AUX2_OUT)
            return;
    }

    // A channel value that is a field of the channel's program goes through the program's copy, as an
    // edit on the program editor does: one source for both pages, and a packed byte sent whole.
    if (info.kind == slots::KIND_CHANNEL_BLOCK && info.sendMethod == slots::SEND_PARAMETER && info.hasAddress && program::param::placeOf (info.address))
        value = editMirror (programRoleOf (info.index), info.address, info.channel, value);

    switch (info.sendMethod)
    {
        case slots::SEND_PARAMETER:
        case slots::SEND_INSERT_CHAIN:
        case slots::SEND_AUX1_CHAIN:
        case slots::SEND_AUX2_CHAIN:
            if (info.hasAddress)
                addParameterRun (buffer, info.address, info.channel, value);
            break;

        case slots::SEND_CHANNEL_VALUE: sendSysEx (protocol::channelValue (info.channel, value)); break;

        case slots::SEND_GLOBAL_VALUE: sendSysEx (protocol::globalValue (value)); break;

        case slots::SEND_MODE:
            // Only mode values 1 and 2 are sent, as a parameter run at the fixed address; any
            // other value sends nothing.
            if (value == 1 || value == 2)
                addParameterRun (buffer, { 12, 0, 0, 0, 11 }, 0, value);
            break;

        case slots::SEND_CONTROLLER:
        // info.channel is 0-based and MIDI channels are 1-based, hence the + 1.
        case slots::SEND_CHANNEL_CONTROLLER: addController (buffer, info.channel + 1, info.number, value); break;

        default: break;
    }

    // The SysEx cases send directly and leave the buffer empty, so nothing more goes out for them.
    if (! buffer.isEmpty())
        ports->sendBuffer (buffer);
}

//==============================================================================
void InstrumentState::addStateListener (InstrumentStateListener* listener)
{
    // The same lock guards the notification loops, which may run on the MIDI input thread.
    const juce::ScopedLock guard (lock);
    listeners.addIfNotAlreadyThere (listener);
}

void InstrumentState::removeStateListener (InstrumentStateListener* listener)
{
    const juce::ScopedLock guard (lock);
    listeners.removeFirstMatchingValue (listener);
}

void InstrumentState::notifyListeners()
{
    const juce::ScopedLock guard (lock);
    // Walks backwards, so removing the current last listener during its own callback does not skip
    // another one.
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->stateQueued();
}

void InstrumentState::postState (int word)
{
    // The word is queued before listeners are woken, so a drain they arrange finds it.
    pendingStates.push (word);
    notifyListeners();
}

void InstrumentState::postParameter (int slot, int value)
{
    // Only the low 16 bits of the value are kept, so -1 is queued as 0xFFFF; slot 250 gives
    // address 1 << 16 | 250 = 0x100FA.
    pendingParameters.push ({ value & 0xFFFF, state::PARAMETER_KIND << 16 | slot });
    notifyListeners();
}

//==============================================================================
void InstrumentState::createPorts()
{
    // Without a driver no ports are created, and every send below is skipped.
    if (portDriver == nullptr)
        return;

    ports = std::make_unique<MidiPorts> (*portDriver, settings, *this);
    ports->setTraffic (&traffic);
    // Input and output reopen by the port names held in the settings.
    ports->openInput (ports->findInputIndex (settings[SettingsFile::INPUT_PORT]));
    ports->openOutput (ports->findOutputIndex (settings[SettingsFile::OUTPUT_PORT]));
}

void InstrumentState::sendSysEx (const protocol::Bytes& message)
{
    if (ports != nullptr)
        ports->sendSysEx (message);
}

void InstrumentState::sendNoteOn (int channel, int note, int velocity)
{
    if (ports != nullptr)
        ports->sendNoteOn (channel, note, velocity);
    // The channel is clamped to 1..16 and told 0-based; listeners hear of the note even without
    // ports.
    tellNotePlayed (juce::jlimit (1, 16, channel) - 1, note, velocity);
}

void InstrumentState::sendNoteOff (int channel, int note)
{
    if (ports != nullptr)
        ports->sendNoteOff (channel, note);
    tellNotePlayed (juce::jlimit (1, 16, channel) - 1, note, 0);
}

void InstrumentState::tellNotePlayed (int channel, int note, int velocity)
{
    const juce::ScopedLock guard (lock);
    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->notePlayed (channel, note, velocity);
}

void InstrumentState::sendController (int channel, int number, int value)
{
    if (ports != nullptr)
        ports->sendController (channel, number, value);
}

void InstrumentState::sendPitchWheel (int channel, int position)
{
    if (ports != nullptr)
        ports->sendPitchWheel (channel, position);
}

void InstrumentState::sendIdentityRequest()
{
    // Off-line is posted and support forgotten until a reply arrives.
    postState (state::word (state::OFF_LINE, 0, 0, 0));
    supportedDevice = false;
    sendSysEx (protocol::identityRequest());
}

void InstrumentState::identifyDevice (const protocol::Identity& reply)
{
    const int family = reply.family, familyHigh = reply.familyHigh;
    const int member = reply.member, memberHigh = reply.memberHigh;
    const juce::String unknown ("Connected - Device Unknown");

    // Start from "unknown" so that a foreign device never shows the previous device's name.
    deviceName = unknown;

    // Whatever this switch chooses, the family check below, run on every reply, overrides the name
    // when it matches one of its families.
    if (familyHigh == 0x40)
    {
        switch (memberHigh)
        {
            case 0x0A: deviceName = "VELMORAN ZK5L"; break;
            case 0x0B: deviceName = "VELMORAN HT1"; break;
            case 0x0F: deviceName = "VELMORAN ZK5X"; break;
            case 0x10: deviceName = "VELMORAN HT2"; break;
            case 0x13: deviceName = "VELMORAN LUMEN"; break;
            case 0x40: deviceName = "VELMORAN ZK5"; break;
            default: break;
        }
    }

    if (family == 0x41)
        deviceName = member == 1 ? "VELMORAN BRAVA" : unknown;
    else if (family == 0x42)
        deviceName = member == 1 ? "VELMORAN BRAVA LX" : unknown;
    else if (family == 0x44)
        deviceName = member == 3 ? "VELMORAN HT3" : unknown;
    else if (family == 0x46)
    {
        deviceName = member == 1 ? "VELMORAN ZK7" : unknown;
        // Only this family and member counts as supported; every other reply leaves
        // supportedDevice unchanged.
        supportedDevice = member == 1;
    }

    // Decided afresh by every reply, so that choosing the right port after a
    // wrong one makes the program send again.
    otherMember = member != 1;

    // Runs after otherMember is set, so the guard in sendParameter sees this reply's verdict.
    sendParameter (IDENTITY_PARAMETER_SLOT, -1);
    postState (state::word (state::ON_LINE, 0, 0, 0));
}

//==============================================================================
void InstrumentState::handleIncomingMidiMessage (juce::MidiInput*, const juce::MidiMessage& message)
{
    // Non-SysEx messages are logged here; SysEx is logged in queueSysEx once assembled.
    if (! message.isSysEx())
        traffic.record (MidiTraffic::IN, message.getRawData(), (size_t) message.getRawDataSize());   // SysEx once complete

    // The hold-off keeps the instrument's echo of a mode switch out; an answer
    // to our own identity request is no echo and must not be lost.
    const bool identityReply = message.isSysEx() && protocol::isIdentityReply (message.getRawData(), (size_t) message.getRawDataSize());
    // During the hold-off everything else is dropped, including notes and controllers.
    if (holdOff.load() && ! identityReply)
        return;

    // The channel is clamped to 1..16 and kept 0-based from here on.
    const int channel = juce::jlimit (1, 16, message.getChannel()) - 1;
    const auto* raw = message.getRawData();
    // Data bytes are 7-bit; a malformed message must not index outside the tables.
    const int data1 = message.getRawDataSize() > 1 ? raw[1] & 0x7F : 0;
    const int data2 = message.getRawDataSize() > 2 ? raw[2] & 0x7F : 0;

    if (message.isSysEx())
        collectSysEx (raw, message.getRawDataSize());
    else if (message.isNoteOn())
    {
        // The 7-bit mask keeps data1 within 0..127, the size of keyState; JUCE's isNoteOn treats
        // velocity 0 as note off, so such messages reach the next branch.
        keyState[data1] = 1;
        postState (state::word (state::NOTE_ON, channel, data1, data2));
    }
    else if (message.isNoteOff())
    {
        keyState[data1] = 0;
        postState (state::word (state::NOTE_OFF, channel, data1, 0));
    }
    else if (message.isAllNotesOff())
    {
        for (auto& key : keyState)
            key = 0;
    }
    else if (message.isController())
        handleController (channel, data1, data2);
    else if (message.isProgramChange())
        handleProgramChange (channel, data1);
    else if (message.isPitchWheel())
        postState (state::word (state::PITCH_BEND, channel, 0, 0) | (data2 << 7 | data1));
    else if (message.getRawDataSize() > 0 && raw[0] < 0xF8)
        collectSysEx (raw, message.getRawDataSize());   // a SysEx continuation
}

void InstrumentState::handlePartialSysexMessage (juce::MidiInput*, const juce::uint8*, int, double)
{
    protocol::Bytes collected;
    {
        const juce::ScopedLock guard (lock);
        // The lock keeps clearKeyState from resetting the assembler during the take.
        collected = sysEx.takePartial();
    }
    // Whatever the assembler hands over is queued like a complete message.
    if (! collected.empty())
        queueSysEx (std::move (collected));
}

void InstrumentState::handleController (int channel, int controller, int value)
{
    // Controller 32 is the bank LSB: it is stored per channel for the next program change and not
    // posted; controller 0 is ignored.
    if (controller == 32)
    {
        channelBank[channel] = value;
        return;
    }
    if (controller == 0)
        return;

    const int slot = slots::controllerSlot (channel, controller);
    // An unchanged value is neither stored again nor posted.
    if (value == valueSlots.get (slot))
        return;

    valueSlots.set (slot, value);
    postParameter (slot, value);
    // The mod wheel is also posted as a state word.
    if (controller == 1)
        postState (state::word (state::CONTROLLER, channel, 1, value));
}

void InstrumentState::handleProgramChange (int channel, int program)
{
    channelProgramChange[channel] = program;
    // Bank and program combine as bank * 128 + program: bank 2, program 5 gives 261; a repeat of
    // the same combination is ignored.
    const int combined = channelBank[channel] * 128 + program;
    if (combined == channelCombinedProgram[channel])
        return;

    channelCombinedProgram[channel] = combined;
    pendingInput.push ({ InputEvent::PROGRAM_CHANGE, channel, combined, {} });
    // The program change is handled on the message thread, since it touches the store and the
    // ports.
    triggerAsyncUpdate();
}

void InstrumentState::collectSysEx (const juce::uint8* data, int size)
{
    std::optional<protocol::Bytes> complete;
    {
        const juce::ScopedLock guard (lock);
        // The lock guards the assembler against clearKeyState on another thread.
        complete = sysEx.add (data, (size_t) size);
    }
    if (complete)
        queueSysEx (std::move (*complete));
}

void InstrumentState::queueSysEx (protocol::Bytes message)
{
    traffic.record (MidiTraffic::IN, message.data(), message.size());
    pendingInput.push ({ InputEvent::SYSEX, 0, 0, std::move (message) });
    triggerAsyncUpdate();
}

void InstrumentState::clearKeyState()
{
    const juce::ScopedLock guard (lock);
    for (auto& key : keyState)
        key = 0;
    sysEx.clear();
}

//==============================================================================
void InstrumentState::processPendingInput()
{
    // Program changes go through setChannelProgram with send false, so the instrument is not told
    // what it just reported.
    for (auto& event : pendingInput.takeAll())
    {
        if (event.type == InputEvent::PROGRAM_CHANGE)
            setChannelProgram (event.channel, event.program, false);
        else
            routeSysEx (event.bytes);
    }
}

void InstrumentState::routeSysEx (const protocol::Bytes& message)
{
    if (const auto identity = protocol::parseIdentityReply (message))
    {
        identifyDevice (*identity);
        // After identifying the device, global block 3 is requested, whose reply sets each
        // channel's program in routeInstrumentMessage.
        sendSysEx (protocol::editBufferRequest (protocol::CMD_GLOBAL, 0, 3, 0));
    }
    else if (protocol::isInstrumentMessage (message))
    {
        routeInstrumentMessage (message);
    }
}

void InstrumentState::routeInstrumentMessage (const protocol::Bytes& message)
{
    // While a transfer runs, every instrument message goes to it and nothing is decoded as
    // edit-buffer state.
    if (transferRouting)
    {
        objectStore->receiveTransfer (message);
        return;
    }

    objectStore->receiveEditBuffer (message);

    // Global block 3 tells which program each channel plays on the instrument.
    const auto block = protocol::parseEditBuffer (message);
    // Only a non-empty global block 3 updates the programs.
    if (block && block->command == protocol::CMD_GLOBAL && block->b == 3 && ! block->data.empty())
    {
        const auto programs = objectStore->channelProgramsOfGlobalBlock();
        // Only channels whose program differs are set, through setValue with send false, which
        // loads each from the store.
        for (int channel = 0; channel < slots::CHANNEL_COUNT; ++channel)
            if (programs[(size_t) channel] != valueSlots.get (slots::programSlot (channel)))
                setValue (slots::programSlot (channel), programs[(size_t) channel], false);
    }
}

//==============================================================================
void InstrumentState::startHoldOff()
{
    holdOff = true;
    // A second call during a hold-off restarts the timer, so the hold-off lasts HOLD_OFF_MS from
    // the latest call.
    startTimer (HOLD_OFF_MS);
}

void InstrumentState::timerCallback()
{
    // The hold-off ends on the first tick, and the timer is stopped so that it does not fire
    // again.
    holdOff = false;
    stopTimer();
}
