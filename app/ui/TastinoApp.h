#pragma once

// Starts the tutor's application object and runs its event loop.
int RunTastino(int argc, char** argv);
