/*
 * Runs a planning report as a print job and opens the print dialog on it over the screen being
 * pictured. The register's reservations are used when there are some, otherwise a sample week
 * built around the register's own people. The job is started before the dialog is created on it,
 * and the step returns only after a bounded wait for the preview, so the runner's settling time
 * and grab come after that.
 */
#include "print_dialog_steps.h"

#include <QDate>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>
#include <memory>

#include "main_application_widget.h"
#include "pdf_generator.h"
#include "print_job.h"
#include "screenshot_screens.h"
#include "vessa_service.h"
#include "screen_steps.h"

using namespace std::chrono_literals;

namespace print_dialog_steps {

namespace {

// Reservations to show when the register has none: a working week, in
// memory only.
std::vector<std::shared_ptr<Reservation>> sampleWeek(const std::vector<int64_t> &people)
{
    static const QStringList subjects{
        QStringLiteral("Graissage du convoyeur"),
        QStringLiteral("Contrôle électrique de l'armoire principale"),
        QStringLiteral("Révision annuelle du compresseur d'air, vidange et remplacement des filtres"),
        QStringLiteral("Visite de sécurité"),
    };
    std::vector<std::shared_ptr<Reservation>> list;
    const QDateTime monday(QDate(2026, 3, 2), QTime(8, 0));
    // Six one-hour slots a day over five days, the first at 8:00 and the last at 13:00. For i = 7
    // this gives Tuesday 3 March at 9:00, subject 3 and one person, people[7 % size]. The empty
    // check below keeps that modulo from dividing by zero.
    for (int i = 0; i < 30; ++i) {
        auto r = std::make_shared<Reservation>();
        r->startTime = monday.addDays(i / 6).addSecs(3600 * (i % 6));
        r->endTime = r->startTime.addSecs(3600);
        r->subject = subjects[i % subjects.size()];
        for (int k = 0; k < i % 3 && !people.empty(); ++k)
            r->resourceIds.append(people[(i + k) % people.size()]);
        list.push_back(std::move(r));
    }
    return list;
}

} // namespace

QCoro::Task<void> openPlanningReport(ScreenshotContext &context)
{
    // The job outlives the dialog, which goes with the screen.
    static std::unique_ptr<PrintJob> job;
    // The step runs once per look, so the dark picture's call destroys the light picture's job
    // here.
    job = std::make_unique<PrintJob>();

    VessaService *service = context.root->dataService();
    std::vector<std::shared_ptr<Reservation>> reservations;
    const RecordRegister<Collaborateur> *people = nullptr;
    if (service) {
        reservations = service->reservationRegister().all();
        people = &service->collaborateurRegister();
    }
    if (reservations.empty()) {
        // Resource ids are integers, so people whose key is not a number are left out.
        std::vector<int64_t> keys;
        if (people)
            for (const auto &person : people->all())
                if (const auto key = people->keyOf(*person); key && key->isNumber())
                    keys.push_back(key->number());
        reservations = sampleWeek(keys);
    }
    job->setDocumentName(PdfGenerator::reservationsDocumentName(QDate::currentDate()));
    job->run(PdfGenerator::generateReservationsPdf(reservations, people, job->progressReporter()));

    QQmlComponent component(qmlEngine(context.screen));
    component.setData("import Ornavel.Components\nPrintDialog {}", QUrl(QStringLiteral("qrc:/screenshots/PrintDialog.qml")));
    QObject *dialog = component.createWithInitialProperties(
        {{QStringLiteral("job"), QVariant::fromValue(job.get())},
         {QStringLiteral("parent"), QVariant::fromValue(context.screen)}});
    if (!dialog)
        co_return;
    // The parent property above places the dialog on the screen; this QObject parent is what
    // deletes it along with the screen.
    dialog->setParent(context.screen);
    screen_steps::invoke(context, dialog, "open");
    // Waits at most 250 times 20 ms, five seconds. A job that is ready still has to publish its
    // preview, while one that is neither busy nor ready ends the loop at once.
    for (int i = 0; i < 250 && (job->busy() || (job->ready() && job->previewUrl().isEmpty())); ++i)
        co_await QCoro::sleepFor(20ms);
    co_await QCoro::sleepFor(600ms); // the pages render
}

} // namespace print_dialog_steps
