// The application object's last-resort handler and the message/beep hooks: an exception that
// escapes an event handler becomes one message box captioned with the title, and the program
// carries on.

#include "Application.h"
#include "Dialogs.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <stdexcept>

namespace {
class TThrowingEdit : public QLineEdit {
protected:
    void keyPressEvent(QKeyEvent* E) override
    {
        if (E->key() == Qt::Key_F5) throw std::runtime_error("key handler failed");
        QLineEdit::keyPressEvent(E);
    }
};
}  // namespace

class TstApplication : public QObject {
    Q_OBJECT
    std::vector<TMessageRequest> Messages;

private slots:
    void init()
    {
        Messages.clear();
        SetMessageHook([this](const TMessageRequest& R) {
            Messages.push_back(R);
            return (R.Buttons & mbCancel) ? mrCancel : mrOk;
        });
    }
    void cleanup() { SetMessageHook({}); }

    void exceptionFromAClickIsShownAndTheButtonStaysUsable()
    {
        QPushButton button("Go");
        int clicks = 0;
        QObject::connect(&button, &QPushButton::clicked, [&] {
            ++clicks;
            throw std::runtime_error("Cannot reach the server.");
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(Messages.size(), size_t(2));
        QCOMPARE(Messages[0].Text, QString("Cannot reach the server."));
        QCOMPARE(Messages[0].Caption, QString("TarvoControl"));
        QCOMPARE(Messages[0].Buttons, unsigned(mbOK));
        QVERIFY(!button.isDown());
    }

    void exceptionFromAKeyHandlerIsShownAndTypingGoesOn()
    {
        TThrowingEdit edit;
        edit.show();
        QTest::keyClick(&edit, Qt::Key_F5);
        QTest::keyClicks(&edit, "ok");
        QCOMPARE(edit.text(), QString("ok"));
        QCOMPARE(Messages.size(), size_t(1));
        QCOMPARE(Messages[0].Text, QString("key handler failed"));
    }

    void guardedSlotReportsAndReturns()
    {
        bool after = false;
        Guarded([] { throw 42; });
        Guarded([&] { after = true; });
        QVERIFY(after);
        QCOMPARE(Messages.size(), size_t(1));
        QCOMPARE(Messages[0].Text, QString("Unknown error"));
    }

    void messageDlgReturnsTheAnswerAndBeepGoesToItsHook()
    {
        QCOMPARE(MessageDlg("Save?", TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel), mrCancel);
        QCOMPARE(Messages.back().Type, TMsgDlgType::mtConfirmation);
        int beeps = 0;
        const TBeepHook previous = SetBeepHook([&] { ++beeps; });
        MessageBeep();
        SetBeepHook(previous);
        QCOMPARE(beeps, 1);
    }
};

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    app.SetTitle("TarvoControl");
    TstApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "ApplicationTest.moc"
