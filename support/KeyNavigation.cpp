#include "KeyNavigation.h"

#include <QLineEdit>
#include <QWidget>

void HandleEditKeyNavigation(QWidget* Form, int& Key)
{
    if (qobject_cast<QLineEdit*>(Form->focusWidget())) MoveFocusForKey(Form, Key);
}

void MoveFocusForKey(QWidget* Form, int& Key)
{
    switch (Key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Down: SelectNextControl(Form, true); break;
    case Qt::Key_Up: SelectNextControl(Form, false); break;
    default: return;
    }
    Key = 0;
}

void SelectNextControl(QWidget* Form, bool Forward)
{
    QWidget* start = Form->focusWidget() ? Form->focusWidget() : Form;
    QWidget* w = start;
    // The focus chain is circular, so walking it wraps at the ends by itself; it is bounded by
    // one full turn in case nothing else can take the focus.
    do {
        w = Forward ? w->nextInFocusChain() : w->previousInFocusChain();
        if (w->window() == Form && w != Form && (w->focusPolicy() & Qt::TabFocus)
            && w->isEnabled() && w->isVisibleTo(Form)) {
            w->setFocus(Forward ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    } while (w != start);
}
