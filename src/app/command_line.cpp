/*
 * Runs one windowless mode on the event loop and turns its outcome into the exit code. run()
 * queues runMode(), which picks the mode from the option that is filled in, awaits it and passes
 * its code to QCoreApplication::exit(). Backup, restore and export go through onRegister(), which
 * opens the register, runs the mode's work and closes it again; a backup first asks a running copy
 * to do it, and a check never opens the register. Results go to standard output, refusals to
 * standard error.
 */
#include "command_line.h"

#include "backup_channel.h"
#include "backup_messages.h"
#include "backup_service.h"
#include "csv_export.h"
#include "register_adapters.h"
#include "maintenance_preference.h"
#include "register_export.h"
#include "user_message.h"
#include "vessa_service.h"
#include "write_operation.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QTimer>

#include <cstdio>
#include <exception>
#include <functional>

namespace command_line {
namespace {

// Flushed at once, so the text reaches a pipe or a log file in order with what the other stream
// writes.
void say(FILE *stream, const QString &text)
{
    std::fputs((text + QLatin1Char('\n')).toUtf8().constData(), stream);
    std::fflush(stream);
}

void fail(const QString &text)
{
    say(stderr, QStringLiteral("ornavel : ") + text);
}

// The manifest's time is shown in the workstation's local time, then one indented line per box
// with its label and number of records.
QString countsText(const backup::Manifest &manifest)
{
    const QLocale french(QLocale::French, QLocale::France);
    QString text = QStringLiteral("Sauvegarde du %1")
                       .arg(french.toString(manifest.createdAt.toLocalTime(),
                                            QStringLiteral("dd/MM/yyyy à HH:mm")));
    for (const backup::BoxEntry &box : manifest.boxes)
        text += QStringLiteral("\n  %1 : %2").arg(BackupService::boxLabel(box.name)).arg(box.records);
    return text;
}

// Opens the register as the splash screen does; the exit code when it cannot.
QCoro::Task<int> openRegister(VessaService &service)
{
    // Every failure is told here and becomes a code: kHeldElsewhere when another copy has the
    // register, kRefused for the rest. Callers have no exception to handle.
    std::exception_ptr failure;
    try {
        co_await service.init();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return kDone;
    fail(ornavel::userMessage(failure));
    co_return ornavel::isHeldByAnotherCopy(failure) ? kHeldElsewhere : kRefused;
}

// Opens the register, runs the work on it and closes it again; a refusal of
// the work is told with its French message.
QCoro::Task<int> onRegister(vessa::VessaImpl &engine, QString dataDir,
                            std::function<QCoro::Task<int>(VessaService &)> work,
                            ornavel::WriteOperation operation)
{
    // work is taken by value so that it lives in this coroutine's frame: a lambda coroutine reads
    // its captures from the lambda object, which must outlive each suspension.
    VessaService service(engine, dataDir);
    int code = co_await openRegister(service);
    if (code == kDone) {
        try {
            code = co_await work(service);
        } catch (...) {
            fail(ornavel::failureMessage(operation, std::current_exception()));
            code = kRefused;
        }
    }
    // Reached after a failed opening and a failed work too, since both end as a code. The close
    // cannot move into the handler: co_await is not allowed inside a catch block.
    co_await service.close();
    co_return code;
}

QCoro::Task<int> backupMode(vessa::VessaImpl &engine, AppOptions options)
{
    // The application may be running on the register all day: it writes the
    // backup itself when asked.
    const QString dataFolder = backup_channel::dataFolderFor(options.dataDir);
    if (QFileInfo::exists(dataFolder)) {
        // Any answer is final: an error from the running copy is reported and not tried again
        // here. Only when there is no answer does this process open the register itself, and if
        // the register is still held, openRegister() gives kHeldElsewhere.
        if (const auto answer = backup_channel::askForBackup(dataFolder, options.backupFile)) {
            if (!answer->written) {
                fail(answer->text);
                co_return kRefused;
            }
            say(stdout, answer->text);
            co_return kDone;
        }
    }
    // options is this coroutine's own copy and stays alive while it awaits, so the work may
    // capture it by reference. The other modes rely on the same thing.
    co_return co_await onRegister(
        engine, options.dataDir,
        [&options](VessaService &service) -> QCoro::Task<int> {
            BackupService backups(service);
            const backup::Manifest manifest = co_await backups.createBackup(options.backupFile);
            say(stdout, backup::messages::saved() + QLatin1Char(' ')
                            + QDir::toNativeSeparators(options.backupFile));
            say(stdout, countsText(manifest));
            co_return kDone;
        },
        ornavel::WriteOperation::backup);
}

QCoro::Task<int> checkMode(vessa::VessaImpl &engine, AppOptions options)
{
    // The check needs the codecs only: the register is not opened.
    registerRecordAdapters(engine);
    // The service only gives BackupService its engine: init() is not called, so there is nothing
    // to close, and a running copy does not stand in the way.
    VessaService service(engine, options.dataDir);
    BackupService backups(service);
    try {
        const BackupService::Plan plan = co_await backups.inspect(options.checkBackupFile);
        say(stdout, QStringLiteral("Sauvegarde valide : ") + QDir::toNativeSeparators(options.checkBackupFile));
        say(stdout, countsText(plan.manifest));
        co_return kDone;
    } catch (...) {
        fail(ornavel::failureMessage(ornavel::WriteOperation::checkBackup, std::current_exception()));
    }
    co_return kRefused;
}

QCoro::Task<int> restoreMode(vessa::VessaImpl &engine, AppOptions options)
{
    // Checked before the register is opened, so a forgotten --yes leaves everything untouched.
    if (!options.confirmed) {
        fail(QStringLiteral("la restauration remplace toutes les données actuelles : ajoutez --yes "
                            "pour la confirmer. Rien n'a été modifié."));
        co_return kRefused;
    }
    co_return co_await onRegister(
        engine, options.dataDir,
        [&options](VessaService &service) -> QCoro::Task<int> {
            BackupService backups(service);
            // inspect() comes first: if it throws, restore() is not reached and onRegister() tells
            // the reason.
            BackupService::Plan plan = co_await backups.inspect(options.restoreFile);
            // Copied before the plan is moved into restore(), because the counts are printed
            // afterwards.
            const backup::Manifest manifest = plan.manifest;
            co_await backups.restore(std::move(plan));
            say(stdout, backup::messages::restored());
            say(stdout, countsText(manifest));
            co_return kDone;
        },
        ornavel::WriteOperation::restore);
}

QCoro::Task<int> exportMode(vessa::VessaImpl &engine, AppOptions options)
{
    // An unknown name is refused before the register is opened, and so whether or not another copy
    // holds it.
    if (!register_export::registerNamed(options.exportRegister)) {
        fail(QStringLiteral("registre inconnu « %1 » (equipements, pannes, interventions, "
                            "collaborateurs ou articles).")
                 .arg(options.exportRegister));
        co_return kRefused;
    }
    co_return co_await onRegister(
        engine, options.dataDir,
        [&options](VessaService &service) -> QCoro::Task<int> {
            // The next maintenances as the screens show them, by the user's rule.
            service.setMaintenanceRule(maintenance_preference::load(options.settingsFile));
            // The list's own export action, without its dialog and message.
            CsvExport exporter;
            exporter.setService(&service);
            exporter.setRegisterName(options.exportRegister);
            QString error;
            // exportTo() reports failure by its return value and a text, not by an exception, so
            // the refusal is told here and not in onRegister().
            if (!exporter.exportTo(options.exportFile, &error)) {
                fail(error);
                co_return kRefused;
            }
            say(stdout, QStringLiteral("Fichier enregistré : ") + QDir::toNativeSeparators(options.exportFile));
            co_return kDone;
        },
        ornavel::WriteOperation::exportFile);
}

QCoro::Task<void> runMode(vessa::VessaImpl &engine, AppOptions options)
{
    // The tests follow one another, but parse() lets only one mode through, so their order decides
    // nothing. The last branch takes for granted that one of the four modes was asked.
    int code = kRefused;
    try {
        if (!options.backupFile.isEmpty())
            code = co_await backupMode(engine, options);
        else if (!options.checkBackupFile.isEmpty())
            code = co_await checkMode(engine, options);
        else if (!options.restoreFile.isEmpty())
            code = co_await restoreMode(engine, options);
        else
            code = co_await exportMode(engine, options);
    } catch (...) {
        // Nobody awaits this coroutine, so an exception that left it would be lost, exit() would
        // not be called and the event loop would go on forever.
        fail(ornavel::userMessage(std::current_exception()));
        code = kRefused;
    }
    QCoreApplication::exit(code);
}

} // namespace

int run(const AppOptions &options)
{
    vessa::VessaImpl &engine = vessa::Vessa();
    // Started from the event loop, so that its exit() reaches a running loop.
    QTimer::singleShot(0, [&engine, options] { runMode(engine, options); });
    // Returns the code that runMode() gave to exit().
    return QCoreApplication::exec();
}

} // namespace command_line
