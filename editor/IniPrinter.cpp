#include "IniPrinter.h"

#include <Qsci/qsciscintillabase.h>

#include <QMarginsF>
#include <QPageLayout>
#include <QPainter>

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
    // Every page, whatever range a print dialog left behind.
    setPrintRange(AllPages);
    setFromTo(0, 0);
    const TLineNumbersHidden hidden(Editor);
    // Opened here, not inside printRange, which would report success for a printer or file it
    // could not open.
    QPainter painter;
    if (!painter.begin(this)) {
        const bool toFile = outputFormat() == QPrinter::PdfFormat;
        const QString target = toFile ? outputFileName() : printerName();
        QString text = QStringLiteral("Printing failed: no printer has been chosen.");
        if (!target.isEmpty())
            text =
                (toFile ? QStringLiteral("Printing failed: the file \"%1\" cannot be written.")
                        : QStringLiteral("Printing failed: the printer \"%1\" cannot be opened."))
                    .arg(target);
        throw EPrinterError(text.toStdString());
    }
    printRange(&Editor, painter);
    if (!painter.end())
        throw EPrinterError("Printing failed: the print job could not be finished.");
}

void TIniPrinter::formatPage(QPainter& painter, bool, QRect& area, int)
{
    const double dotsPerMm = painter.device()->logicalDpiY() / 25.4;
    const int top = static_cast<int>(std::lround((TopMm - HeaderMm) * dotsPerMm));
    const int bottom = static_cast<int>(std::lround((BottomMm - FooterMm) * dotsPerMm));
    area.adjust(0, top, 0, -bottom);
}
