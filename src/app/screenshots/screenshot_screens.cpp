#include "screenshot_screens.h"

#include "dashboard_steps.h"
#include "clock.h"
#include "planning_sample_week.h"
#include "main_application_widget.h"
#include "print_dialog_steps.h"
#include "route_table.h"
#include "screen_steps.h"
#include "vessa_service.h"

#include <QDebug>
#include <QJSEngine>
#include <QQmlEngine>
#include <QQuickItem>

#include <qcoro/qcorotimer.h>

#include <chrono>

#include "reservation.h"
#include "vessa_service.h"

namespace {

QUrl route(const char *name)
{
    return RouteTable().url(QString::fromLatin1(name));
}

// The kanban board's pictures: its functions take arguments, and the demo
// tasks have random ids, so these steps look them up first.
namespace kanban_steps {

using namespace std::chrono_literals;

QJSValue call(QQuickItem *item, const char *function, const QJSValueList &args = {})
{
    QJSEngine *engine = qmlEngine(item);
    if (!engine)
        return {};
    const QJSValue self = engine->toScriptValue(static_cast<QObject *>(item));
    return self.property(QString::fromLatin1(function)).callWithInstance(self, args);
}

// The first task of the demo board's "À faire" column.
QString firstTodoId(ScreenshotContext &context)
{
    for (const auto &task : context.root->dataService()->kanbanTasks())
        if (task->status == KanbanStatus::todo)
            return task->id;
    return {};
}

std::function<QCoro::Task<void>(ScreenshotContext &)> openTask(bool existing, const char *then = nullptr)
{
    return [existing, then](ScreenshotContext &context) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(100ms);
        call(context.screen, "_showTaskDialog", {existing ? firstTodoId(context) : QString()});
        co_await QCoro::sleepFor(300ms);
        if (then) {
            call(context.screen, then);
            co_await QCoro::sleepFor(300ms);
        }
    };
}

// Items made by views and repeaters are visual children only.
QQuickItem *itemNamed(QQuickItem *root, const QString &name)
{
    QList<QQuickItem *> pending{root};
    while (!pending.isEmpty()) {
        QQuickItem *item = pending.takeFirst();
        if (item->objectName() == name)
            return item;
        pending += item->childItems();
    }
    return nullptr;
}

// The first card picked up and held over the middle of the "Terminé" column.
QCoro::Task<void> holdFirstCard(ScreenshotContext &context)
{
    co_await QCoro::sleepFor(200ms);
    QQuickItem *card = itemNamed(context.screen, QStringLiteral("taskCard"));
    QQuickItem *done = itemNamed(context.screen, QStringLiteral("column2"));
    QQuickItem *floating = itemNamed(context.screen, QStringLiteral("floatingCard"));
    if (!card || !done || !floating) {
        qWarning() << "screenshots: the kanban board has no card to hold";
        co_return;
    }
    const QPointF at =
        floating->parentItem()->mapFromItem(done, QPointF(done->width() / 2, done->height() / 2));
    QJSEngine *engine = qmlEngine(context.screen);
    call(context.screen, "_startDrag", {call(card->parentItem(), "asTask"), engine->toScriptValue(at)});
    co_await QCoro::sleepFor(100ms);
}

} // namespace kanban_steps

// A reservation under a fixed key, for the form's editing pictures.
std::function<QCoro::Task<void>(ScreenshotContext &)> storeReservation(int64_t key, QTime start, QTime end)
{
    return [key, start, end](ScreenshotContext &context) -> QCoro::Task<void> {
        auto r = std::make_shared<Reservation>();
        r->subject = QStringLiteral("Graissage de la presse hydraulique");
        r->startTime = QDateTime(QDate(2026, 3, 3), start);
        r->endTime = QDateTime(QDate(2026, 3, 3), end);
        r->colorValue = 0xFF4CAF50;
        r->resourceIds = {2, 0};
        co_await context.root->dataService()->reservationsBox()->put(vessa::Key(key), r);
    };
}

// Opens the form's time picker on 09:30 and types a time into it.
QCoro::Task<void> openReservationTimePicker(ScreenshotContext &context)
{
    using namespace std::chrono_literals;
    co_await QCoro::sleepFor(100ms);
    if (auto *picker = context.screen->findChild<QObject *>(QStringLiteral("timePicker")))
        QMetaObject::invokeMethod(picker, "openAt", Q_ARG(int, 9), Q_ARG(int, 30));
    co_await QCoro::sleepFor(400ms);
}

// A subject typed and nobody assigned, then "Enregistrer".
QCoro::Task<void> saveReservationWithoutCollaborator(ScreenshotContext &context)
{
    using namespace std::chrono_literals;
    co_await QCoro::sleepFor(100ms);
    if (auto *form = qvariant_cast<QObject *>(context.screen->property("form")))
        form->setProperty("subject", QStringLiteral("Contrôle des extincteurs"));
    QMetaObject::invokeMethod(context.screen, "_submitForm");
    co_await QCoro::sleepFor(400ms);
}

// The planning: a realistic week around today, then the view to show.
QCoro::Task<void> planningSampleWeek(ScreenshotContext &context)
{
    const QDate today = Clock::now().date();
    co_await planning_sample::addSampleWeek(*context.root->dataService(), today.addDays(1 - today.dayOfWeek()));
}

std::function<QCoro::Task<void>(ScreenshotContext &)> planningView(int view)
{
    return [view](ScreenshotContext &context) -> QCoro::Task<void> {
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        planning_sample::showView(context.screen, view);
        co_await QCoro::sleepFor(std::chrono::milliseconds(300));
    };
// Empties the articles box: the shop's picture without articles. It stays
// empty for the pictures after it.
QCoro::Task<void> emptyArticlesBox(ScreenshotContext &context)
{
    const auto &box = context.root->dataService()->articlesBox();
    if (box && box->isOpen())
        co_await box->deleteAll(box->keys());
}

} // namespace

const QList<ScreenshotScreen> &screenshotScreens()
{
    using namespace dashboard_screenshots;
    static const QList<ScreenshotScreen> screens{
        {QStringLiteral("shell"), RouteTable::placeholderUrl(), {{QStringLiteral("title"), QStringLiteral("ornavel")}}},
        {QStringLiteral("components"), MainApplicationWidget::qmlUrl(QStringLiteral("ComponentGallery.qml"))},
        {QStringLiteral("splash"), route("splash"), {{QStringLiteral("runStartup"), false}}},
        {QStringLiteral("splash-failure"), route("splash"), {{QStringLiteral("runStartup"), false}}, {},
         failStartupAsSecondCopy},
        {QStringLiteral("dashboard"), route("dashboard")},
        {QStringLiteral("dashboard-end"), route("dashboard"), {}, {}, scrollDashboardToEnd},
        {QStringLiteral("dashboard-empty"), route("dashboard"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("about"), route("dashboard"), {}, {}, openAboutDialog},
        {QStringLiteral("equipements"), route("equipements")},
        {QStringLiteral("equipements-empty"), route("equipements"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("equipement-detail"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}}},
        {QStringLiteral("equipement-detail-not-found"), route("equipementDetail"),
         {{QStringLiteral("equipementId"), QStringLiteral("inconnu")}}},
        {QStringLiteral("equipement-delete"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}},
         {}, screen_steps::call("_confirmDelete")},
        {QStringLiteral("equipement-form-create"), route("equipementForm")},
        {QStringLiteral("equipement-form-messages"), route("equipementForm"), {}, {}, screen_steps::call("_submitForm")},
        {QStringLiteral("equipement-form-edit"), route("equipementForm"), {{QStringLiteral("equipementId"), QStringLiteral("EQ002")}}},
        {QStringLiteral("equipement-date-picker"), route("equipementForm"), {{QStringLiteral("equipementId"), QStringLiteral("EQ002")}},
         {}, screen_steps::call("_selectDate")},
        {QStringLiteral("pannes"), route("pannes")},
        {QStringLiteral("pannes-empty"), route("pannes"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("panne-form-create"), route("panneForm")},
        {QStringLiteral("panne-form-messages"), route("panneForm"), {}, {}, screen_steps::call("_submitForm")},
        {QStringLiteral("panne-form-edit"), route("panneForm"), {{QStringLiteral("panneId"), QStringLiteral("PAN001")}}},
        {QStringLiteral("panne-date-picker"), route("panneForm"), {{QStringLiteral("panneId"), QStringLiteral("PAN001")}},
         {}, screen_steps::call("_selectDateReparation")},
        {QStringLiteral("collaborateurs"), route("collaborateurs")},
        {QStringLiteral("collaborateurs-empty"), route("collaborateurs"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("collaborateur-form-create"), route("collaborateurForm")},
        {QStringLiteral("collaborateur-form-messages"), route("collaborateurForm"), {}, {},
         screen_steps::call("_submitForm")},
        {QStringLiteral("collaborateur-form-edit"), route("collaborateurForm"),
         {{QStringLiteral("collaborateurKey"), 9}}},
        {QStringLiteral("interventions"), route("interventions")},
        {QStringLiteral("interventions-empty"), route("interventions"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("intervention-form-create"), route("interventionForm")},
        {QStringLiteral("intervention-form-messages"), route("interventionForm"), {}, {},
         screen_steps::call("_submitForm")},
        {QStringLiteral("intervention-date-picker"), route("interventionForm"), {}, {},
         screen_steps::call("_selectStartDate")},
        {QStringLiteral("kanban"), route("kanban")},
        {QStringLiteral("kanban-empty"), route("kanban"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("kanban-dragging"), route("kanban"), {}, {}, kanban_steps::holdFirstCard},
        {QStringLiteral("kanban-task-new"), route("kanban"), {}, {}, kanban_steps::openTask(false)},
        {QStringLiteral("kanban-task-edit"), route("kanban"), {}, {}, kanban_steps::openTask(true)},
        {QStringLiteral("kanban-colors"), route("kanban"), {}, {}, kanban_steps::openTask(false, "_showColorChooser")},
        {QStringLiteral("kanban-delete"), route("kanban"), {}, {}, kanban_steps::openTask(true, "_confirmDelete")},
        {QStringLiteral("planning-week"), route("planning"), {}, planningSampleWeek},
        {QStringLiteral("planning-day"), route("planning"), {}, planningSampleWeek, planningView(0)},
        {QStringLiteral("planning-month"), route("planning"), {}, planningSampleWeek, planningView(2)},
        {QStringLiteral("planning-schedule"), route("planning"), {}, planningSampleWeek, planningView(3)},
        {QStringLiteral("planning-empty"), route("planning"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("shop"), route("shop")},
        {QStringLiteral("shop-entry-messages"), route("shop"), {}, {}, screen_steps::call("_addArticle")},
        {QStringLiteral("shop-error"), route("shop"), {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("shop-highlight"), route("shop"), {{QStringLiteral("searchText"), QStringLiteral("out")}}, {},
         screen_steps::call("_searchArticle")},
        {QStringLiteral("shop-edit"), route("shop"), {}, {}, screen_steps::call("_showEditFirstArticle")},
        {QStringLiteral("shop-delete"), route("shop"), {}, {}, screen_steps::call("_deleteFirstArticle")},
        {QStringLiteral("shop-empty"), route("shop"), {}, emptyArticlesBox, screen_steps::call("_revealTable")},
        {QStringLiteral("print-dialog"), route("dashboard"), {}, {}, print_screenshots::openPlanningReport},
        {QStringLiteral("reservation-form-create"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}}},
        {QStringLiteral("reservation-form-messages"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}}, {},
         screen_steps::call("_submitForm")},
        {QStringLiteral("reservation-form-edit"), route("reservationForm"),
         {{QStringLiteral("reservationKey"), 9001}}, storeReservation(9001, QTime(9, 0), QTime(10, 30))},
        {QStringLiteral("reservation-form-all-day"), route("reservationForm"),
         {{QStringLiteral("reservationKey"), 9002}}, storeReservation(9002, QTime(0, 0), QTime(23, 59))},
        {QStringLiteral("reservation-time-picker"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:30:00")}}, {},
         openReservationTimePicker},
        // Last of the form's pictures: its message outlives the screen.
        {QStringLiteral("reservation-form-no-collaborator"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}}, {},
         saveReservationWithoutCollaborator},
        // One line per picture, in the order they are saved.
    };
    return screens;
}
