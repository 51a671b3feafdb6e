/*
 * Drives one transfer run from the panel. prepare sets the title, status and default ID range for
 * a type and direction. start either hands the clamped range to the shared transfer engine
 * (receive) or asks a confirmation before the object sender writes user objects (transmit). While
 * running is true, changeListenerCallback copies the engine's or the sender's status text and
 * progress into the status line and bar, and calls finish once the active one is done. finish
 * saves the library, records the result and clicks the panel's own CANCEL. stop cancels whichever
 * side runs.
 */
#include "app/TransferPanel.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"
#include "widgets/FeelAndLook.h"
#include "widgets/Palette.h"

namespace
{
// Built once from the palette and shared by paint and styleField.
const juce::Colour pageColour (palette::page), textColour (palette::text), barColour (palette::outline), frameColour (palette::dialogFrame);

// Each field takes at most five digits and nothing else, so getIntValue in readRange always reads
// a non-negative number, and an empty field reads as 0.
void styleField (juce::TextEditor& field)
{
    field.setInputRestrictions (5, "0123456789");
    field.setJustification (juce::Justification::centred);
    field.setFont (juce::Font ("Arial", 16.0f, juce::Font::plain));
    field.setColour (juce::TextEditor::backgroundColourId, juce::Colour (palette::field));
    field.setColour (juce::TextEditor::textColourId, juce::Colour (palette::brightText));
    field.setColour (juce::TextEditor::outlineColourId, barColour);
}

/** "Programs", "Multi", ...: the object types' display names. */
juce::String typeName (int typeCode)
{
    return objectTypeName (typeCode);
}
}

//==============================================================================
TransferPanel::TransferPanel (InstrumentState& m)
    : midi (m),
      transfer (m.getStore().transfer),
      sender (m),
      startButton ("START", START_ID, false, 16.0f, 36),
      cancelButton ("CANCEL", CANCEL_ID, false, 16.0f, 36),
      verifyButton ("VERIFY", VERIFY_ID, false, 12.0f, 28)
{
    // Both ID fields get the same look and input limits.
    for (auto* field : { &fromField, &toField })
    {
        styleField (*field);
        addAndMakeVisible (*field);
    }
    // The lamp shows VERIFY's lit state, which run hands to the engine when a receive starts.
    verifyButton.hasLamp = true;
    for (auto* b : { &startButton, &cancelButton, &verifyButton })
    {
        b->addListener (this);
        addAndMakeVisible (*b);
    }
    // The panel listens to both the engine and the sender; changeListenerCallback tells them apart
    // by source and direction.
    transfer.addChangeListener (this);
    sender.addChangeListener (this);
}

TransferPanel::~TransferPanel()
{
    // stop ends a run still going (and for a receive saves what arrived) before the listener is
    // removed; when nothing runs it does nothing.
    stop();
    transfer.removeChangeListener (this);
}

// Program, multi, keymap and FX chain start at objectid::FIRST_USER and end at objectid::LAST.
// Intonation gives 1..127 and alg gives 1..2560. Song, sample and the two pattern types give
// 1..objectid::LAST. Any other type gets first 1 and last 0, which the swap below turns into 0..1.
std::pair<int, int> TransferPanel::defaultRange (int typeCode)
{
    const bool userFirst = typeCode == typeProgram || typeCode == typeMulti || typeCode == typeKeymap || typeCode == typeFxChain;
    int first = userFirst ? objectid::FIRST_USER : 1;
    int last = 0;
    if (typeCode == typeIntonation)
        last = 127;
    else if (typeCode == typeAlg)
        last = 2560;
    else if (userFirst || typeCode == typeSong || typeCode == typeSample || typeCode == typeShiftPattern || typeCode == typeVelocityPattern)
        last = objectid::LAST;
    // An equal pair is widened to two IDs, and a reversed one is put in order, so first is always
    // below last.
    if (first == last)
        last = first + 1;
    if (first > last)
        std::swap (first, last);
    return { first, last };
}

void TransferPanel::prepare (int typeCode, int newDirection)
{
    // ALL_OBJECTS (999) starts on programs; changeListenerCallback later moves type along with the
    // engine.
    allObjects = typeCode == ALL_OBJECTS;
    type = allObjects ? typeProgram : typeCode;
    direction = newDirection;
    const auto [first, last] = defaultRange (type);
    fromField.setText (juce::String (first), false);
    toField.setText (juce::String (last), false);
    title = (direction == RECEIVE ? "Receive " : "Transmit ") + (allObjects ? juce::String ("All Objects") : typeName (type));
    // Nothing is checked before START: the panel says what START will do.
    status = direction == RECEIVE ? "Reads the instrument's objects into the library." : "Writes the library's user objects into the instrument.";
    // The bar drops back to its minimum width of 1. VERIFY is shown only for a receive, because
    // only the receive paths go through run, which reads it.
    result.clear();
    barWidth = 1;
    verifyButton.setVisible (direction == RECEIVE);
    repaint();
}

bool TransferPanel::isRunning() const
{
    return running;
}

// Reuses prepare for the title and default state, then puts the one ID in both fields and hides
// START, so the run cannot be started a second time.
void TransferPanel::follow (int typeCode, int id, history::Reason reason)
{
    prepare (typeCode, RECEIVE);
    fromField.setText (juce::String (id), false);
    toField.setText (juce::String (id), false);
    startButton.setVisible (false);
    running = true;
    showProgress ("Checking...  ID#: " + juce::String (id), 0.0);
    // The engine gets 11 for a multi and 2 for any other type, passed as they stand.
    transfer.receiveObject (typeCode == typeMulti ? 11 : 2, id, reason);
    // If the engine did not become busy, nothing was queued, and finish ends the run at once so
    // the owner still closes the panel.
    if (! transfer.isBusy())
        finish ("Nothing to receive.");
}

std::optional<std::pair<int, int>> TransferPanel::readRange()
{
    // clampRange decides the pair that is returned, and it is written back so the fields show what
    // will run. The refusal below tests the raw typed values, so an ID past highestId is refused
    // even after clamping has changed the field.
    const int from = fromField.getText().getIntValue(), to = toField.getText().getIntValue();
    const auto [first, last] = TransferEngine::clampRange (type, from, to);
    fromField.setText (juce::String (first), false);
    toField.setText (juce::String (last), false);
    // IDs past the last one are refused, not quietly moved: the player asked for something else.
    if (std::max (from, to) > TransferEngine::highestId (type))
    {
        showProgress (typeName (type) + " go from ID# 1 to " + juce::String (TransferEngine::highestId (type)) + ".", 0.0);
        return std::nullopt;
    }
    return std::make_pair (first, last);
}

void TransferPanel::start()
{
    // A second START during a run, or while a question is shown, is ignored.
    if (running || confirmation != nullptr)
        return;
    if (direction == TRANSMIT)
        startTransmit();
    else
        startReceive();
}

void TransferPanel::startReceive()
{
    // allObjects goes to startRange, so for 999 the engine moves through the types itself.
    if (const auto range = readRange())
        run ([this, range] (TransferEngine& engine) { engine.startRange (type, range->first, range->second, allObjects); });
}

void TransferPanel::retry (std::vector<TransferEngine::Job> jobs)
{
    if (jobs.empty() || running)
        return;
    // More than one job sets allObjects through prepare, so changeListenerCallback retitles the
    // panel as the engine moves between the jobs' types.
    prepare (jobs.size() > 1 ? ALL_OBJECTS : jobs.front().type, RECEIVE);
    type = jobs.front().type;   // "All Objects" would start the title at programs
    title = "Receive " + typeName (type) + " again";
    // The fields show the first job's first ID and the last job's last ID, as a span of the whole
    // retry.
    fromField.setText (juce::String (jobs.front().ids.front()), false);
    toField.setText (juce::String (jobs.back().ids.back()), false);
    run ([jobs = std::move (jobs)] (TransferEngine& engine) { engine.startJobs (jobs); });
}

// Shared by every receive start. Once the run is going, VERIFY can no longer be toggled (see
// buttonClicked), so the setting read here holds for the whole run.
void TransferPanel::run (const std::function<void (TransferEngine&)>& begin)
{
    // Set first, because changeListenerCallback drops every message while running is false.
    running = true;
    result.clear();
    transfer.setVerify (verifyButton.isLit());
    showProgress ("Checking...  ID#: " + fromField.getText(), 0.0);
    begin (transfer);
}

// Checks run in order: range, type, device, then non-empty IDs. Each failure leaves one status
// line and no question.
void TransferPanel::startTransmit()
{
    const auto range = readRange();
    if (! range)
        return;
    const auto [first, last] = *range;
    const auto ids = sender.idsToSend (type, first, last);
    const juce::String noun = type == typeMulti ? "multi" : "program";
    if (! ObjectSender::canSend (type))
    {
        showProgress (typeName (type) + " are not sent to the instrument; choose Programs or Multi.", 0.0);
        return;
    }
    if (! midi.isSupportedDevice())
    {
        showProgress ("Nothing was sent: no instrument this editor knows answered on the MIDI port.", 0.0);
        return;
    }
    if (ids.empty())
    {
        showProgress ("No user " + noun + "s (from ID# " + juce::String (objectid::FIRST_USER) + ") in this range to send.", 0.0);
        return;
    }
    // A transmit overwrites the instrument's memory: say exactly what, and let the player decline.
    juce::String question = "Write " + juce::String ((int) ids.size()) + " user " + noun + (ids.size() == 1 ? "" : "s") + " (ID# " + juce::String (ids.front())
                            + " to " + juce::String (ids.back()) + ") over what the instrument holds there?";
    // The channel is shown one higher than getCurrentChannel; for 3 programs 129..131 on channel 0
    // the question names ID# 129 to 131 and Channel 1.
    if (type == typeProgram)
        question << " Channel " << midi.getCurrentChannel() + 1 << " carries them and gets its sound back afterwards.";
    // The box covers the whole panel (resized keeps it so). The send itself starts only in
    // messageConfirmed.
    confirmation = std::make_unique<MessageBox> (question, 1, 0, 0, getWidth(), getHeight());
    confirmation->addListener (this);
    addAndMakeVisible (*confirmation);
}

void TransferPanel::askToStopAndQuit (std::function<void()> quit)
{
    // With no run going, quit is called at once and no question is shown.
    if (! running)
        return quit();
    // A set quitAfterStop is how both answer handlers tell this question from the transmit one.
    quitAfterStop = std::move (quit);
    confirmation = std::make_unique<MessageBox> (direction == RECEIVE ? "Stop the receive and quit?" : "Stop the transmit and quit?", 1, 0, 0, getWidth(),
                                                 getHeight());
    confirmation->addListener (this);
    addAndMakeVisible (*confirmation);
}

bool TransferPanel::canModalEventBeSentToComponent (const juce::Component* target)
{
    return isReachableWhileModal (target);
}

void TransferPanel::messageConfirmed (MessageBox*, int)
{
    confirmation.reset();
    // std::exchange clears the stored quit before it is called, so it runs at most once.
    if (auto quit = std::exchange (quitAfterStop, nullptr))
    {
        stop();
        exitModalState (0);   // a question about unsaved edits may follow, outside this panel
        quit();
        return;
    }
    // Otherwise this was the transmit question: the fields are read again at the moment of OK, and
    // running is true only if the sender accepted the start.
    const auto range = readRange();
    running = range && sender.start (type, range->first, range->second, midi.getCurrentChannel());
    if (running)
        showProgress (sender.getStatusText(), 0.0);
}

void TransferPanel::messageCancelled (MessageBox*, int)
{
    confirmation.reset();
    // A declined quit leaves the run and its status as they are; only a declined transmit writes a
    // status line.
    if (std::exchange (quitAfterStop, nullptr))
        return;   // the run goes on
    showProgress ("Nothing was sent.", 0.0);
}

void TransferPanel::stop()
{
    if (! running)
        return;
    // Cleared first, so change messages arriving during the cancel are dropped.
    running = false;
    // A receive reports "Cancelled. " followed by the engine's outcome lines; a transmit reports
    // the sender's summary.
    if (direction == RECEIVE)
    {
        transfer.cancel();
        midi.saveLibraryNow();   // what arrived before the cancel is kept
        result = "Cancelled. " + receiveResult();
    }
    else
    {
        sender.cancel();
        result = juce::String (sender.getSummary());
    }
}

void TransferPanel::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // Messages after stop or finish are dropped, so late ones do not overwrite the final status.
    if (! running)
        return;
    // A transmit ends when the sender reaches its done phase.
    if (direction == TRANSMIT && source == &sender)
    {
        showProgress (sender.getStatusText(), sender.getProgress());
        if (sender.getPhase() == ObjectSender::Phase::done)
            finish (sender.getSummary());
        return;
    }
    if (direction != RECEIVE || source != &transfer)
        return;
    // "All Objects" moves from type to type: the title follows.
    if (allObjects && transfer.getType() != type)
    {
        type = transfer.getType();
        title = "Receive " + typeName (type);
    }
    showProgress (transfer.getStatusText(), transfer.getProgress());
    // A receive ends when the engine is no longer busy.
    if (! transfer.isBusy())
        finish (receiveResult());
}

// The engine's outcome lines, each decoded as UTF-8, joined with newlines.
juce::String TransferPanel::receiveResult() const
{
    juce::StringArray lines;
    for (const auto& line : transfer.describeOutcome())
        lines.add (juce::String::fromUTF8 (line.c_str()));
    return lines.joinIntoString ("\n");
}

void TransferPanel::finish (const juce::String& resultLine)
{
    midi.saveLibraryNow();   // on disk before the player is told it arrived
    // Cleared before the click, so any change message that follows is ignored.
    running = false;
    result = resultLine;
    showProgress (result, 1.0);
    cancelButton.click();   // the owner closes the panel as for CANCEL
}

void TransferPanel::showProgress (const juce::String& text, double progress)
{
    status = text;
    // Progress 0..1 is scaled to the bar and clamped: 0.5 gives 220 of 440, 0 gives 1, and
    // anything above 1 gives 440.
    barWidth = juce::jlimit (1, BAR_WIDTH, (int) std::lround (BAR_WIDTH * progress));
    repaint();
}

// CANCEL has no branch here. VERIFY toggles only between runs, so a run keeps the setting it
// started with.
void TransferPanel::buttonClicked (KitButton*, int id)
{
    if (id == START_ID)
        start();
    else if (id == VERIFY_ID && ! running)
        verifyButton.setLit (! verifyButton.isLit());
}

// Vertical positions are fixed and match resized: frame at 90, title at 110, fields at 170, status
// at 300, bar at 330. Each field's label sits 90 pixels to its left.
void TransferPanel::paint (juce::Graphics& g)
{
    g.fillAll (pageColour);
    panelframes::paintFrame (g, getWidth() / 2 - 280, 90, 560, 330);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 24.0f, juce::Font::bold));
    g.drawText (title, 0, 110, getWidth(), 30, juce::Justification::centred);

    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::bold));
    g.drawText ("From ID#", fromField.getBounds().translated (-90, 0).withWidth (84), juce::Justification::centredRight);
    g.drawText ("To ID#", toField.getBounds().translated (-90, 0).withWidth (84), juce::Justification::centredRight);

    // The status line and bar are centred horizontally. The bar is drawn as a dark track, then the
    // filled part of barWidth, then a frame.
    const int x = (getWidth() - BAR_WIDTH) / 2;
    g.setFont (juce::Font ("Arial", 14.0f, juce::Font::plain));
    g.drawText (status, x, 300, BAR_WIDTH, BAR_HEIGHT, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xFF0C0C0E));
    g.fillRect (x, 330, BAR_WIDTH, BAR_HEIGHT);
    g.setColour (barColour);
    g.fillRect (x, 330, barWidth, BAR_HEIGHT);
    g.setColour (frameColour);
    g.drawRect (x, 330, BAR_WIDTH, BAR_HEIGHT);
}

// Everything is placed relative to the horizontal centre. An open confirmation is kept over the
// whole panel.
void TransferPanel::resized()
{
    const int centre = getWidth() / 2;
    fromField.setBounds (centre - 140, 170, 80, 28);
    toField.setBounds (centre + 80, 170, 80, 28);
    startButton.setBounds (centre - 130, 230, 110, 40);
    cancelButton.setBounds (centre + 20, 230, 110, 40);
    verifyButton.setBounds (centre + 150, 236, 90, 28);
    if (confirmation != nullptr)
        confirmation->setBounds (getLocalBounds());
}
