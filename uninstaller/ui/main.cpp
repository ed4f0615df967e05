/*
 * Program entry: hands the arguments to RunUninstaller and returns its exit code.
 */
#include "uninstaller/ui/UninstallerApp.h"

int main(int argc, char** argv)
{
    return RunUninstaller(argc, argv);
}
