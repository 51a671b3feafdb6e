/*
 * Builds the library manager's content: four tabs, DONE, the window tools, a key player and at
 * most one page at a time, made when its tab is first opened. Clicking a tab opens its page. DONE,
 * and QUIT when the window tools do not take it, queue CLOSE_WINDOW in pending and send a change
 * message. Dragging the dark header bar moves the top-level window. The window class wraps this
 * content at the size the content gives itself.
 */
#include "browse/LibraryManager.h"
#include "library/LibraryFiles.h"
#include "widgets/Palette.h"

LibraryManager::LibraryManager (ArrangementProcessor& p)
    : processor (p),
      player (p.getMidi())
{
    addAndMakeVisible (player);
    setWantsKeyboardFocus (true);
    for (auto* button : { &presetBankButton, &libraryButton, &sysexButton, &historyButton, &doneButton })
    {
        button->addListener (this);
        addAndMakeVisible (button);
    }
    tools.addListener (this);
    addAndMakeVisible (tools);
    setSize (500, 620);
    // The PRESET BANK page is open from the start, so its tab is lit as soon as the manager
    // appears.
    showPresetBank();
}

// Each member is checked by address against the pointer passed in, so every page but the one asked
// for is destroyed. That page is only made when it is null, so pressing its own tab again keeps
// its state.
template <typename Page, typename... Args>
void LibraryManager::openPage (std::unique_ptr<Page>& page, const juce::String& name, LibraryButton& tab, Args&&... args)
{
    // One page at a time; a closed LIBRARY page saves its list.
    if ((void*) &page != &library)
        library.reset();
    if ((void*) &page != &bank)
        bank.reset();
    if ((void*) &page != &sysex)
        sysex.reset();
    if ((void*) &page != &history)
        history.reset();
    if (page == nullptr)
    {
        // The extra arguments follow the processor; only the LIBRARY page gets one, the library
        // file it keeps its list in.
        page = std::make_unique<Page> (processor, std::forward<Args> (args)...);
        addAndMakeVisible (*page);
    }
    pageShown (name, tab);
}

void LibraryManager::showLibrary()
{
    openPage (library, "LIBRARY", libraryButton, library::file ("Lib" + arrfiles::libraryExtension()));
}
void LibraryManager::showPresetBank()
{
    openPage (bank, "PRESET BANK", presetBankButton);
}
void LibraryManager::showSysEx()
{
    openPage (sysex, "SYSEX", sysexButton);
}
void LibraryManager::showHistory()
{
    openPage (history, "HISTORY", historyButton);
}

void LibraryManager::pageShown (const juce::String& name, LibraryButton& tab)
{
    pageName = name;
    for (auto* button : { &presetBankButton, &libraryButton, &sysexButton, &historyButton })
        button->setLit (button == &tab);
    resized();
    repaint();
}

void LibraryManager::libButClicked (juce::Component*, int id)
{
    switch (id)
    {
        case LIBRARY: showLibrary(); break;
        case PRESET_BANK: showPresetBank(); break;
        case SYSEX: showSysEx(); break;
        case HISTORY: showHistory(); break;
        case DONE: post (CLOSE_WINDOW); break;
        default: break;
    }
}

void LibraryManager::winToolCommand (int code)
{
    // QUIT closes the window only when resizeWindow returns false for it; any other code that
    // resizeWindow does not take does nothing.
    if (! WindowTools::resizeWindow (findParentComponentOfClass<juce::DocumentWindow>(), code) && code == WindowTools::QUIT)
        post (CLOSE_WINDOW);
}

void LibraryManager::mouseDown (const juce::MouseEvent& e)
{
    // Dragging only starts in the header and only when this content sits inside some other
    // top-level component. The two positions are always recorded.
    draggingWindow = e.y < HEADER_HEIGHT && getTopLevelComponent() != this;
    windowAtPress = getTopLevelComponent()->getPosition();
    mouseAtPress = e.getScreenPosition();
}

void LibraryManager::mouseDrag (const juce::MouseEvent& e)
{
    // The window moves by however far the mouse has gone since the press. Example: window at
    // (100,50), mouse pressed at (300,60) and now at (320,70), so the window goes to (120,60).
    if (draggingWindow)
        getTopLevelComponent()->setTopLeftPosition (windowAtPress + e.getScreenPosition() - mouseAtPress);
}

void LibraryManager::post (int code)
{
    // The command goes into the queue before the change message is sent, so the listener reads it
    // through pending.
    pending.push (command::make (code, 0, 0, 0));
    sendChangeMessage();
}

void LibraryManager::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::libraryGround));
    g.setColour (juce::Colour (0xFF0A0A0A));
    g.fillRect (0, 0, getWidth(), HEADER_HEIGHT);
    g.setColour (juce::Colour (palette::libraryText));
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    g.drawText (getTitle(), 0, 0, getWidth(), HEADER_HEIGHT, juce::Justification::centred);
}

void LibraryManager::resized()
{
    presetBankButton.setBounds (20, 22, 104, 26);
    libraryButton.setBounds (130, 22, 104, 26);
    sysexButton.setBounds (240, 22, 64, 26);
    historyButton.setBounds (310, 22, 76, 26);
    player.setBounds (392, 25, 100, 20);
    doneButton.setBounds (getWidth() - 120, getHeight() - 40, 100, 30);
    tools.setTopLeftPosition (getWidth() - tools.getWidth() - 4, 0);
    // The page area starts below the tabs at y=50 and ends 42 pixels above the bottom, leaving
    // room for DONE. At 620 high, the page covers 50..578 and DONE covers 580..610.
    const juce::Rectangle<int> pageArea (0, 50, getWidth(), getHeight() - 92);
    if (library != nullptr)
        library->setBounds (pageArea);
    if (bank != nullptr)
        bank->setBounds (pageArea);
    if (sysex != nullptr)
        sysex->setBounds (pageArea);
    if (history != nullptr)
        history->setBounds (pageArea);
}

//==============================================================================
LibraryManagerWindow::LibraryManagerWindow (ArrangementProcessor& processor)
    : ScaledWindow ("Velmoran ZK7 Library Manager", juce::Colours::black)
{
    auto content = std::make_unique<LibraryManager> (processor);
    // The content has already sized itself in its constructor, so its bounds give the design size.
    const auto size = content->getBounds();
    setDesignContent (std::move (content), size.getWidth(), size.getHeight());
}
