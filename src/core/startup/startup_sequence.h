#pragma once
// The steps the application takes before its first real screen (open the
// data, load the theme preference, ready the date formats), each with what the
// user is told if it fails. The shell defines them; the splash screen runs
// them with its animation, the screenshot runner runs them plainly.

#include <QList>
#include <QObject>
#include <QString>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>
#include <optional>

struct StartupStep {
  // What was being done, as it completes "Le démarrage a échoué pendant …":
  // "l'ouverture des données".
  QString description;
  std::function<QCoro::Task<void>()> run;
  // What may help when this step fails.
  QString advice = {};
};

// A failed step, with the error it raised.
struct StartupFailure {
  StartupStep step;
  std::exception_ptr error;
};

class StartupSequence : public QObject {
  Q_OBJECT
  // Where the data live; known for sure once the data are open.
  Q_PROPERTY(QString dataFolder READ dataFolder NOTIFY dataFolderChanged)

 public:
  explicit StartupSequence(QObject* parent = nullptr) : QObject(parent) {}
  explicit StartupSequence(QList<StartupStep> steps, QObject* parent = nullptr)
      : QObject(parent), steps_(std::move(steps)) {}

  const QList<StartupStep>& steps() const { return steps_; }
  void setSteps(QList<StartupStep> steps) { steps_ = std::move(steps); }

  QString dataFolder() const { return dataFolder_; }
  void setDataFolder(const QString& folder);

  // Runs the steps in order and stops at the first that fails: the failure,
  // or nothing when every step succeeded. Never throws.
  QCoro::Task<std::optional<StartupFailure>> run() const;

 signals:
  void dataFolderChanged();

 private:
  QList<StartupStep> steps_;
  QString dataFolder_;
};
