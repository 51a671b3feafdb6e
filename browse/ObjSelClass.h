#pragma once

#include "browse/ObjBrowser.h"
#include "model/ObjectType.h"

/** The selector of one object type for the editor control that asked for it
    (a key map, an intonation table, a pattern, a song, an algorithm, a
    program or an FX chain): the type's bank in a grid, ALL / FACTORY / USER,
    a search field and the keypad, and OK. It changes nothing itself: a choice
    (7) and OK (13) are queued for the main component, which stores the ID
    where the control keeps it. Created on first use and kept. */
class ObjSelClass : public SelectorPage
{
public:
    enum OwnId
    {
        OK_ID = 4201
    };

    ObjSelClass (DaduRAAudioProcessor& processor, int typeCode, const juce::String& title);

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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ObjSelClass)
};

/** The selectors of the family, one per object type. */
struct KmpSelClass : ObjSelClass
{
    explicit KmpSelClass (DaduRAAudioProcessor& p)
        : ObjSelClass (p, typeKeymap, "Key Map")
    {}
};
struct PatInSelClass : ObjSelClass
{
    explicit PatInSelClass (DaduRAAudioProcessor& p)
        : ObjSelClass (p, typeIntonation, "Intonation Table")
    {}
};
struct PatShSelClass : ObjSelClass
{
    explicit PatShSelClass (DaduRAAudioProcessor& p)
        : ObjSelClass (p, typeShiftPattern, "Shift Pattern")
    {}
};
struct PatVlSelClass : ObjSelClass
{
    explicit PatVlSelClass (DaduRAAudioProcessor& p)
        : ObjSelClass (p, typeVelocityPattern, "Velocity Pattern")
    {}
};
struct SngSelClass : ObjSelClass
{
    explicit SngSelClass (DaduRAAudioProcessor& p)
        : ObjSelClass (p, typeSong, "Song")
    {}
};
struct AlgSelClass : ObjSelClass
{
    explicit AlgSelClass (DaduRAAudioProcessor& p)
        : ObjSelClass (p, typeAlg, "Algorithm")
    {}
};

/** The selector class for a bank type; nullptr for a type that has none. */
std::unique_ptr<ObjSelClass> makeObjectSelector (DaduRAAudioProcessor& processor, int typeCode);
