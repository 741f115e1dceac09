#pragma once
// The application speaks French (France); English (United States) is the
// other locale it supports. Qt's own French texts are installed for the
// standard controls (dialog buttons, pickers, tooltips).

#include <QList>
#include <QLocale>
#include <QStringList>

class QCoreApplication;

namespace localisation {

// fr_FR first, then en_US.
const QList<QLocale> &supportedLocales();

// Makes fr_FR the default locale and installs Qt's French translations.
// Returns the catalogues that were loaded (for the log and the tests).
QStringList applyFrench(QCoreApplication &app);

} // namespace localisation
