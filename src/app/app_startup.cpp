#include "app_startup.h"

#include "theme_controller.h"
#include "vessa_service.h"

#include <QDir>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>

#include <stdexcept>

AppStartup::AppStartup(VessaService &dataService, ThemeController &themeController, QObject *parent)
    : StartupSequence(parent)
{
    // Until the engine has its folder, the documents folder is where it
    // looks; in team mode the records are in no folder of this workstation.
    if (!dataService.sharedStorage())
        setDataFolder(QDir::toNativeSeparators(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));

    QPointer<AppStartup> self(this);
    QPointer<VessaService> service(&dataService);
    QPointer<ThemeController> theme(&themeController);
    setSteps({
        {tr("l'ouverture des données"),
         [self, service]() -> QCoro::Task<void> {
             if (!service)
                 throw std::runtime_error("the data service is gone");
             // Whether init() succeeds or not, the folder it chose is the one to show.
             auto showFolder = [&] {
                 if (!self || !service)
                     return;
                 // In team mode the records are on the server, in no folder here.
                 if (service->sharedStorage())
                     return;
                 if (const auto &home = service->engine().homeDir(); home && !home->empty())
                     self->setDataFolder(QDir::toNativeSeparators(QString::fromStdString(*home)));
             };
             try {
                 co_await service->init();
             } catch (...) {
                 showFolder();
                 throw;
             }
             showFolder();
         },
         tr("Un fichier de données est peut-être illisible ou endommagé : gardez-en une copie "
            "avant toute manipulation, puis relancez l'application.")},
        {tr("le chargement du thème"),
         [theme]() -> QCoro::Task<void> {
             if (theme)
                 co_await theme->loadTheme();
         },
         tr("Les préférences de l'application n'ont pas pu être lues.")},
        {tr("la préparation des formats de date"),
         []() -> QCoro::Task<void> {
             // The French calendar data ship inside the toolkit; touching them
             // here makes a broken installation fail now, on the splash
             // screen, rather than later on another one.
             const QLocale french(QLocale::French, QLocale::France);
             if (french.language() != QLocale::French || french.monthName(1).isEmpty())
                 throw std::runtime_error("French locale data are missing");
             co_return;
         }},
    });
}
