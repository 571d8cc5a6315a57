#pragma once

// The options a find or replace dialog reports and the options the editor's search takes, and
// the one translation between them.

#include <QFlags>

// What the find and replace dialogs report: the choices on the dialog and the button pressed.
enum TFindOption : unsigned {
    frDown = 1u << 0,      // "Down" chosen; without it the search goes up
    frFindNext = 1u << 1,  // "Find Next" pressed
    frMatchCase = 1u << 2,
    frWholeWord = 1u << 3,
    frReplace = 1u << 4,     // "Replace" pressed
    frReplaceAll = 1u << 5,  // "Replace All" pressed
};
Q_DECLARE_FLAGS(TFindOptions, TFindOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFindOptions)

// What the editor's search understands. The last three exist for the editor's sake; the
// dialogs never ask for them.
enum TSearchOption : unsigned {
    soBackwards = 1u << 0,
    soMatchCase = 1u << 1,
    soWholeWord = 1u << 2,
    soReplace = 1u << 3,
    soReplaceAll = 1u << 4,
    soSelectedOnly = 1u << 5,
    soEntireScope = 1u << 6,
    soPrompt = 1u << 7,
};
Q_DECLARE_FLAGS(TSearchOptions, TSearchOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TSearchOptions)

// The dialog's choices as search options: backwards unless frDown, then match case, whole word,
// replace and replace all as chosen; never anything else, so a search always runs from the
// caret over the rest of the text.
TSearchOptions DialogSearchOptions(TFindOptions Dialog);
