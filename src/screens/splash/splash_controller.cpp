/*
 * Runs the splash screen: a timer moves the logo while a coroutine carries out the start-up
 * sequence, then waits for the fade and the departure. start() drives only the motion and
 * beginInitialisation() only the sequence, so the two are called separately. A failed step stops
 * the motion and leaves its texts for the screen to read; success ends with finished(). dispose()
 * clears shown_, which silences the fade and finished() while the coroutine is still waiting.
 */
#include "splash_controller.h"

#include "team_settings.h"

#include <QDebug>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <exception>

#include "user_message.h"

SplashController::SplashController(QObject* parent) : QObject(parent) {
  motionTimer_.setInterval(kMotionPeriodMs);
  motionTimer_.setTimerType(Qt::PreciseTimer);
  connect(&motionTimer_, &QTimer::timeout, this, [this] {
    if (shown_) updatePosition();
  });
}

SplashController::~SplashController() { dispose(); }

void SplashController::setArea(const QSizeF& area) {
  if (area == area_) return;
  area_ = area;
  emit areaChanged();
}

void SplashController::setDataFolder(const QString& folder) {
  if (folder == dataFolder_) return;
  dataFolder_ = folder;
  emit dataFolderChanged();
}

// Both delays are read when the Waiting phase begins; a change made after that has no effect on
// the running sequence.
void SplashController::setFadeDelay(int ms) {
  if (ms == fadeDelay_) return;
  fadeDelay_ = ms;
  emit delaysChanged();
}

void SplashController::setLeaveDelay(int ms) {
  if (ms == leaveDelay_) return;
  leaveDelay_ = ms;
  emit delaysChanged();
}

void SplashController::setSequence(StartupSequence* sequence) {
  if (sequence == sequence_) return;
  disconnect(folderFollower_);
  sequence_ = sequence;
  // The folder is copied at once, since the signal only reports later changes. With a null
  // sequence the last folder stays.
  if (sequence_) {
    setDataFolder(sequence_->dataFolder());
    folderFollower_ = connect(sequence_, &StartupSequence::dataFolderChanged, this,
                              [this] { setDataFolder(sequence_->dataFolder()); });
  }
  emit sequenceChanged();
}

// Calling this while the logo moves restarts the motion from its initial state, without a second
// movingChanged.
void SplashController::start() {
  motion_ = SplashMotion{};
  emit positionChanged();
  if (!motionTimer_.isActive()) {
    motionTimer_.start();
    emit movingChanged();
  }
}

void SplashController::updatePosition() {
  motion_.step(area_);
  emit positionChanged();
}

void SplashController::beginInitialisation() {
  if (started_) return;  // once per screen, whatever the frames do
  started_ = true;
  // Nobody awaits the sequence; its outcome comes back as signals.
  initializeAndNavigate();
}

void SplashController::dispose() {
  shown_ = false;
  stopMotion();
}

void SplashController::stopMotion() {
  if (motionTimer_.isActive()) {
    motionTimer_.stop();
    emit movingChanged();
  }
}

void SplashController::setPhase(Phase phase) {
  if (phase == phase_) return;
  phase_ = phase;
  emit phaseChanged();
}

// The first match wins: a data folder held by another copy, then the team server, and otherwise
// the advice that came with the failed step.
QString SplashController::adviceFor(std::exception_ptr error, const QString& stepAdvice) {
  if (ornavel::isHeldByAnotherCopy(error))
    return tr("Les données sont déjà ouvertes par une autre copie de l'application sur cet "
              "ordinateur : fermez-la, puis relancez l'application.");
  if (ornavel::isTeamServerProblem(error))
    return tr("Ce poste travaille en mode équipe, sur le serveur partagé du site : vérifiez que "
              "le serveur est démarré et joignable depuis ce poste, puis relancez l'application. "
              "Rien n'a été ouvert ni modifié sur ce poste.");
  return stepAdvice;
}

void SplashController::fail(const Step& step, std::exception_ptr error) {
  stopMotion();
  errorMessage_ = tr("Le démarrage a échoué pendant %1.").arg(step.description);
  errorDetail_ = ornavel::userMessage(error);
  qWarning().noquote() << "Start-up failed during" << step.description << ":"
                       << ornavel::technicalText(error);
  explanation_ = adviceFor(error, step.advice);
  teamModeFailure_ = ornavel::isTeamServerProblem(error);
  // The phase is set directly and announced last, so whoever reacts to phaseChanged finds the
  // message, detail, explanation and team flag already filled in.
  phase_ = Phase::Failed;
  emit phaseChanged();
}

QCoro::Task<void> SplashController::initializeAndNavigate() {
  // Every await below may outlive the screen: the guard tells us it is gone.
  QPointer<SplashController> self(this);
  setPhase(Phase::Initialising);

  // Without a sequence there is nothing to initialise and the screen goes straight to Waiting.
  if (sequence_) {
    const std::optional<StartupFailure> failure = co_await sequence_->run();
    if (!self) co_return;
    if (failure) {
      fail(failure->step, failure->error);
      co_return;
    }
  }

  setPhase(Phase::Waiting);
  // The fade and the departure are timed from the same moment, so the logo
  // has just finished fading when the dashboard arrives.
  QTimer::singleShot(fadeDelay_, this, [this] {
    if (shown_ && logoVisible_) {
      logoVisible_ = false;
      emit logoVisibleChanged();
    }
  });
  // This wait starts together with the fade timer: with a fade delay of 1000 and a leave delay of
  // 1600, the logo has 600 ms to fade.
  co_await QCoro::sleepFor(std::chrono::milliseconds(leaveDelay_));
  if (!self) co_return;
  stopMotion();
  // The guard above covers a destroyed screen; this covers one that still exists but was disposed
  // of during the wait, which must not announce finished().
  if (!shown_) co_return;
  setPhase(Phase::Finished);
  emit finished();
}

bool SplashController::turnOffTeamMode(const QString& settingsFile) {
  TeamModePreference preference = TeamModePreference::load(settingsFile);
  preference.enabled = false;
  // When the file cannot be written, the failure state and its explanation stay as they were.
  if (!preference.store(settingsFile)) return false;
  teamModeFailure_ = false;
  explanation_ = tr("Le mode équipe est désactivé : au prochain démarrage, l'application ouvrira "
                    "le registre de ce poste. Relancez-la.");
  // The phase itself is unchanged; the signal is sent so that the new explanation and the cleared
  // team flag are read again.
  emit phaseChanged();
  return true;
}
