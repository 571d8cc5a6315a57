#include "Dialogs.h"

#include "Application.h"

#include <QApplication>
#include <QMessageBox>

#include <utility>

namespace {

TModalResult ShowBox(const TMessageRequest& R)
{
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    switch (R.Type) {
    case TMsgDlgType::mtWarning: icon = QMessageBox::Warning; break;
    case TMsgDlgType::mtError: icon = QMessageBox::Critical; break;
    case TMsgDlgType::mtInformation: icon = QMessageBox::Information; break;
    case TMsgDlgType::mtConfirmation: icon = QMessageBox::Question; break;
    case TMsgDlgType::mtCustom: break;
    }
    QMessageBox box(icon, R.Caption, R.Text, QMessageBox::NoButton, QApplication::activeWindow());
    if (R.Buttons & mbYes) box.addButton(QMessageBox::Yes);
    if (R.Buttons & mbNo) box.addButton(QMessageBox::No);
    if (R.Buttons & mbOK) box.addButton(QMessageBox::Ok);
    if (R.Buttons & mbCancel) box.addButton(QMessageBox::Cancel);
    if (!R.Detail.isEmpty()) box.setDetailedText(R.Detail);
    switch (box.exec()) {
    case QMessageBox::Yes: return mrYes;
    case QMessageBox::No: return mrNo;
    case QMessageBox::Ok: return mrOk;
    case QMessageBox::Cancel: return mrCancel;
    default: return (R.Buttons & mbCancel) ? mrCancel : mrNone;
    }
}

TMessageHook& MessageHook()
{
    static TMessageHook hook;
    return hook;
}

TBeepHook& BeepHook()
{
    static TBeepHook hook;
    return hook;
}

TModalResult Show(TMessageRequest R)
{
    R.Caption = ApplicationTitle();
    if (const auto& hook = MessageHook()) return hook(R);
    return ShowBox(R);
}

}  // namespace

TMessageHook SetMessageHook(TMessageHook Hook) { return std::exchange(MessageHook(), std::move(Hook)); }

TBeepHook SetBeepHook(TBeepHook Hook) { return std::exchange(BeepHook(), std::move(Hook)); }

void ShowMessage(const QString& Text) { Show({{}, Text, {}, TMsgDlgType::mtCustom, mbOK}); }

void ShowMessageDetailed(const QString& Text, const QString& Detail)
{
    Show({{}, Text, Detail, TMsgDlgType::mtCustom, mbOK});
}

TModalResult MessageDlg(const QString& Text, TMsgDlgType Type, unsigned Buttons)
{
    return Show({{}, Text, {}, Type, Buttons});
}

void MessageBeep()
{
    if (const auto& hook = BeepHook())
        hook();
    else
        QApplication::beep();
}
