#pragma once

// The editor's search and replace: from the caret, forwards or backwards, never wrapping
// round. The pure-text options are the editor's (TSearchOptions); soSelectedOnly, soEntireScope
// and soPrompt are not offered and are ignored.

#include "SearchOptions.h"

class QsciScintillaBase;
class QString;

// Searches for Search from the caret. Without soReplace or soReplaceAll the match found is
// selected. soReplace replaces the next match, soReplaceAll every match up to the end (the
// start, backwards) as one undo step; the caret ends after the last text replaced (before it,
// backwards). A search starts after a selected match (before it, backwards) so that Find Next
// moves on, while a replace starts at the selection so that a match just found is the one
// replaced. Returns the number of matches found or replaced; 0 for an empty Search.
int SearchReplace(QsciScintillaBase& Editor, const QString& Search, const QString& Replace,
                  TSearchOptions Options);
