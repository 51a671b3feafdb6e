/*
 * Lets the user choose which objects to receive from the instrument or write into it. Choosing a
 * type opens a modal TransferPanel and routes instrument replies to the transfer while it runs.
 * Cancelling from the panel stops it and keeps its result text, plus the failed jobs when
 * receiving. After CLOSE_DELAY_MS a timer removes the panel, restores the routing and offers RETRY
 * FAILED if jobs failed. CLOSE queues a CLOSE command and broadcasts it to the owner.
 */
#include "app/TransferDialog.h"
#include "comms/ObjectStore.h"
#include "model/ObjectType.h"
#include "widgets/Palette.h"

namespace
{
const juce::Colour pageColour (palette::page), textColour (palette::text);
}

TransferDialog::TransferDialog (InstrumentState& m)
    : midi (m),
      retryButton ("RETRY FAILED", RETRY_ID, false, 14.0f, 36)
{
    retryButton.addListener (this);
    addChildComponent (retryButton);
    // The order here is the left-to-right order resized() uses for the type buttons; CLOSE is
    // placed apart.
    const std::pair<const char*, int> entries[] = { { "CLOSE", CLOSE_ID },        { "All Objects", TransferPanel::ALL_OBJECTS },
                                                    { "Programs", typeProgram },  { "Multi", typeMulti },
                                                    { "FX Chains", typeFxChain }, { "Key Maps", typeKeymap } };
    for (const auto& [text, id] : entries)
    {
        auto* b = buttons.add (new KitButton (text, id, false, id == CLOSE_ID ? 16.0f : 12.0f, 36));
        b->addListener (this);
        addAndMakeVisible (b);
    }
}

TransferDialog::~TransferDialog()
{
    stopTimer();
    panel.reset();
    midi.setTransferRouting (false);   // replies go to the decoder again, whatever state the dialog was in
}

bool TransferDialog::askToStopAndQuit (std::function<void()> quit)
{
    // False means nothing is running and the caller may quit now; otherwise the panel is handed
    // the quit action.
    if (panel == nullptr || ! panel->isRunning())
        return false;
    panel->askToStopAndQuit (std::move (quit));
    return true;
}

KitButton* TransferDialog::getButton (int id) const
{
    for (auto* b : buttons)
        if (b->getId() == id)
            return b;
    return nullptr;
}

void TransferDialog::setMode (int newDirection, int width, int height)
{
    direction = newDirection;
    // Only programs and multis are written into the instrument.
    for (auto* b : buttons)
        if (b->getId() != CLOSE_ID)
        {
            // Receiving offers every type; transmitting only the ones ObjectSender accepts, drawn
            // at 35% opacity when refused.
            const bool offered = direction == TransferPanel::RECEIVE || ObjectSender::canSend (b->getId());
            b->setEnabled (offered);
            b->setAlpha (offered ? 1.0f : 0.35f);
        }
    // Placed 64 px down, the height of the app bar.
    setBounds (0, 64, width, height);
    setVisible (true);
}

void TransferDialog::buttonClicked (KitButton* button, int id)
{
    // The panel's cancel button also reports here through openPanel's listener, so it is checked
    // before the ids.
    if (panel != nullptr && button == &panel->getCancelButton())
        panelCancelled();
    else if (id == RETRY_ID && panel == nullptr && ! failed.empty())
    {
        // The retry panel takes its type from the first failed job and is then given the whole
        // list.
        openPanel (failed.front().type);
        panel->retry (failed);
    }
    else if (id == CLOSE_ID)
    {
        pending.push (command::make (command::CLOSE, 0, 0, 0));
        sendChangeMessage();
    }
    else if (panel == nullptr)
        openPanel (id);
}

void TransferDialog::openPanel (int typeCode)
{
    panel = std::make_unique<TransferPanel> (midi);
    panel->setBounds (getLocalBounds());
    panel->getCancelButton().addListener (this);
    // Routing switches before prepare() starts the transfer, so the first replies reach it.
    midi.setTransferRouting (true);
    addAndMakeVisible (*panel);
    panel->toFront (false);
    // Modal, so the dialog's own buttons cannot be used while the panel is up.
    panel->enterModalState (false);
    panel->prepare (typeCode, direction);
    // CLOSE and RETRY stay hidden until timerCallback tears the panel down.
    getButton (CLOSE_ID)->setVisible (false);
    retryButton.setVisible (false);
}

void TransferDialog::panelCancelled()
{
    // A second cancel during the close delay is ignored.
    if (isTimerRunning())
        return;
    panel->stop();
    result = panel->getResult();
    // Failed jobs are kept only when receiving; transmitting leaves the list empty, so no retry is
    // offered.
    failed = direction == TransferPanel::RECEIVE ? midi.getStore().transfer.failedJobs() : std::vector<TransferEngine::Job>();
    startTimer (CLOSE_DELAY_MS);   // replies on their way still reach the engine, which ignores them
}

void TransferDialog::timerCallback()
{
    stopTimer();
    // From here on, replies go back to their usual route.
    midi.setTransferRouting (false);
    getButton (CLOSE_ID)->setVisible (true);
    retryButton.setVisible (! failed.empty());
    if (panel != nullptr)
        panel->exitModalState (0);
    panel.reset();
    repaint();
}

void TransferDialog::paint (juce::Graphics& g)
{
    g.fillAll (pageColour);
    g.setColour (juce::Colours::white);
    g.setFont (juce::Font ("Arial", 24.0f, juce::Font::bold));
    g.drawText (direction == TransferPanel::RECEIVE ? "RECEIVE DATA" : "TRANSMIT DATA", 0, 60, getWidth(), 30, juce::Justification::centred);
    g.setColour (textColour);
    g.setFont (juce::Font ("Arial", 15.0f, juce::Font::plain));
    g.drawText (direction == TransferPanel::RECEIVE ? "Choose what to receive from the instrument into the library."
                                                    : "Choose what to write from the library into the instrument.",
                0, 100, getWidth(), 24, juce::Justification::centred);
    g.setColour (juce::Colours::white);
    // The last transfer's result, wrapped into at most six lines.
    g.drawFittedText (result, 40, 230, getWidth() - 80, 130, juce::Justification::centredTop, 6, 1.0f);
}

void TransferDialog::resized()
{
    // For example, 5 type buttons take 5 × 150 + 4 × 16 = 814 px, so in a 1024-wide dialog the row
    // starts at x = 105.
    const int typeCount = buttons.size() - 1, width = 150, gap = 16;
    int x = (getWidth() - typeCount * width - (typeCount - 1) * gap) / 2;
    for (auto* b : buttons)
    {
        if (b->getId() == CLOSE_ID)
            b->setBounds (getWidth() - 100, getHeight() - 60, 80, 40);
        else
        {
            b->setBounds (x, 150, width, 40);
            x += width + gap;
        }
    }
    retryButton.setBounds (getWidth() / 2 - 80, 450, 160, 40);   // below where the panel lies
    // A running panel keeps covering the whole dialog.
    if (panel != nullptr)
        panel->setBounds (getLocalBounds());
}
