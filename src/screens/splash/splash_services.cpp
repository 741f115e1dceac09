// The splash screen's start-up steps for the application's own services.

#include "splash_controller.h"

#include <QDir>
#include <QStandardPaths>

#include "theme_controller.h"
#include "vessa_service.h"

void SplashController::useServices(QObject* dataService, QObject* themeController) {
  QList<Step> steps;
  if (auto* service = qobject_cast<VessaService*>(dataService)) {
    // Until the engine has its folder, the documents folder is where it looks.
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    setDataFolder(QDir::toNativeSeparators(documents));
    QPointer<SplashController> self(this);
    steps.append(Step{
        tr("l'ouverture des données"),
        [service, self]() -> QCoro::Task<void> {
          QPointer<VessaService> guard(service);
          // Whether init() succeeds or not, the folder it chose is the one to show.
          auto showFolder = [&] {
            if (!self || !guard) return;
            if (const auto& home = guard->engine().homeDir(); home && !home->empty())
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
           "avant toute manipulation, puis relancez l'application.")});
  }
  if (auto* theme = qobject_cast<ThemeController*>(themeController)) {
    steps.append(Step{tr("le chargement du thème"),
                      [theme]() -> QCoro::Task<void> { co_await theme->loadTheme(); },
                      tr("Les préférences de l'application n'ont pas pu être lues.")});
  }
  setSteps(std::move(steps));
}
