#include "EditorSearch.h"

#include <Qsci/qsciscintillabase.h>

#include <QByteArray>
#include <QString>

namespace {

using Sci = QsciScintillaBase;

class TTargetSearch {
public:
    TTargetSearch(Sci& Editor, const QByteArray& Search, bool Backwards)
        : Ed(Editor), Pattern(Search), Back(Backwards)
    {
    }

    // Start of the first match between From and the end (the start, backwards), or -1.
    long Find(long From) const
    {
        const long limit = Back ? 0 : Send(Sci::SCI_GETLENGTH);
        Send(Sci::SCI_SETTARGETRANGE, static_cast<unsigned long>(From), limit);
        return Ed.SendScintilla(Sci::SCI_SEARCHINTARGET, static_cast<uintptr_t>(Pattern.size()),
                                Pattern.constData());
    }
    long TargetStart() const { return Send(Sci::SCI_GETTARGETSTART); }
    long TargetEnd() const { return Send(Sci::SCI_GETTARGETEND); }
    // Replaces the last match; the target then covers the new text.
    void Replace(const QByteArray& With) const
    {
        Ed.SendScintilla(Sci::SCI_REPLACETARGET, static_cast<uintptr_t>(With.size()),
                         With.constData());
    }
    long Send(unsigned Msg, unsigned long W = 0, long L = 0) const
    {
        return Ed.SendScintilla(Msg, W, L);
    }

private:
    Sci& Ed;
    QByteArray Pattern;
    bool Back;
};

}  // namespace

int SearchReplace(QsciScintillaBase& Editor, const QString& Search, const QString& Replace,
                  TSearchOptions Options)
{
    if (Search.isEmpty()) return 0;
    const bool back = Options.testFlag(soBackwards);
    const bool replaceAll = Options.testFlag(soReplaceAll);
    const bool replacing = replaceAll || Options.testFlag(soReplace);
    const TTargetSearch search(Editor, Search.toUtf8(), back);

    unsigned long flags = 0;
    if (Options.testFlag(soMatchCase)) flags |= Sci::SCFIND_MATCHCASE;
    if (Options.testFlag(soWholeWord)) flags |= Sci::SCFIND_WHOLEWORD;
    search.Send(Sci::SCI_SETSEARCHFLAGS, flags);

    const long selStart = search.Send(Sci::SCI_GETSELECTIONSTART);
    const long selEnd = search.Send(Sci::SCI_GETSELECTIONEND);
    // Find moves on past a selected match; a replace starts on its near side so that a match
    // just found is the one replaced.
    long from = replacing ? (back ? selEnd : selStart) : (back ? selStart : selEnd);

    if (!replacing) {
        if (search.Find(from) < 0) return 0;
        // Backwards the caret goes to the front of the match, so the next search passes it.
        const long start = search.TargetStart(), end = search.TargetEnd();
        search.Send(Sci::SCI_SETSEL, static_cast<unsigned long>(back ? end : start),
                    back ? start : end);
        return 1;
    }

    const QByteArray with = Replace.toUtf8();
    int count = 0;
    search.Send(Sci::SCI_BEGINUNDOACTION);
    while (search.Find(from) >= 0) {
        search.Replace(with);
        ++count;
        from = back ? search.TargetStart() : search.TargetEnd();
        if (!replaceAll || (back && from == 0)) break;
    }
    search.Send(Sci::SCI_ENDUNDOACTION);
    if (count > 0) search.Send(Sci::SCI_GOTOPOS, static_cast<unsigned long>(from));
    return count;
}
