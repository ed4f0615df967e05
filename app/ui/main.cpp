/*
 * Passes the command line to RunTastino; its result is the exit code.
 */
#include "app/ui/TastinoApp.h"

int main(int argc, char** argv)
{
    return RunTastino(argc, argv);
}
