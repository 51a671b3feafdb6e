#pragma once

#include "browse/ObjectBrowser.h"
#include "model/ObjectType.h"

/** The selector of one object type for the editor control that asked for it
    (a key map, an intonation table, a pattern, a song, an algorithm, a
    program or an FX chain): the type's bank in a grid, ALL / FACTORY / USER,
    a search field and the keypad, and OK. It changes nothing itself: a choice
    (7) and OK (13) are queued for the main component, which stores the ID
    where the control keeps it. Created on first use and kept. */
class ObjectSelector : public SelectorPage
{
public:
    enum OwnId
    {
        OK_ID = 4201
    };

    ObjectSelector (ArrangementProcessor& processor, int typeCode, const juce::String& title);

    /** Shown for a control's current ID: every existing ID listed, that one marked. */
    void showFor (int currentId);
    int getTypeCode() const { return typeCode; }
    int getCurrentId() const { return currentId; }

    CommandQueue pending;

    /** The bank type whose selector a control's display code opens (objectTypeOfDisplayCode,
        except arps, which have no selector); 0 for none. */
    static int typeOfDisplayCode (int displayCode);

private:
    void emit (juce::int64 word) override;
    void showCurrentInLcd() override;
    void ownButtonClicked (int id) override;

    const int typeCode;
    const juce::String title;
    int currentId = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjectSelector)
};

/** The selectors of the family, one per object type. */
struct KeymapSelector : ObjectSelector
{
    explicit KeymapSelector (ArrangementProcessor& p)
        : ObjectSelector (p, typeKeymap, "Key Map")
    {}
};
struct IntonationSelector : ObjectSelector
{
    explicit IntonationSelector (ArrangementProcessor& p)
        : ObjectSelector (p, typeIntonation, "Intonation Table")
    {}
};
struct ShiftPatternSelector : ObjectSelector
{
    explicit ShiftPatternSelector (ArrangementProcessor& p)
        : ObjectSelector (p, typeShiftPattern, "Shift Pattern")
    {}
};
struct VelocityPatternSelector : ObjectSelector
{
    explicit VelocityPatternSelector (ArrangementProcessor& p)
        : ObjectSelector (p, typeVelocityPattern, "Velocity Pattern")
    {}
};
struct SongSelector : ObjectSelector
{
    explicit SongSelector (ArrangementProcessor& p)
        : ObjectSelector (p, typeSong, "Song")
    {}
};
struct AlgorithmSelector : ObjectSelector
{
    explicit AlgorithmSelector (ArrangementProcessor& p)
        : ObjectSelector (p, typeAlg, "Algorithm")
    {}
};

/** The selector class for a bank type; nullptr for a type that has none. */
std::unique_ptr<ObjectSelector> makeObjectSelector (ArrangementProcessor& processor, int typeCode);
