#pragma once

#include "browse/LibraryManagerPage.h"
#include "comms/SysExFile.h"

/** The SYSEX page: the library's programs and multis of an ID range (the whole bank,
    the user IDs or any From..To) out to .syx files, and .syx files (written here, by
    other tools, or received from the instrument) into the library, which is saved at once. */
class SysExPage : public LibraryManagerPage
{
public:
    enum SysExId
    {
        EXPORT_PROGRAMS = 1230,
        EXPORT_MULTIS = 1231,
        IMPORT_SYX = 1232,
        ALL_IDS = 1233,
        USER_IDS = 1234
    };

    explicit SysExPage (ArrangementProcessor& processor);
    /** What was written and read, a line each. */
    const juce::TextEditor& getLog() const { return log; }
    /** The IDs the exports take, From and To. */
    juce::TextEditor& getFromField() { return fromField; }
    juce::TextEditor& getToField() { return toField; }

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    void libButClicked (juce::Component* source, int id) override;
    void textMessageAnswered (int buttonId, int purpose) override;
    juce::Component& list() override { return log; }
    void showRange (int first, int last);
    /** The From..To IDs, or nothing (and the page says why) when they are no range of the type. */
    std::optional<std::pair<int, int>> chosenRange (int typeCode);
    void exportBank (int typeCode);
    /** Reads the chosen file; one that would replace objects the library holds asks first. */
    void importFile();
    void takeImport();
    void addLine (const juce::String& line);

    juce::TextEditor log, fromField, toField;
    syxfile::Parsed pendingImport;
    juce::File pendingSource;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SysExPage)
};
