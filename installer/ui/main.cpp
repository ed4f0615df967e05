/*
 * Passes the command line to RunInstaller and returns its exit code.
 */
#include "installer/ui/InstallerApp.h"

int main(int argc, char** argv)
{
    return RunInstaller(argc, argv);
}
