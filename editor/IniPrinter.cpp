#include "IniPrinter.h"

#include <Qsci/qsciscintillabase.h>

#include <QMarginsF>
#include <QPainter>
#include <QPageLayout>

#include <cmath>

namespace {

// Hides the line numbers for the time of a print and shows them again afterwards.
class TLineNumbersHidden {
public:
    explicit TLineNumbersHidden(QsciScintillaBase& Editor)
        : Ed(Editor), Width(Editor.SendScintilla(QsciScintillaBase::SCI_GETMARGINWIDTHN, 0UL))
    {
        Ed.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, 0UL, 0L);
    }
    ~TLineNumbersHidden() { Ed.SendScintilla(QsciScintillaBase::SCI_SETMARGINWIDTHN, 0UL, Width); }
    TLineNumbersHidden(const TLineNumbersHidden&) = delete;
    TLineNumbersHidden& operator=(const TLineNumbersHidden&) = delete;

private:
    QsciScintillaBase& Ed;
    long Width;
};

}  // namespace

TIniPrinter::TIniPrinter() : QsciPrinter(QPrinter::HighResolution)
{
    setCopyCount(1);
    setFullPage(false);
    setMagnification(0);
    setWrapMode(QsciScintilla::WrapWord);
}

void TIniPrinter::Print(QsciScintillaBase& Editor)
{
    // The page set-up may have changed the margins; the bands are measured from these.
    setPageMargins(QMarginsF(LeftMm, HeaderMm, RightMm, FooterMm), QPageLayout::Millimeter);
    const TLineNumbersHidden hidden(Editor);
    if (!printRange(&Editor)) {
        const QString target = outputFormat() == QPrinter::PdfFormat
                                   ? QStringLiteral("file \"%1\"").arg(outputFileName())
                                   : QStringLiteral("printer \"%1\"").arg(printerName());
        throw EPrinterError(QStringLiteral("Printing failed: the %1 cannot be opened.")
                                .arg(target)
                                .toStdString());
    }
}

void TIniPrinter::formatPage(QPainter& painter, bool, QRect& area, int)
{
    const double dotsPerMm = painter.device()->logicalDpiY() / 25.4;
    const int top = static_cast<int>(std::lround((TopMm - HeaderMm) * dotsPerMm));
    const int bottom = static_cast<int>(std::lround((BottomMm - FooterMm) * dotsPerMm));
    area.adjust(0, top, 0, -bottom);
}
