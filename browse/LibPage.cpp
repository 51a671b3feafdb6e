/*
 * Holds the parts that every library page shares: the preview, a row of buttons, a modal text
 * dialog, and a status line that wraps and pushes the page content up. A recall is routed through
 * recallAfterAsking, which asks first when a channel holds unsaved edits; the page's answer
 * handler must hand every answer to answeredRecall before handling its own purposes.
 */
#include "browse/LibPage.h"
#include "comms/ZK5Class.h"
#include "widgets/Palette.h"

LibPage::LibPage (DaduRAAudioProcessor& p)
    : processor (p),
      store (p.getMidi().getStore()),
      preview (store.programs.bank)
{
    addAndMakeVisible (preview);
}

void LibPage::addButtons (std::initializer_list<std::pair<const char*, int>> list)
{
    for (const auto& [text, id] : list)
    {
        // The button array owns the buttons; each one reports to this page through its listener.
        auto* button = buttons.add (new LibBut (text, id));
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

void LibPage::ask (int purpose, const juce::String& message, bool withField, const juce::String& preset, TextInputCont::Buttons kind)
{
    // Replacing the unique_ptr destroys any dialog that is still open, so only one question exists
    // at a time.
    dialog = std::make_unique<TextInputCont> (purpose, message, withField, preset, kind, static_cast<textmsgListener&> (*this));
    dialog->setCentrePosition (getLocalBounds().getCentre());
    addAndMakeVisible (*dialog);
    // Focus is grabbed only when the page is on screen, because grabbing focus on a hidden
    // component has no effect.
    if (withField && isShowing())
        dialog->getField().grabKeyboardFocus();
}

void LibPage::askAbout (int row, int purpose, const juce::String& message, bool withField, const juce::String& preset)
{
    askedAbout = row;
    ask (purpose, message, withField, preset);
}

void LibPage::recallAfterAsking (std::function<void()> recall)
{
    const auto& midi = processor.getMidi();
    const int edited = midi.firstUnsavedEdits();
    // A negative result means no channel has unsaved edits, so the recall runs at once.
    if (edited < 0)
        return recall();
    pendingRecall = std::move (recall);
    pendingWrite = edited;
    ask (RECALL_QUESTION, midi.unsavedEditsText (edited), false, {}, TextInputCont::WRITE_DISCARD_CANCEL);
}

bool LibPage::answeredRecall (int buttonId, int purpose)
{
    if (purpose != RECALL_QUESTION)
        return false;
    closeDialog();
    // CANCEL falls through both branches. Every answer clears the stored recall, so it can never
    // run later.
    if (buttonId == TextInputCont::NO && pendingRecall)
        pendingRecall();   // DISCARD: the arrangement comes, the edits go
    else if (buttonId == TextInputCont::OK)
        processor.getMidi().askToWrite (pendingWrite);   // WRITE…: the main window's write dialog; nothing is recalled
    pendingRecall = nullptr;
    return true;
}

juce::String LibPage::closeDialog()
{
    const auto text = dialog != nullptr ? dialog->getText() : juce::String();
    dialog.reset();
    return text;
}

void LibPage::reportRead (const juce::File& chosen, bool read, const juce::String& form)
{
    setStatus (read ? juce::String() : "\"" + chosen.getFileName() + "\" is not " + form + "; nothing was loaded.");
}

void LibPage::reportWrite (const juce::File& chosen, bool written)
{
    setStatus (written ? juce::String() : "\"" + chosen.getFileName() + "\" could not be written.");
}

void LibPage::writtenOnlyByTheOwner()
{
    ownerWrites = true;
    setStatus ({});
}

void LibPage::setStatus (const juce::String& text)
{
    // An empty status stands for "no error". While the owner-only flag is set and this editor does
    // not own the library, the empty status is replaced by the warning.
    const bool notWritten = text.isEmpty() && ownerWrites && ! processor.ownsLibrary();
    status = notWritten ? "Another editor has this library open: what you change here is not written to its files." : text;
    // The status height moves the page content, so the layout is redone.
    resized();
    repaint();
}

WrappedText LibPage::wrappedStatus() const
{
    return { status, juce::Font ("Arial", 13.0f, juce::Font::plain), getWidth() - 20 };
}

juce::Rectangle<int> LibPage::getStatusArea() const
{
    // A reason may name a long path: it wraps onto more lines and the page above it gives way.
    const int height = juce::jmax (20, wrappedStatus().getHeight());
    return { 10, getHeight() - 4 - height, getWidth() - 20, height };
}

juce::Rectangle<int> LibPage::belowList() const
{
    // Example: a page of 528 with a one-line status gives a status top of 528 - 4 - 20 = 504 and
    // an area height of 504 - 4 - 248 = 252.
    return { 10, 248, getWidth() - 20, juce::jmax (0, getStatusArea().getY() - 4 - 248) };
}

void LibPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::libraryGround));
    wrappedStatus().draw (g, juce::Colour (0xFFE0B040), getStatusArea());
}

void LibPage::resized()
{
    list().setBounds (10, 10, 300, 230);
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (320, buttonsTop + 33 * i, getWidth() - 330, 30);
    preview.setBounds (belowList());
    if (dialog != nullptr)
        dialog->setCentrePosition (getLocalBounds().getCentre());
}
