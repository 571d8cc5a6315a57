#include "NotepadIcon.h"

#include <QPainter>
#include <QPixmap>

QIcon NotepadIcon()
{
    // Drawn from the classic 16-colour palette so it reads the same on any theme.
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing, false);

    // The page with its shadow.
    p.fillRect(QRect(7, 6, 21, 24), QColor(0x80, 0x80, 0x80));
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawRect(QRect(5, 4, 21, 24));

    // Ruled lines and the red margin.
    p.setPen(QColor(0x00, 0x00, 0xFF));
    for (int y = 11; y <= 25; y += 3) p.drawLine(7, y, 24, y);
    p.setPen(QColor(0xFF, 0x00, 0x00));
    p.drawLine(10, 8, 10, 27);

    // The spiral binding across the top.
    p.setBrush(Qt::NoBrush);
    for (int x = 7; x <= 23; x += 4) {
        p.setPen(QColor(0x00, 0x00, 0x00));
        p.drawArc(QRect(x, 1, 3, 6), 0, 180 * 16);
        p.setPen(QColor(0xC0, 0xC0, 0xC0));
        p.drawPoint(x + 1, 4);
    }
    p.end();
    return QIcon(pixmap);
}
