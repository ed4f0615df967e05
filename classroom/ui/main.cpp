#include "classroom/ui/ClassOverview.h"
#include "classroom/ui/KlasseCommand.h"

int main(int argc, char** argv)
{
    // The administrator's commands run without a window (and without a display).
    if (IsKlasseCommand(argc, argv))
        return RunKlasseCommand(argc, argv);
    return RunKlasse(argc, argv);
}
