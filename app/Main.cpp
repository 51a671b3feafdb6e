/*
 * Starts the program: the JUCE entry macro creates and runs ZK7Application.
 */
#include "app/ZK7Application.h"

START_JUCE_APPLICATION (ZK7Application)
