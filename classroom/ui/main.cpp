#include "classroom/ui/ClassOverview.h"

int main(int argc, char** argv)
{
    return RunKlasse(argc, argv);
}
