#pragma once

#include "app/TypingEngine.h"
#include "app/TypingKeyboard.h"
#include "data/DataConfigSet.h"

#include <cstdint>
#include <string>
#include <vector>

// Hands the keyboard of a loaded configuration set to the typing engine: its keys and its
// composed characters with the key sequences that type them.

// The index of the set named strName in the list, or -1.
int32_t FindConfigSet(const std::vector<CDataConfigSet>& arrSets, const std::string& strName);

// Fills a typing keyboard from a set.
void SetKeyboardFromConfigSet(CTypingKeyboard& keyboard, const CDataConfigSet& set);

// Gives the engine the keyboard of the set named strName (unless it holds it already).
// Returns the set's index, -1 when no set has that name (the engine keeps its keyboard).
int32_t SelectConfigSetKeyboard(CTypingEngine& engine, const std::vector<CDataConfigSet>& arrSets,
                                const std::string& strName);
