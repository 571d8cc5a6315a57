#pragma once

// The modeless replace dialog: the find dialog with a replacement text and the Replace and
// Replace All buttons, both reported by OnReplace() with frReplace or frReplaceAll set.

#include "FindDialog.h"

class TReplaceDialog : public TFindDialog {
    Q_OBJECT
public:
    explicit TReplaceDialog(QWidget* parent = nullptr) : TFindDialog(parent, true) {}
};
