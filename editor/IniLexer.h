#pragma once

// Colouring of INI-style text in the editor. The rules live in IniSyntax; this class only asks
// the editor for the bytes that need styling and hands the styles back in one call.

#include "IniSyntax.h"

#include <Qsci/qscilexercustom.h>

class TIniLexer : public QsciLexerCustom {
    Q_OBJECT
public:
    explicit TIniLexer(QObject* parent = nullptr);

    const char* language() const override;
    QString description(int style) const override;
    void styleText(int start, int end) override;

    QColor defaultColor(int style) const override;
    QFont defaultFont(int style) const override;
};
