#pragma once

// The editor's printer: prints the whole text with the editor's colouring, fonts and tab width
// on white paper, with fixed margins and empty header and footer bands. The printer set-up
// dialog works on this object, so the chosen printer and page stay between prints.

#include <Qsci/qsciprinter.h>

#include <stdexcept>

class QsciScintillaBase;

class EPrinterError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TIniPrinter : public QsciPrinter {
public:
    // Millimetres from the paper's edges. The header band runs from HeaderMm to TopMm, the
    // footer band from FooterMm to BottomMm; both hold no text.
    static constexpr double LeftMm = 25, RightMm = 15, TopMm = 25, BottomMm = 25;
    static constexpr double HeaderMm = 15, FooterMm = 15;

    TIniPrinter();

    // Prints every page of Editor's text, without its line numbers. Raises EPrinterError when
    // the printer cannot be opened (no printer, no writable output file).
    void Print(QsciScintillaBase& Editor);

    void formatPage(QPainter& painter, bool drawing, QRect& area, int pagenr) override;
};
