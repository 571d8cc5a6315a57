#pragma once

// File-dialog filters written the short way, "Text Files|*.ini; *.txt|All|*", turned into the
// name filters of Qt's file dialogs ("Text Files (*.ini *.txt)", "All (*)").

#include <QStringList>

QStringList QtNameFilters(const QString& Filter);
