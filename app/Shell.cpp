/*
 * Builds the window's frame parts. The top bar's page buttons and drag gestures, and the footer's
 * drawer handle, each report by storing a code and sending a change message; owners then read
 * getCode() and the positions. The footer shows the status line with the key player and MIDI
 * lamps. The about panel shows the version and web link. After its start delay it closes at once
 * if the instrument already answers; otherwise it runs a port scan first. It closes by queuing
 * CLOSE in pending and broadcasting. openWebPage looks for a browser on the PATH before launching
 * the project page.
 */
#include "app/Shell.h"
#include "app/AppInfo.h"
#include "comms/ValueSlots.h"
#include "widgets/Palette.h"
#include "widgets/Pictures.h"

//==============================================================================
AppBar::AppBar()
{
    // Each page button's label, code, x position and width; all share y 12 and height 44.
    struct Page
    {
        const char* text;
        int code, x, width;
    };
    // clang-format off
    const Page pages[] = { { "PROGRAM", PROGRAM, 50, 96 }, { "MULTI", MULTI, 151, 96 }, { "MIDI", MIDI, 272, 96 },
                           { "KEYS", KEYS, 373, 96 }, { "MIXER", MIXER, 494, 66 }, { "CONTROLS", CONTROLS, 565, 66 },
                           { "ABOUT", ABOUT, 636, 66 }, { "LIBRARY", LIBRARY, 707, 66 } };
    // clang-format on
    for (const auto& p : pages)
    {
        auto* button = buttons.add (new KitButton (p.text, p.code, false, 13.0f, 36));
        button->textColour = juce::Colour (palette::brightText);
        button->setBounds (p.x, 12, p.width, 44);
        button->addListener (this);
        addAndMakeVisible (button);
    }
    addAndMakeVisible (windowTools);
    setSize (1024, 64);
}

KitButton* AppBar::getButton (int buttonCode)
{
    // Linear search; null when no button has that code.
    for (auto* b : buttons)
        if (b->getId() == buttonCode)
            return b;
    return nullptr;
}

void AppBar::lightMode (int mode)
{
    litMode = mode;
    updateLamps();
}

void AppBar::lightPage (int pageButton)
{
    litPage = pageButton;
    updateLamps();
}

void AppBar::updateLamps()
{
    // A page overrides the mode. With litPage 0 and MULTI_MODE, MULTI is lit; with litPage MIXER,
    // MIXER is lit whatever the mode. With neither, lit is 0 and every listed button goes dark.
    const int lit = litPage != 0 ? litPage : litMode == slots::PROGRAM_MODE ? PROGRAM : litMode == slots::MULTI_MODE ? MULTI : 0;
    // KEYS and LIBRARY are never lit here; every code listed is in the page table, so getButton
    // returns a button.
    for (const int button : { PROGRAM, MULTI, MIXER, CONTROLS, MIDI, ABOUT })
        getButton (button)->setLit (button == lit);
}

void AppBar::resized()
{
    // Flush with the bar's right end, where a desktop puts a window's own buttons.
    windowTools.setTopRightPosition (getWidth(), 4);
}

void AppBar::paint (juce::Graphics& g)
{
    // The bar paints before its children, so the shadows lie under the buttons.
    for (auto* b : buttons)
        KitButton::drawButtonShadow (g, *b, 1, 2, 3.0f);
}

void AppBar::report (int newCode)
{
    code = newCode;
    sendChangeMessage();
}

void AppBar::buttonClicked (KitButton*, int id)
{
    report (id);
}

void AppBar::mouseDown (const juce::MouseEvent& e)
{
    // Only stored; the owner reads it with getPressPosition() when DRAG arrives.
    pressPosition = e.getPosition();
}

void AppBar::mouseDrag (const juce::MouseEvent& e)
{
    dragPosition = e.getPosition();
    // Each drag step reports DRAG, with the latest position in getDragPosition().
    report (DRAG);
}

//==============================================================================
AppFooter::AppFooter (InstrumentState& state)
    : player (state),
      lamps (state.traffic)
{
    addAndMakeVisible (player);
    addAndMakeVisible (lamps);
}

void AppFooter::resized()
{
    player.setBounds (400, 0, 200, 20);
    // The lamps sit 140 px from the right edge, so they follow the footer's width.
    lamps.setBounds (getWidth() - 140, 0, 100, 20);
}

void AppFooter::setStatus (const juce::String& text)
{
    status = text;
    // Repaints only the status strip, never less than zero high.
    repaint (10, 3, 800, juce::jmax (0, getHeight() - 10));
}

void AppFooter::paint (juce::Graphics& g)
{
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 11.0f, juce::Font::plain));
    // Up to the key player, never under it: a long line is narrowed a little, then cut short.
    g.drawFittedText (status, 10, 3, player.getX() - 20, 14, juce::Justification::centredLeft, 1, 0.8f);
}

void AppFooter::report (int newCode)
{
    code = newCode;
    sendChangeMessage();
}

void AppFooter::mouseDown (const juce::MouseEvent&)
{
    // Press, drag and release of the footer are reported in that order as the drawer handle's
    // gesture.
    report (PRESS);
}

void AppFooter::mouseDrag (const juce::MouseEvent& e)
{
    dragPosition = e.getPosition();
    report (DRAG);
}

void AppFooter::mouseUp (const juce::MouseEvent&)
{
    report (RELEASE);
}

//==============================================================================
AboutPanel::AboutPanel (InstrumentState& state, int delayMs)
    : midi (state)
{
    version.setText ("Version: " + juce::String (PROGRAM_VERSION), juce::dontSendNotification);
    version.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    version.setColour (juce::Label::textColourId, juce::Colour (palette::text));
    version.setBounds (50, 82, 150, 24);
    addAndMakeVisible (version);

    webLink.setButtonText ("Visit Webpage");
    webLink.onClick = [this] { visitWebPage(); };
    webLink.setFont (juce::Font ("Arial", 20.0f, juce::Font::bold), false, juce::Justification::centredLeft);
    webLink.setBounds (50, 100, 150, 30);
    addAndMakeVisible (webLink);

    // With no positive delay, no timer starts, so the panel neither checks the instrument nor
    // scans.
    if (delayMs > 0)
        startTimer (delayMs);
}

AboutPanel::~AboutPanel()
{
    // Removes any running scan and clears the scanning flag before the panel goes.
    stopScan();
}

void AboutPanel::visitWebPage()
{
    if (! openWebPage() && onStatus)
        onStatus (noBrowserText());
}

// Splits PATH on ':' and, for each opener name in order, looks in each non-empty folder. At the
// first file found, it launches the URL and returns what the launch returns; when nothing is
// found, it returns false.
bool openWebPage()
{
    const auto path = juce::StringArray::fromTokens (juce::SystemStats::getEnvironmentVariable ("PATH", {}), ":", {});
    for (const auto* opener : { "xdg-open", "x-www-browser", "sensible-browser", "firefox", "chromium" })
        for (const auto& folder : path)
            if (folder.isNotEmpty() && juce::File (folder).getChildFile (opener).existsAsFile())
                return juce::URL (PROJECT_WEB_ADDRESS).launchInDefaultBrowser();
    return false;
}

juce::String noBrowserText()
{
    return "No web browser could be opened: visit " + juce::String (PROJECT_WEB_ADDRESS);
}

void AboutPanel::timerCallback()
{
    stopTimer();
    // The instrument already answered, so no scan is needed.
    if (midi.isSupportedDevice())
    {
        reportDone();
        return;
    }
    // A fresh scan panel reports back through changeListenerCallback when it finds the instrument.
    scan = std::make_unique<PortScanPanel> (midi);
    scan->onVisit = [this] { visitWebPage(); };
    scan->setBounds (214, 79, 600, 100);
    scan->addChangeListener (this);
    addAndMakeVisible (*scan);
    scan->start();
}

void AboutPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Only the current scan's broadcast ends the panel.
    if (scan != nullptr && source == scan.get())
    {
        stopScan();
        reportDone();
    }
}

void AboutPanel::reportDone()
{
    // The owner pops the CLOSE command from pending when the change message arrives.
    pending.push (command::make (command::CLOSE, 0, 0, 0));
    sendChangeMessage();
}

void AboutPanel::stopScan()
{
    if (scan != nullptr)
    {
        // Hidden before it is destroyed.
        scan->setVisible (false);
        scan.reset();
    }
    // The scanning flag is cleared even when no scan existed.
    midi.setScanning (false);
}

void AboutPanel::closePanel()
{
    // Stopping the timer first keeps a pending start-up check from opening a scan after closing.
    stopTimer();
    stopScan();
    setVisible (false);
}

void AboutPanel::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::field));
    pictures::drawInto (g, pictures::Id::aboutBackground, getLocalBounds().toFloat());
    g.setColour (juce::Colours::black);
    g.fillRect (0, 0, getWidth(), 64);   // under the app bar, which stays usable
    // The logo is centred across the panel's width at y 300.
    pictures::drawAt (g, pictures::Id::headerLogo, (getWidth() - pictures::sizeOf (pictures::Id::headerLogo).getWidth()) / 2, 300);
    g.setColour (juce::Colour (palette::dimText));
    g.setFont (juce::Font ("Arial", 16.0f, juce::Font::plain));
    g.drawText ("Editor and librarian", 0, 372, getWidth(), 24, juce::Justification::centred);

    g.setColour (juce::Colour (palette::text));
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    const juce::String credits[] = { "Velmoran ZK7 editor and librarian", "Version " + juce::String (PROGRAM_VERSION), PROJECT_WEB_ADDRESS };
    // Three credit lines, 16 px apart, starting at y 710.
    for (int i = 0; i < 3; ++i)
        g.drawText (credits[i], 570, 710 + 16 * i, 440, 16, juce::Justification::centredLeft);
}
