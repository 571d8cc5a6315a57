#pragma once

// Enter and the Up/Down arrows move the focus between the edit boxes of a window, the way a
// dialog's next-control request does.

class QWidget;

// When the window's focused control is an edit box, hands the key to MoveFocusForKey.
void HandleEditKeyNavigation(QWidget* Form, int& Key);

// Enter and Down move to the next control in tab order, Up to the previous one, wrapping at the
// ends; the key is then consumed (set to 0). Other keys pass unchanged.
void MoveFocusForKey(QWidget* Form, int& Key);

// Moves the focus to the next (or previous) control of Form that accepts focus by tab.
void SelectNextControl(QWidget* Form, bool Forward);
