/*
 * On X11 only, each sequence made of an acute or diaeresis followed by Space becomes that accent
 * twice; sequence i is paired with character i, and any surplus in the longer list is ignored.
 */
#include "data/DeadKeys.h"

void AdaptSequencesToDesktop(std::vector<std::string>& arrSequences, const std::string& strSequenceChars,
                             EDesktop eDesktop)
{
    if (eDesktop != EDesktop::X11)
        return;
    const char acute = '\xB4';     // ´ in Windows-1250
    const char diaeresis = '\xA8'; // ¨
    for (size_t i = 0; i < arrSequences.size() && i < strSequenceChars.size(); ++i) {
        std::string& seq = arrSequences[i];
        const char ch = strSequenceChars[i];
        if ((ch == acute || ch == diaeresis) && seq.size() == 2 && seq[0] == ch && seq[1] == ' ')
            seq[1] = ch;
    }
}
