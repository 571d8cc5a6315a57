#pragma once

// The modeless find dialog: the text to find, whole word, match case, up or down, and Find
// Next. Its owner reads FindText() and Options() when OnFind() arrives; Options() then holds
// the choices and the button pressed (frFindNext). TReplaceDialog adds the replace row.

#include "SearchOptions.h"

#include <QDialog>

class QCheckBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TFindDialog : public QDialog {
    Q_OBJECT
public:
    explicit TFindDialog(QWidget* parent = nullptr) : TFindDialog(parent, false) {}

    QString FindText() const;
    void SetFindText(const QString& Text);
    QString ReplaceText() const;
    void SetReplaceText(const QString& Text);
    TFindOptions Options() const;
    void SetOptions(TFindOptions Options);

    // Shows the dialog without blocking, with its find text selected.
    void Execute();

signals:
    void OnFind();
    void OnReplace();

protected:
    TFindDialog(QWidget* parent, bool WithReplace);

private:
    void Press(TFindOption Button);
    void UpdateButtons();

    QLineEdit* FindEd = nullptr;
    QLineEdit* ReplaceEd = nullptr;
    QCheckBox* WholeWordBox = nullptr;
    QCheckBox* MatchCaseBox = nullptr;
    QRadioButton* UpBtn = nullptr;
    QRadioButton* DownBtn = nullptr;
    QPushButton* FindNextBtn = nullptr;
    QPushButton* ReplaceBtn = nullptr;
    QPushButton* ReplaceAllBtn = nullptr;
    TFindOptions FPressed;
};
