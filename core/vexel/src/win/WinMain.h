#pragma once
// The program's entry: binds the optional platform libraries, builds the configuration table
// from "engine.ini" and the command line, and creates and runs the engine.
#include "common/util/DStringManager.h"
#include "platform/window.h"

// Tokenises `commandLine` in place. Always returns 0.
int WinMain(HINSTANCE instance, HINSTANCE previousInstance, LPWSTR commandLine, int showCommand);

namespace tqm::host {

// Settles the screen size and the graphics system from the table, then creates, runs and
// destroys the engine; nothing thrown gets out.
void createAndRunEngine(HINSTANCE instance, lang::DPtr<util::DStringManager> config);

}  // namespace tqm::host
