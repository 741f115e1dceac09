#pragma once
// Drives the splash screen: the logo's motion on a 5 ms timer, and the start-up
// sequence run once the first frame is on screen (open the data, load the theme
// preference, ready the date formats, fade the logo out, leave). A failing step
// stops the sequence and the motion and leaves a French message for the screen
// to show, instead of a logo that bounces forever.

#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QString>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <qcoro/qcorotask.h>

#include <exception>
#include <functional>

#include "splash_motion.h"
#include "startup_sequence.h"

class SplashController : public QObject {
  Q_OBJECT
  QML_ELEMENT
  Q_PROPERTY(qreal leftPosition READ leftPosition NOTIFY positionChanged)
  Q_PROPERTY(qreal topPosition READ topPosition NOTIFY positionChanged)
  Q_PROPERTY(qreal logoSize READ logoSize CONSTANT)
  Q_PROPERTY(QSizeF area READ area WRITE setArea NOTIFY areaChanged)
  Q_PROPERTY(bool logoVisible READ logoVisible NOTIFY logoVisibleChanged)
  Q_PROPERTY(Phase phase READ phase NOTIFY phaseChanged)
  Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY phaseChanged)
  Q_PROPERTY(QString errorDetail READ errorDetail NOTIFY phaseChanged)
  // What the user can do about the failure, in French.
  Q_PROPERTY(QString explanation READ explanation NOTIFY phaseChanged)
  // The start failed on the team server: the user may turn team mode off
  // (the settings dialog is out of reach until a start succeeds).
  Q_PROPERTY(bool teamModeFailure READ teamModeFailure NOTIFY phaseChanged)
  Q_PROPERTY(QString dataFolder READ dataFolder WRITE setDataFolder NOTIFY dataFolderChanged)
  // The application's start-up steps (the shell's `Startup`).
  Q_PROPERTY(StartupSequence* sequence READ sequence WRITE setSequence NOTIFY sequenceChanged)
  // Shortened by tests; the screen keeps 2800 and 3000 ms.
  Q_PROPERTY(int fadeDelay READ fadeDelay WRITE setFadeDelay NOTIFY delaysChanged)
  Q_PROPERTY(int leaveDelay READ leaveDelay WRITE setLeaveDelay NOTIFY delaysChanged)
  Q_PROPERTY(bool moving READ moving NOTIFY movingChanged)

 public:
  enum class Phase { Idle, Initialising, Waiting, Finished, Failed };
  Q_ENUM(Phase)

  static constexpr int kMotionPeriodMs = 5;

  using Step = StartupStep;

  explicit SplashController(QObject* parent = nullptr);
  ~SplashController() override;

  qreal leftPosition() const { return motion_.left; }
  qreal topPosition() const { return motion_.top; }
  qreal logoSize() const { return SplashMotion::kLogoSize; }
  QSizeF area() const { return area_; }
  void setArea(const QSizeF& area);
  bool logoVisible() const { return logoVisible_; }
  Phase phase() const { return phase_; }
  QString errorMessage() const { return errorMessage_; }
  QString errorDetail() const { return errorDetail_; }
  QString explanation() const { return explanation_; }
  bool teamModeFailure() const { return teamModeFailure_; }
  QString dataFolder() const { return dataFolder_; }
  void setDataFolder(const QString& folder);
  int fadeDelay() const { return fadeDelay_; }
  void setFadeDelay(int ms);
  int leaveDelay() const { return leaveDelay_; }
  void setLeaveDelay(int ms);
  bool moving() const { return motionTimer_.isActive(); }

  // The steps run before the fade come from the sequence; the data folder
  // shown on failure follows it.
  StartupSequence* sequence() const { return sequence_; }
  void setSequence(StartupSequence* sequence);

  // The advice shown for a failure: data held by another running copy of the
  // application is told apart from the step's own advice.
  static QString adviceFor(std::exception_ptr error, const QString& stepAdvice);

  // Puts the logo at (50, 50) with steps (2, 2) and starts the motion timer.
  Q_INVOKABLE void start();
  // One motion step inside the current area.
  Q_INVOKABLE void updatePosition();
  // Runs the start-up sequence; called once the first frame is drawn. Returns
  // at once; finished() or the Failed phase follow.
  Q_INVOKABLE void beginInitialisation();
  // The screen is going away: stop the motion and drop every later callback.
  Q_INVOKABLE void dispose();
  // Turns team mode off in the preference file (`settingsFile`, empty: the
  // application's store), so that the next start opens this workstation's
  // register; the explanation then says so. False when it could not be
  // stored.
  Q_INVOKABLE bool turnOffTeamMode(const QString& settingsFile);

  // The sequence itself, for callers that want to await it.
  QCoro::Task<void> initializeAndNavigate();

 signals:
  void positionChanged();
  void areaChanged();
  void logoVisibleChanged();
  void phaseChanged();
  void dataFolderChanged();
  void sequenceChanged();
  void delaysChanged();
  void movingChanged();
  // Time to replace the splash screen with the dashboard.
  void finished();

 private:
  void setPhase(Phase phase);
  void fail(const Step& step, std::exception_ptr error);
  void stopMotion();

  SplashMotion motion_;
  QSizeF area_;
  QTimer motionTimer_;
  bool logoVisible_ = true;
  bool shown_ = true;
  bool started_ = false;
  Phase phase_ = Phase::Idle;
  QString errorMessage_;
  QString errorDetail_;
  QString explanation_;
  bool teamModeFailure_ = false;
  QString dataFolder_;
  int fadeDelay_ = 2800;
  int leaveDelay_ = 3000;
  QPointer<StartupSequence> sequence_;
  QMetaObject::Connection folderFollower_;
};
