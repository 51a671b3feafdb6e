/*
 * Holds the multi being edited as a common part plus sixteen zone objects. These are filled from a
 * stored record or piece by piece from the parts the instrument sends. loadRecord walks a record's
 * back-to-back zones and gives each zone object its slice. The setters replace pieces and report
 * which one changed through changeStatus. Values are read and written at field places that multi::
 * computes from a block, its walk and its layout flag. Two zone counts exist: the loaded record's,
 * and the common part's, which the zone commands edit.
 */
#include "model/MultiObjects.h"
#include "model/AnnounceNow.h"
#include "model/ArpData.h"

int MultiCommonPart::getZoneCount() const
{
    // The zone count sits at a different byte in each layout; a block too short to reach it reads
    // 0.
    const int position = fullLayout ? multi::ZONE_COUNT : multi::SHORT_ZONE_COUNT;
    return (int) block.size() > position ? block[(size_t) position] : 0;
}

void MultiCommonPart::setZoneCount (int count)
{
    bytes::put8 (block, fullLayout ? multi::ZONE_COUNT : multi::SHORT_ZONE_COUNT, count);
}

void MultiZone::setBlock (const Bytes& zoneBlock, bool full)
{
    block = zoneBlock;
    fullLayout = full;
    // The walk starts at 0 because the block holds only this zone.
    layout = multi::walkZone (block, 0);
}

//==============================================================================
MultiEditBuffer::MultiEditBuffer()
{
    for (auto& zone : zones)
        zone = std::make_unique<MultiZone>();
}

void MultiEditBuffer::loadRecord (const Bytes& record)
{
    multiBlock = record;
    common.block = bytes::slice (record, 0, multi::COMMON_SIZE);
    // Padded with zeros so the fixed-offset copies of setNamePart and setMainPart find COMMON_SIZE
    // bytes even when the record is shorter.
    common.block.resize ((size_t) multi::COMMON_SIZE, 0);
    common.fullLayout = true;
    resendPending.fill (false);
    walkZones();

    // Zones past this multi's count hold nothing, not the blocks of the multi loaded before.
    for (int k = 0; k < multi::MAX_ZONES; ++k)
        zones[(size_t) k]->setBlock (k < getZoneCount() ? bytes::slice (multiBlock, zoneOffsets[(size_t) k], zoneSizes[(size_t) k]) : Bytes(), true);
}

void MultiEditBuffer::walkZones()
{
    // Cleared first so zones the walk does not reach report offset and size 0, and loadRecord then
    // gives them empty blocks.
    zoneOffsets.fill (0);
    zoneSizes.fill (0);
    if ((int) multiBlock.size() < multi::MIN_WALK_SIZE)
        return;

    // Zones follow the common part back to back; each walk starts where the previous zone ended.
    long s = multi::COMMON_SIZE;
    for (int k = 0; k < std::min (getZoneCount(), multi::MAX_ZONES) && s < (long) multiBlock.size(); ++k)
    {
        const auto layout = multi::walkZone (multiBlock, s);
        // A zone whose counts run past the record ends with the record.
        const long end = std::min<long> (layout.end, (long) multiBlock.size());
        zoneOffsets[(size_t) k] = (int) s;
        zoneSizes[(size_t) k] = (int) (end - s);
        s = end;
    }
}

int MultiEditBuffer::getTailSize() const
{
    const int zoneCount = std::min (getZoneCount(), multi::MAX_ZONES);
    if (zoneCount == 0 || (int) multiBlock.size() < multi::MIN_WALK_SIZE)
        return 0;
    // Record size minus where the last zone ends. A 2000-byte record whose last zone starts at
    // 1500 and holds 400 bytes leaves 100.
    return (int) multiBlock.size() - zoneOffsets[(size_t) zoneCount - 1] - zoneSizes[(size_t) zoneCount - 1];
}

void MultiEditBuffer::announce (int status)
{
    // changeStatus holds a zone index 0..15 from setZone, or 16 or 17 for the name and main parts.
    changeStatus = status;
    announceNow (*this);
}

void MultiEditBuffer::setNamePart (const Bytes& nameBytes, const Bytes& partBytes)
{
    // u8 reads 0 past the given bytes, so a shorter name is padded with zero bytes up to 20.
    for (int i = 0; i < 20; ++i)
        common.block[(size_t) i] = (uint8_t) bytes::u8 (nameBytes, i);
    std::copy (std::begin (multi::MARK), std::end (multi::MARK), common.block.begin() + 20);
    // A part of any other size is ignored, but the change is still announced.
    if ((int) partBytes.size() == multi::NAME_PART_SIZE)
        std::copy (partBytes.begin(), partBytes.end(), common.block.begin() + multi::NAME_PART_START);
    announce (NAME_PART_RECEIVED);
}

void MultiEditBuffer::setMainPart (const Bytes& part)
{
    // The part's size tells its layout; the zone count and every common field are read by it.
    if ((int) part.size() == multi::MAIN_PART_SIZE)
    {
        common.fullLayout = true;
        std::copy (part.begin(), part.end(), common.block.begin() + multi::MAIN_PART_START);
    }
    else if ((int) part.size() == multi::SHORT_MAIN_PART_SIZE)
    {
        common.fullLayout = false;
        std::copy (part.begin(), part.end(), common.block.begin() + multi::SHORT_MAIN_PART_START);
    }
    // Any other size leaves the layout flag and bytes as they were, and the change is still
    // announced.
    announce (MAIN_PART_RECEIVED);
}

void MultiEditBuffer::setZone (int zone, const Bytes& block)
{
    // zone may equal the edited count, so the slot just after the last zone can be filled. The
    // block takes the common part's layout flag.
    if (zone < 0 || zone > common.getZoneCount() || zone >= multi::MAX_ZONES)
        return;
    zones[(size_t) zone]->setBlock (block, common.fullLayout);
    announce (zone);
}

Bytes MultiEditBuffer::getZoneBlock (int zone) const
{
    return juce::isPositiveAndBelow (zone, multi::MAX_ZONES) ? zones[(size_t) zone]->block : Bytes();
}

Bytes MultiEditBuffer::getZoneArpData (int zone) const
{
    if (! juce::isPositiveAndBelow (zone, multi::MAX_ZONES))
        return {};
    const auto& z = *zones[(size_t) zone];
    const auto& layout = z.getLayout();
    const auto text = bytes::slice (z.getBlock(), layout.text, layout.block44 - layout.text);
    // Texts follow the fixed fields of some zones: those zones keep no steps to show or edit.
    return multi::textHoldsSteps (text) ? text : bytes::slice (text, 0, arp::FIXED_SIZE);
}

void MultiEditBuffer::duplicateZone (int zone)
{
    const int count = common.getZoneCount();
    if (! juce::isPositiveAndBelow (zone, count) || count >= multi::MAX_ZONES)
        return;
    // Rotates the spare object at index count down to zone + 1, moving later zones up by one. With
    // count 3 and zone 0, this swaps 3 with 2, then 2 with 1.
    for (int k = count; k > zone + 1; --k)
        std::swap (zones[(size_t) k], zones[(size_t) k - 1]);
    // The freed slot then receives a copy of the zone's block and layout flag.
    zones[(size_t) zone + 1]->setBlock (zones[(size_t) zone]->block, zones[(size_t) zone]->fullLayout);
    common.setZoneCount (count + 1);
}

void MultiEditBuffer::deleteZone (int zone)
{
    const int count = common.getZoneCount();
    // At least one zone always remains.
    if (! juce::isPositiveAndBelow (zone, count) || count <= 1)
        return;
    // Rotating the deleted zone's object to the last slot moves the later zones down by one; that
    // object is then emptied.
    for (int k = zone; k < multi::MAX_ZONES - 1; ++k)
        std::swap (zones[(size_t) k], zones[(size_t) k + 1]);
    zones[(size_t) multi::MAX_ZONES - 1]->setBlock ({}, true);
    common.setZoneCount (count - 1);
}

void MultiEditBuffer::setResendPending (int zone, bool pending)
{
    if (juce::isPositiveAndBelow (zone, multi::MAX_ZONES))
        resendPending[(size_t) zone] = pending;
}

bool MultiEditBuffer::isResendPending (int zone) const
{
    return juce::isPositiveAndBelow (zone, multi::MAX_ZONES) && resendPending[(size_t) zone];
}

//==============================================================================
int MultiEditBuffer::getValue (int element, int number, int zone) const
{
    if (multi::isCommonElement (element))
        return multi::readCommon (common.block, common.fullLayout, element, number);

    // Derived from the 16-bit value at offset 16 of the first zone's text. For 12345, number 100
    // gives 123, 101 gives 0, and 102 gives 45. For 1500, 100 gives 19 and 101 gives 1.
    if (element == 4)
    {
        const auto& first = *zones[0];
        const int v = bytes::u16 (first.block, first.getLayout().text + 16);
        switch (number)
        {
            case 100: return v / 100 < 20 ? 19 : v / 100;
            case 101: return v / 100 < 20 ? 1 : 0;
            case 102: return v % 100;
            default: return 0;
        }
    }

    if (! multi::isZoneElement (element) || ! juce::isPositiveAndBelow (zone, multi::MAX_ZONES))
        return 0;
    return readZoneValue (*zones[(size_t) zone], element, number);
}

std::optional<multi::FieldPlace> MultiEditBuffer::zoneFieldPlace (int element, int number, int zone) const
{
    if (! multi::isZoneElement (element) || ! juce::isPositiveAndBelow (zone, multi::MAX_ZONES))
        return std::nullopt;
    const auto& z = *zones[(size_t) zone];
    return multi::zonePlace (z.block, z.getLayout(), z.fullLayout, element, number);
}

bool MultiEditBuffer::isPastZoneEnd (int element, int number, int zone) const
{
    const auto place = zoneFieldPlace (element, number, zone);
    // A place with a negative position never counts as past the end.
    return place && place->position >= 0 && ! multi::holdsPlace (zones[(size_t) zone]->block, *place);
}

bool MultiEditBuffer::applyEdit (const protocol::ParamAddress& address, int value)
{
    const auto field = multi::param::fieldOf (address);
    if (! field)
        return false;
    // Returns true whenever the address names a field, even when its unit lies outside 0..15 and
    // nothing is written.
    if (multi::isCommonElement (field->element))
        multi::param::writeCommonField (common.block, common.fullLayout, *field, value);
    else if (juce::isPositiveAndBelow (address.unit, multi::MAX_ZONES))
    {
        auto& zone = *zones[(size_t) address.unit];
        // A controller switched on or off changes the zone's structure: the instrument's zone block brings it.
        if (! multi::switchesEntry (zone.block, zone.fullLayout, field->element, field->number, value))
            multi::param::writeZoneField (zone.block, zone.fullLayout, *field, value);
    }
    return true;
}

bool MultiEditBuffer::holdsField (int element, int number, int zone) const
{
    const auto place = zoneFieldPlace (element, number, zone);
    return place && multi::holdsPlace (zones[(size_t) zone]->block, *place);
}

int MultiEditBuffer::readZoneValue (const MultiZone& zone, int element, int number) const
{
    const auto& layout = zone.getLayout();
    // Derived from parameter 276 divided by 100. 9000 gives 90, but 1500 gives 15, which is 19 or
    // less, so 120 is read.
    if (element == 35 && number == 292)
    {
        const int tempo = readZoneValue (zone, 35, 276) / 100;
        return tempo > 19 ? tempo : 120;
    }
    if (element == 470 && number == 18)
    {
        // The text offset is made relative to the zone's start. The two bytes are read signed,
        // combined, and taken modulo 100.
        const long t = layout.text - layout.start;
        return (bytes::s8 (zone.block, t + 16) * 256 + bytes::s8 (zone.block, t + 17)) % 100;
    }

    const auto place = multi::zonePlace (zone.block, layout, zone.fullLayout, element, number);
    // A field with no place in the block reads 0.
    return place.position < 0 ? 0 : multi::readPlace (zone.block, place);
}

void MultiEditBuffer::setValue (int element, int number, int zone, int value)
{
    if (multi::isCommonElement (element))
    {
        multi::writePlace (common.block, multi::commonPlace (common.fullLayout, element, number, true), value);
        return;
    }
    // Elements 4 and 470 only exist as values derived on read, so nothing writes them.
    if (element == 4 || element == 470 || ! multi::isZoneElement (element) || ! juce::isPositiveAndBelow (zone, multi::MAX_ZONES))
        return;

    auto& target = *zones[(size_t) zone];
    // A controller switched on or off changes the zone's structure: the instrument's zone block brings it.
    if (multi::switchesEntry (target.block, target.fullLayout, element, number, value))
        return;
    multi::writePlace (target.block, multi::zonePlace (target.block, target.getLayout(), target.fullLayout, element, number), value);
}
