/*
 * Shared behaviour of the manager's list pages: a column of buttons beside the list, a preview
 * under it, a wrapped status line at the foot, and at most one question dialog at a time. ask
 * opens a question and holds the page until closeDialog removes it. Subclasses take each answer in
 * textMessageAnswered and may hand it to answeredRecall first. recallAfterAsking runs a recall at
 * once, or keeps it until DISCARD is pressed. setStatus drives the layout, because the status
 * height decides how much room belowList leaves the preview.
 */
#include "browse/LibraryManagerPage.h"
#include "comms/ObjectStore.h"
#include "widgets/Palette.h"

LibraryManagerPage::LibraryManagerPage (ArrangementProcessor& p)
    : processor (p),
      store (p.getMidi().getStore()),
      preview (store.programs.bank)
{
    addAndMakeVisible (preview);
}

void LibraryManagerPage::addButtons (std::initializer_list<std::pair<const char*, int>> list)
{
    for (const auto& [text, id] : list)
    {
        auto* button = buttons.add (new LibraryButton (text, id));
        button->addListener (this);
        addAndMakeVisible (button);
    }
}

void LibraryManagerPage::ask (int purpose, const juce::String& message, bool withField, const juce::String& preset, TextDialog::Buttons kind)
{
    // A new question replaces any open dialog: resetting the pointer destroys the old one.
    dialog = std::make_unique<TextDialog> (purpose, message, withField, preset, kind, static_cast<TextDialogListener&> (*this));
    dialog->setCentrePosition (getLocalBounds().getCentre());
    addAndMakeVisible (*dialog);
    holdWhileAsking (true);
    // Focus is taken only while the page is on screen, because a hidden component cannot take
    // keyboard focus.
    if (withField && isShowing())
        dialog->getField().grabKeyboardFocus();
}

// The dialog's buttons are its own children and are not in buttons, so they stay enabled while
// everything else is held.
void LibraryManagerPage::holdWhileAsking (bool asking)
{
    // The question holds the page: nothing else on it is pressed or chosen until it is answered.
    for (auto* button : buttons)
        button->setEnabled (! asking);
    list().setEnabled (! asking);
}

void LibraryManagerPage::askAbout (int row, int purpose, const juce::String& message, bool withField, const juce::String& preset)
{
    askedAbout = row;
    ask (purpose, message, withField, preset);
}

void LibraryManagerPage::recallAfterAsking (std::function<void()> recall)
{
    const auto& midi = processor.getMidi();
    const auto edited = midi.allUnsavedEdits();
    // With nothing unsaved, the recall runs at once and no question is asked.
    if (edited.empty())
        return recall();
    pendingRecall = std::move (recall);
    // Only the first edited object is kept, so WRITE… opens the write dialog for that one alone.
    pendingWrite = edited.front();
    // Every edit the recall would drop is named: DISCARD lets them all go.
    ask (RECALL_QUESTION, midi.unsavedEditsText (edited), false, {}, TextDialog::WRITE_DISCARD_CANCEL);
}

bool LibraryManagerPage::answeredRecall (int buttonId, int purpose)
{
    if (purpose != RECALL_QUESTION)
        return false;
    closeDialog();
    // CANCEL, or any other id, matches neither branch: the recall is dropped and the edits stay.
    if (buttonId == TextDialog::NO && pendingRecall)
    {
        processor.getMidi().discardAllEdits();
        pendingRecall();   // DISCARD: the arrangement comes, the edits go
    }
    else if (buttonId == TextDialog::OK)
        processor.getMidi().askToWrite (pendingWrite);   // WRITE…: the main window's write dialog; nothing is recalled
    pendingRecall = nullptr;
    return true;
}

juce::String LibraryManagerPage::closeDialog()
{
    const auto text = dialog != nullptr ? dialog->getText() : juce::String();
    dialog.reset();
    holdWhileAsking (false);
    return text;
}

void LibraryManagerPage::reportRead (const juce::File& chosen, bool read, const juce::String& form)
{
    setStatus (read ? juce::String() : "\"" + chosen.getFileName() + "\" is not " + form + "; nothing was loaded.");
}

void LibraryManagerPage::reportWrite (const juce::File& chosen, bool written)
{
    setStatus (written ? juce::String() : "\"" + chosen.getFileName() + "\" could not be written.");
}

void LibraryManagerPage::writtenOnlyByTheOwner()
{
    ownerWrites = true;
    setStatus ({});
}

void LibraryManagerPage::setStatus (const juce::String& text)
{
    // An empty status on an owner-written page becomes the warning when this processor does not
    // own the library; any non-empty text is shown instead of it.
    const bool notWritten = text.isEmpty() && ownerWrites && ! processor.ownsLibrary();
    status = notWritten ? "Another editor has this library open: what you change here is not written to its files." : text;
    // The layout is redone because the status height moves the preview's lower edge.
    resized();
    repaint();
}

WrappedText LibraryManagerPage::wrappedStatus() const
{
    return { status, juce::Font ("Arial", 13.0f, juce::Font::plain), getWidth() - 20 };
}

juce::Rectangle<int> LibraryManagerPage::getStatusArea() const
{
    // A reason may name a long path: it wraps onto more lines and the page above it gives way.
    const int height = juce::jmax (20, wrappedStatus().getHeight());
    // Example: on a page 500 high, a one-line status (height 20) sits at y 476, 4 pixels above the
    // foot.
    return { 10, getHeight() - 4 - height, getWidth() - 20, height };
}

juce::Rectangle<int> LibraryManagerPage::belowList() const
{
    // 248 is just below the list (10 + 230 + 8). With the status at y 476 the preview gets 476 - 4
    // - 248 = 224; a status tall enough to reach the list leaves it a height of 0.
    return { 10, 248, getWidth() - 20, juce::jmax (0, getStatusArea().getY() - 4 - 248) };
}

void LibraryManagerPage::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (palette::libraryGround));
    wrappedStatus().draw (g, juce::Colour (0xFFE0B040), getStatusArea());
}

void LibraryManagerPage::resized()
{
    list().setBounds (10, 10, 300, 230);
    // Buttons stack down from buttonsTop, 30 high with 3 pixels between them, and fill the width
    // to the right of the list.
    for (int i = 0; i < buttons.size(); ++i)
        buttons[i]->setBounds (320, buttonsTop + 33 * i, getWidth() - 330, 30);
    preview.setBounds (belowList());
    // An open dialog is recentred so it stays in the middle of the page after a resize.
    if (dialog != nullptr)
        dialog->setCentrePosition (getLocalBounds().getCentre());
}
