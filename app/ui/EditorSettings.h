#pragma once

#include "app/ui/ViewEditorTT.h"
#include "data/DataConfigSet.h"
#include "data/DataSettings.h"
#include "views/ui/EditorLook.h"

#include <vector>

#include <QColor>
#include <QFont>

// The student's settings as the windows draw them.

// The editor's display parameters from the settings and the metronome period (ms, 0 none).
SEditorDisplayParameters DisplayParametersFromSettings(const CDataSettings& settings, int nMetronomeMs);

// The keyboard of the configuration set named strName (exact, case-sensitive, the first in
// load order) for the editor; false when no set has that name. The pointers point into
// arrSets, which must outlive their use.
bool FindEditorKeyboard(const std::vector<CDataConfigSet>& arrSets, const std::string& strName,
                        SEditorKeyboard& keyboard);
