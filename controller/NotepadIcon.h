#pragma once

#include <QIcon>

// The View button's picture: a 32 x 32 spiral notepad with ruled lines on a transparent ground.
QIcon NotepadIcon();
