/*
 * Looks up a configuration set by exact name and passes its keys, composed characters and their
 * key sequences either to a typing keyboard or, together with the set's index, to the typing
 * engine.
 */
#include "app/ConfigSetTyping.h"

int32_t FindConfigSet(const std::vector<CDataConfigSet>& arrSets, const std::string& strName)
{
    for (size_t i = 0; i < arrSets.size(); ++i) {
        // The first set with an equal name wins, and the comparison is exact, case included.
        if (arrSets[i].m_strName == strName)
            return static_cast<int32_t>(i);
    }
    return -1;
}

void SetKeyboardFromConfigSet(CTypingKeyboard& keyboard, const CDataConfigSet& set)
{
    keyboard.Set(set.m_dataKeyboard.m_arrKeys, set.m_dataAbcdKeyboard.m_strSequenceChars,
                 set.m_dataAbcdKeyboard.m_arrSequences);
}

int32_t SelectConfigSetKeyboard(CTypingEngine& engine, const std::vector<CDataConfigSet>& arrSets,
                                const std::string& strName)
{
    const int32_t index = FindConfigSet(arrSets, strName);
    if (index >= 0) {
        const CDataConfigSet& set = arrSets[index];
        engine.SelectKeyboard(index, set.m_dataKeyboard.m_arrKeys,
                              set.m_dataAbcdKeyboard.m_strSequenceChars,
                              set.m_dataAbcdKeyboard.m_arrSequences);
    }
    return index;
}
