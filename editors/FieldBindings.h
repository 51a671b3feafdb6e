#pragma once

#include "editors/EditPanel.h"

#include <vector>

/** The editor pages' control bindings (label, display code, address), for
    whatever names a record's fields as the pages do: the pages stay the one
    place a field's name and display live. */
namespace fieldbindings
{
using Table = std::vector<EditPanel::Binding>;

/** A program's common and FX panels (level 1) and one layer strip (level 2, unit = layer). */
Table programCommon();
Table programFx();
Table programLayer();
/** A multi's common page, one zone's page and its riff (unit = zone). */
Table multiCommon();
Table multiZone();
Table multiRiff();
/** The arpeggiator's controls (parameter numbers of the arpeggiator block). */
Table arpeggiator();
}
