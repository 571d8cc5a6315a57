#include "FileFilter.h"
#include "SearchOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogSearchOptions, TranslatesEachChoiceAndNothingElse)
{
    const struct {
        const char* Name;
        TFindOptions Dialog;
        TSearchOptions Expected;
    } cases[] = {
        {"down, nothing else", frDown, {}},
        {"up", {}, soBackwards},
        {"find next pressed, down", frDown | frFindNext, {}},
        {"whole word and match case", frDown | frWholeWord | frMatchCase,
         soWholeWord | soMatchCase},
        {"up, match case", frMatchCase, soBackwards | soMatchCase},
        {"replace pressed", frDown | frReplace, soReplace},
        {"replace all pressed, up", frReplaceAll, soBackwards | soReplaceAll},
        {"everything", frDown | frFindNext | frMatchCase | frWholeWord | frReplace | frReplaceAll,
         soMatchCase | soWholeWord | soReplace | soReplaceAll},
    };
    const TSearchOptions neverSet = soSelectedOnly | soEntireScope | soPrompt;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const TSearchOptions got = DialogSearchOptions(c.Dialog);
        EXPECT_EQ(got, c.Expected);
        EXPECT_FALSE(got & neverSet);
    }
}

TEST(QtNameFilters, TurnsPipeFiltersIntoQtFilters)
{
    const struct {
        const char* Filter;
        QStringList Expected;
    } cases[] = {
        {"Text Files|*.ini; *.txt", {"Text Files (*.ini *.txt)"}},
        {"Text Files|*.ini;*.txt|All files|*", {"Text Files (*.ini *.txt)", "All files (*)"}},
        {"Results (*.csv)|*.csv", {"Results (*.csv)"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Filter);
        EXPECT_EQ(QtNameFilters(QString::fromLatin1(c.Filter)), c.Expected);
    }
}

}  // namespace
