#include "FormPlacement.h"

#include "Placement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {

const char* const kOuterSizeFixName = "TarvoOuterSizeFix";

int StateNumber(Qt::WindowStates States)
{
    if (States & Qt::WindowMinimized) return 1;
    if (States & (Qt::WindowMaximized | Qt::WindowFullScreen)) return 2;
    return 0;
}

Qt::WindowStates StateFlags(int Number)
{
    // A number outside 0..2 (hand-edited) opens the window normally.
    switch (Number) {
        case 1:
            return Qt::WindowMinimized;
        case 2:
            return Qt::WindowMaximized;
        default:
            return Qt::WindowNoState;
    }
}

TPlacement CurrentPlacement(const QWidget* Form)
{
    const QRect frame = Form->frameGeometry();
    return TPlacement{frame.x(),      frame.y(),         frame.width(),
                      frame.height(), Form->isVisible(), StateNumber(Form->windowState())};
}

// What the window manager's frame adds to the client area; empty until the frame is known.
QSize FrameExtra(const QWidget* Form)
{
    return Form->frameGeometry().size() - Form->geometry().size();
}

// The stored size is the outer size, but a window that has not been shown yet has no frame to
// subtract. Once the window manager reports the frame, the client area is set so that the
// outer size is the stored one; without this the window would grow by its frame every run.
class TOuterSizeFix : public QObject {
public:
    TOuterSizeFix(QWidget* Form, QSize Outer) : QObject(Form), FOuter(Outer)
    {
        setObjectName(QLatin1String(kOuterSizeFixName));
        Form->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* E) override
    {
        const QEvent::Type t = E->type();
        if (FDone ||
            (t != QEvent::Show && t != QEvent::Move && t != QEvent::Resize && t != QEvent::Hide))
            return false;
        auto* form = static_cast<QWidget*>(Watched);
        const QSize extra = FrameExtra(form);
        if (t == QEvent::Hide || !extra.isNull()) {
            FDone = true;
            if (t != QEvent::Hide && form->windowState() == Qt::WindowNoState)
                form->resize(FOuter - extra);
            deleteLater();
        }
        return false;
    }

private:
    QSize FOuter;
    bool FDone = false;
};

}  // namespace

void RestoreFormPlacement(QWidget* Form, bool RestoreVisible, bool RestoreSize)
{
    delete Form->findChild<QObject*>(QLatin1String(kOuterSizeFixName), Qt::FindDirectChildrenOnly);
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without any screen there is nothing to fit to; the stored position is taken as it is.
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 1 << 20, 1 << 20);
    const TRestoredPlacement r =
        ReadPlacement(Form->objectName().toStdString(), CurrentPlacement(Form), RestoreVisible,
                      RestoreSize, area.width(), area.height());
    const TPlacement& p = r.Placement;

    Form->move(p.Left, p.Top);
    if (RestoreSize) {
        const QSize outer(p.Width, p.Height);
        const QSize extra = FrameExtra(Form);
        Form->resize(outer - extra);
        if (r.SizeFromStore && extra.isNull() && !Form->isVisible())
            new TOuterSizeFix(Form, outer);  // owned by Form, deletes itself when done
    }
    if (RestoreVisible) Form->setVisible(p.Visible);
    const Qt::WindowStates keep =
        Form->windowState() & ~(Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen);
    Form->setWindowState(keep | StateFlags(p.WinState));
}

void SaveFormPlacement(QWidget* Form)
{
    WritePlacement(Form->objectName().toStdString(), CurrentPlacement(Form));
}
