#include "FileFilter.h"

QStringList QtNameFilters(const QString& Filter)
{
    QStringList result;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString pattern = p.trimmed();
            if (!pattern.isEmpty()) patterns << pattern;
        }
        QString name = parts[i].trimmed();
        // A description that already lists its patterns in brackets would show them twice.
        if (!name.endsWith(QLatin1Char(')')))
            name += QStringLiteral(" (%1)").arg(patterns.join(' '));
        result << name;
    }
    return result;
}
