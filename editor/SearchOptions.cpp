#include "SearchOptions.h"

TSearchOptions DialogSearchOptions(TFindOptions Dialog)
{
    TSearchOptions result;
    if (!Dialog.testFlag(frDown)) result |= soBackwards;
    if (Dialog.testFlag(frMatchCase)) result |= soMatchCase;
    if (Dialog.testFlag(frWholeWord)) result |= soWholeWord;
    if (Dialog.testFlag(frReplace)) result |= soReplace;
    if (Dialog.testFlag(frReplaceAll)) result |= soReplaceAll;
    return result;
}
