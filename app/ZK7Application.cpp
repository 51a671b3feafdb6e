#include "app/ZK7Application.h"

#include <csignal>

namespace
{
std::atomic<bool> quitSignalled { false };

extern "C" void onQuitSignal (int)
{
    quitSignalled = true;
}

/** A terminal's Ctrl-C or the session's SIGTERM quits at once (nobody is there to
    answer a question), and the library and the arrangements are saved on the way out. */
class QuitSignalWatcher final : public juce::Timer
{
public:
    QuitSignalWatcher()
    {
        for (const int signal : { SIGINT, SIGTERM, SIGHUP })
            std::signal (signal, onQuitSignal);
        startTimer (100);
    }

    void timerCallback() override
    {
        if (quitSignalled.exchange (false))
            juce::JUCEApplicationBase::quit();
    }
};
}

void ZK7Application::initialise (const juce::String&)
{
    quitSignalWatcher = std::make_unique<QuitSignalWatcher>();
    look = std::make_unique<ScopedDefaultLook>();
    window = std::make_unique<MainWindow>();
}

void ZK7Application::systemRequestedQuit()
{
    if (window != nullptr)
        window->askToQuit();
    else
        quit();
}

void ZK7Application::shutdown()
{
    quitSignalWatcher.reset();
    window.reset();
    look.reset();
}
