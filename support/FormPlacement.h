#pragma once

// A window's position, size, visibility and state, kept per user in the settings store under
// the window's object name.

class QWidget;

void RestoreFormPlacement(QWidget* Form, bool RestoreVisible, bool RestoreSize);
void SaveFormPlacement(QWidget* Form);
