#pragma once

#include "model/BankIndex.h"
#include "model/MultiParams.h"
#include "model/MultiRecord.h"

#include <juce_events/juce_events.h>

#include <array>
#include <memory>

/** The common part of the multi being edited (record bytes 0..461). The
    layout flag tells whether it has the full form of a record and of the
    instrument's 394-byte main part, or that of the shorter 319-byte main part
    some instruments send; the size of the main part received decides it. */
class MultiCommonPart
{
public:
    MultiCommonPart()
        : block ((size_t) multi::COMMON_SIZE, 0)
    {}

    bool fullLayout = true;
    Bytes block;

    int getZoneCount() const;
    void setZoneCount (int count);
};

/** One zone of the multi being edited, with the positions its walk found. */
class MultiZone
{
public:
    void setBlock (const Bytes& zoneBlock, bool full);
    const Bytes& getBlock() const { return block; }
    const multi::ZoneLayout& getLayout() const { return layout; }

    bool fullLayout = true;
    Bytes block;

private:
    multi::ZoneLayout layout;
};

/** The multi being played or edited: a common part and up to sixteen zones.
    Values are addressed by (element code, parameter number, zone). */
class MultiEditBuffer : public juce::ChangeBroadcaster
{
public:
    enum Status
    {
        NAME_PART_RECEIVED = 16,
        MAIN_PART_RECEIVED = 17
    };

    MultiEditBuffer();

    void loadRecord (const Bytes& record);
    const Bytes& getMultiBlock() const { return multiBlock; }
    int getZoneCount() const { return bytes::u8 (multiBlock, multi::ZONE_COUNT); }
    int getZoneOffset (int zone) const { return zoneOffsets[(size_t) juce::jlimit (0, 15, zone)]; }
    int getZoneSize (int zone) const { return zoneSizes[(size_t) juce::jlimit (0, 15, zone)]; }
    /** Bytes of the record after the last zone. */
    int getTailSize() const;

    MultiCommonPart& getCommon() { return common; }
    std::string getName() const { return bytes::printable (common.block, 0, 20); }

    void setNamePart (const Bytes& nameBytes, const Bytes& partBytes);
    void setMainPart (const Bytes& part);
    void setZone (int zone, const Bytes& block);
    Bytes getZoneBlock (int zone) const;
    /** The zone's arpeggiator settings: its text block, read as the arpeggiator editor reads a program's;
        only the fixed fields when texts follow them (the zone keeps no steps then). */
    Bytes getZoneArpData (int zone) const;

    int getValue (int element, int number, int zone) const;
    void setValue (int element, int number, int zone, int value);
    /** A parameter change sent to the instrument, kept here as the instrument keeps it: the
        field of its address, in the zone it names. False when no page field answers the address. */
    bool applyEdit (const protocol::ParamAddress& address, int value);
    /** Whether the zone has a place for a field: a controller's fields only where the zone's
        controller list has an entry for it. What it has no place for reads 0 and is not written. */
    bool holdsField (int element, int number, int zone) const;
    /** Whether a zone field lies past the end of the zone's block (its last entry list is short):
        the instrument has no byte for it there. */
    bool isPastZoneEnd (int element, int number, int zone) const;

    /** The zone count the common part says (the one the editor follows). */
    int getEditedZoneCount() const { return common.getZoneCount(); }
    /** Mirrors what the instrument does on its zone commands: a copy of the zone goes in
        after it (up to sixteen zones), or the zone goes and the later ones move down. */
    void duplicateZone (int zone);
    void deleteZone (int zone);

    /** A zone changed here that the instrument must be sent again (its zone dump). */
    void setResendPending (int zone, bool pending);
    bool isResendPending (int zone) const;

    int changeStatus = 0;

private:
    void walkZones();
    void announce (int status);
    int readZoneValue (const MultiZone& zone, int element, int number) const;
    /** A zone field's place in its zone's block; nothing for a field no zone has or a zone past the sixteen. */
    std::optional<multi::FieldPlace> zoneFieldPlace (int element, int number, int zone) const;

    MultiCommonPart common;
    std::array<std::unique_ptr<MultiZone>, multi::MAX_ZONES> zones;
    std::array<bool, multi::MAX_ZONES> resendPending {};
    Bytes multiBlock;
    std::array<int, multi::MAX_ZONES> zoneOffsets {};
    std::array<int, multi::MAX_ZONES> zoneSizes {};
};

/** The multi bank. */
class MultiBank : public juce::ChangeBroadcaster
{
public:
    BankIndex bank;

    void loadMulti (int id, MultiEditBuffer& multiObject) const { multiObject.loadRecord (bank.getRecord (id)); }
    std::string getName (int id) const { return bank.getName (id); }
};
