#pragma once

#include "app/PortScanPanel.h"
#include "app/MidiMonitor.h"
#include "perform/KeyPlayer.h"
#include "widgets/Buttons.h"
#include "widgets/WindowTools.h"

/** The bar at the top of the window: mode and page buttons, the LIBRARY button
    and the window tools; dragging it moves the window. */
class AppBar : public juce::Component, public juce::ChangeBroadcaster, private KitButtonListener
{
public:
    enum Code
    {
        PROGRAM = 301,
        MULTI = 302,
        MIDI = 77,
        KEYS = 967,
        MIXER = 816,
        CONTROLS = 817,
        ABOUT = 888,
        LIBRARY = 128,
        DRAG = 123
    };

    AppBar();

    int getCode() const { return code; }
    juce::Point<int> getPressPosition() const { return pressPosition; }
    juce::Point<int> getDragPosition() const { return dragPosition; }
    WindowTools& getWindowTools() { return windowTools; }
    KitButton* getButton (int buttonCode);
    /** The mode's button (PROGRAM for mode 1, MULTI for mode 2) is lit while no page button is. */
    void lightMode (int mode);
    /** Lights the button of the page shown (MIXER, CONTROLS, MIDI or ABOUT); 0 for none of them
        gives the light back to the mode's button. */
    void lightPage (int pageButton);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;

private:
    void buttonClicked (KitButton* button, int id) override;
    void report (int newCode);
    /** One button lit: the page's when a page stands on top, otherwise the mode's. */
    void updateLamps();

    juce::OwnedArray<KitButton> buttons;
    WindowTools windowTools;
    int code = 0;
    int litMode = 0, litPage = 0;
    juce::Point<int> pressPosition, dragPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppBar)
};

/** The footer: the status line, the computer-keyboard player, and the
    handle of the keyboard drawer (124 press, 125 drag, 126 release). */
class AppFooter : public juce::Component, public juce::ChangeBroadcaster
{
public:
    enum Code
    {
        PRESS = 124,
        DRAG = 125,
        RELEASE = 126
    };

    explicit AppFooter (InstrumentState& state);

    void setStatus (const juce::String& text);
    const juce::String& getStatus() const { return status; }
    int getCode() const { return code; }
    juce::Point<int> getDragPosition() const { return dragPosition; }
    KeyPlayer& getPlayer() { return player; }

    void paint (juce::Graphics& g) override;
    void resized() override;
    const MidiLamps& getLamps() const { return lamps; }
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;

private:
    void report (int newCode);

    juce::String status;
    KeyPlayer player;
    MidiLamps lamps;
    int code = 0;
    juce::Point<int> dragPosition;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AppFooter)
};

/** The start-up splash: after a second it closes if the instrument answered,
    else it scans the ports. ABOUT shows it again later. */
/** Opens the project's web page in the desktop's browser; false when the desktop has no
    browser to open it with (nothing on the PATH that opens web pages). */
bool openWebPage();
/** What the status line says when the web page could not be opened. */
juce::String noBrowserText();

class AboutPanel : public juce::Component, private juce::ChangeListener, public juce::ChangeBroadcaster, private juce::Timer
{
public:
    AboutPanel (InstrumentState& state, int delayMs);
    ~AboutPanel() override;

    bool startUpInstance = false;
    /** CLOSE (13) once the panel is done: the instrument answered, or the scan found it. */
    CommandQueue pending;
    PortScanPanel* getScan() const { return scan.get(); }
    /** Where the panel's links say that no browser could be opened (the footer's status line). */
    std::function<void (const juce::String&)> onStatus;
    /** "Visit Webpage" and "Host settings": open the page, or say why not. */
    void visitWebPage();
    void closePanel();

    void paint (juce::Graphics& g) override;

private:
    void timerCallback() override;
    void changeListenerCallback (juce::ChangeBroadcaster* source) override;
    /** Tells the owner the panel is done. */
    void reportDone();
    void stopScan();

    InstrumentState& midi;
    juce::Label version;
    juce::HyperlinkButton webLink;
    std::unique_ptr<PortScanPanel> scan;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutPanel)
};
