#include "localisation.h"

#include <QCoreApplication>
#include <QDebug>
#include <QLibraryInfo>
#include <QTranslator>

namespace localisation {

const QList<QLocale> &supportedLocales()
{
    static const QList<QLocale> locales{QLocale(QLocale::French, QLocale::France),
                                        QLocale(QLocale::English, QLocale::UnitedStates)};
    return locales;
}

QStringList applyFrench(QCoreApplication &app)
{
    const QLocale french = supportedLocales().first();
    QLocale::setDefault(french);

    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    QStringList loaded;
    // qt_fr gathers the catalogues of every Qt module; qtbase_fr is loaded on
    // its own as well so that the base texts are there even without it.
    for (const char *catalogue : {"qtbase", "qt"}) {
        auto translator = new QTranslator(&app);
        if (translator->load(french, QString::fromLatin1(catalogue), QStringLiteral("_"), folder)) {
            app.installTranslator(translator);
            loaded << QString::fromLatin1(catalogue) + QStringLiteral("_fr");
        } else {
            delete translator;
        }
    }
    if (loaded.isEmpty())
        qWarning() << "No French translations of Qt found in" << folder;
    return loaded;
}

} // namespace localisation
