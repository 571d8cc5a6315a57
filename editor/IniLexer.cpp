#include "IniLexer.h"

#include <Qsci/qsciscintilla.h>

#include <QColor>
#include <QFont>

#include <algorithm>
#include <vector>

TIniLexer::TIniLexer(QObject* parent) : QsciLexerCustom(parent) {}

const char* TIniLexer::language() const
{
    return "INI";
}

QString TIniLexer::description(int style) const
{
    switch (style) {
        case isDefault:
            return QStringLiteral("Default");
        case isComment:
            return QStringLiteral("Comment");
        case isSection:
            return QStringLiteral("Section");
        case isKey:
            return QStringLiteral("Key");
        case isAssignment:
            return QStringLiteral("Assignment");
        case isString:
            return QStringLiteral("String");
        default:
            return {};
    }
}

QColor TIniLexer::defaultColor(int style) const
{
    switch (style) {
        case isComment:
            return QColor(0x00, 0x80, 0x00);
        case isSection:
            return QColor(0x00, 0x00, 0x80);
        case isKey:
            return QColor(0x80, 0x00, 0x00);
        case isAssignment:
            return QColor(0x80, 0x80, 0x80);
        case isString:
            return QColor(0x00, 0x00, 0xFF);
        default:
            return QColor(Qt::black);
    }
}

QFont TIniLexer::defaultFont(int style) const
{
    QFont font = QsciLexerCustom::defaultFont(style);
    if (style == isSection) font.setBold(true);
    if (style == isComment) font.setItalic(true);
    return font;
}

void TIniLexer::styleText(int start, int end)
{
    QsciScintilla* ed = editor();
    if (!ed || end <= start) return;
    // Styles never carry over a line end, so restyling from the start of the line is enough.
    const long line = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, start);
    const long from = ed->SendScintilla(QsciScintillaBase::SCI_POSITIONFROMLINE, line);
    // A key is only a key once its "=" is seen: never stop in the middle of a line.
    const long lastLine = ed->SendScintilla(QsciScintillaBase::SCI_LINEFROMPOSITION, end);
    const long to =
        std::max<long>(end, ed->SendScintilla(QsciScintillaBase::SCI_GETLINEENDPOSITION, lastLine));
    const long length = to - from;
    std::vector<char> text(static_cast<size_t>(length) + 1);
    ed->SendScintilla(QsciScintillaBase::SCI_GETTEXTRANGE, from, to, text.data());
    std::vector<uint8_t> styles(static_cast<size_t>(length));
    StyleIniText(std::string_view(text.data(), static_cast<size_t>(length)), styles.data());
    startStyling(static_cast<int>(from));
    ed->SendScintilla(QsciScintillaBase::SCI_SETSTYLINGEX, static_cast<unsigned long>(length),
                      reinterpret_cast<const char*>(styles.data()));
}
