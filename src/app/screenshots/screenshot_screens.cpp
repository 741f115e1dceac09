/*
 * Holds the ordered table of pictures that the screenshot runner works through. For each entry the
 * runner takes the light look, then the dark one, before going on to the next. Each time it runs
 * the setup, closes modal dialogs left open, shows the URL with the properties, clears old
 * messages, runs the shown step, lets the screen settle and grabs the window; the after step
 * follows a saved file. The steps mostly come from the other step files and share one context per
 * picture, where a reported problem stops that picture but not the run.
 */
#include "screenshot_screens.h"

#include "csv_export_steps.h"
#include "dashboard_steps.h"
#include "kanban_steps.h"
#include "keyboard_steps.h"
#include "restore_steps.h"
#include "list_query_steps.h"
#include "main_application_widget.h"
#include "maintenance_steps.h"
#include "planning_steps.h"
#include "print_dialog_steps.h"
#include "route_table.h"
#include "screen_steps.h"
#include "shop_steps.h"
#include "trends_steps.h"

namespace {

// Turns a route name into the URL an entry needs, so the table depends on route names and not on
// where the QML files lie. It is called while the table is being built, once for each entry that
// uses a route, and the resulting URL then serves both looks. Entries that are not routes, such as
// the shell and the component gallery, get their URL from elsewhere.
QUrl route(const char *name)
{
    // The route table is a temporary that is gone when this statement ends; the URL is returned by
    // value, so the entry keeps nothing that belongs to it. The name is read as Latin-1, which is
    // enough for the plain ASCII names used below.
    return RouteTable().url(QString::fromLatin1(name));
}

// A list kept apart from the run's other pictures of it, searched and filtered.
QVariantMap searchedList()
{
    // The search entries for equipment, breakdowns, interventions, people, kanban and shop all
    // pass this same name, but each on a different route, so within one route only the light and
    // dark looks of a single entry share it. A second search picture of a route already in that
    // group would share the name with the first, and needs another one if it must start from an
    // unsearched list.
    return {{QStringLiteral("queryName"), QStringLiteral("screenshot")}};
}

// A list whose search and filters no other picture has touched.
QVariantMap listOnItsOwn()
{
    // This name has to differ from the one in searchedList() because the two routes that use it,
    // pannes and interventions, are also pictured there. For example, pannes-search comes earlier
    // in the table and narrows its list to "moteur" under the name "screenshot";
    // pannes-equipment-filter then opens the same route under this name instead. Both looks of an
    // entry pass the same name, so its step runs a second time under it for the dark picture.
    return {{QStringLiteral("queryName"), QStringLiteral("screenshot-untouched")}};
}

} // namespace

// The table is built on the first call and the same list is returned from then on. Arguments
// written in an entry are therefore evaluated once: openTask(true) or showView(2) makes its step
// function while the table is built, and that one function runs for both looks, whereas a bare
// name such as holdFirstCard is the step itself. Step names without a namespace come from
// dashboard_steps.
const QList<ScreenshotScreen> &screenshotScreens()
{
    using namespace dashboard_steps;
    // Fields are given by position: name, URL, properties, setup, shown, after. An empty {} holds
    // a place, and the runner skips an empty step, so {}, {}, step means no properties, no setup
    // and a shown step. Names must be unique, since "about" becomes about-light.png and
    // about-dark.png and a repeated name would overwrite both. Values used twice in an entry must
    // agree: reservation-form-edit stores reservation 9001 in its setup and opens the form with
    // reservationKey 9001. Setups run once per look, so they must bear being repeated. The null
    // dataService is wrapped as a QObject pointer, which gives the property a typed null.
    static const QList<ScreenshotScreen> screens{
        {QStringLiteral("shell"), RouteTable::placeholderUrl(), {{QStringLiteral("title"), QStringLiteral("ornavel")}}},
        {QStringLiteral("components"), MainApplicationWidget::qmlUrl(QStringLiteral("ComponentGallery.qml"))},
        {QStringLiteral("splash"), route("splash"), {{QStringLiteral("runStartup"), false}}},
        {QStringLiteral("splash-failure"), route("splash"), {{QStringLiteral("runStartup"), false}}, {},
         failStartupAsSecondCopy},
        {QStringLiteral("splash-team-unreachable"), route("splash"), {{QStringLiteral("runStartup"), false}}, {},
         failStartupServerUnreachable},
        {QStringLiteral("dashboard"), route("dashboard")},
        {QStringLiteral("dashboard-end"), route("dashboard"), {}, {}, scrollDashboardToEnd},
        {QStringLiteral("dashboard-types"), route("dashboard"), {}, addManyTypes, scrollToTypeChart,
         removeManyTypes},
        {QStringLiteral("dashboard-empty"), route("dashboard"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("dashboard-trends"), route("dashboard"), {}, {}, trends_steps::showTrends},
        {QStringLiteral("dashboard-trends-empty"), route("dashboard"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}, {},
         trends_steps::showTrendsAsTheyAre},
        {QStringLiteral("dashboard-trends-export"), route("dashboard"), {}, {}, trends_steps::exportTrends},
        {QStringLiteral("about"), route("dashboard"), {}, {}, openAboutDialog},
        {QStringLiteral("shortcuts"), route("dashboard"), {}, {}, openShortcutsDialog},
        {QStringLiteral("backup-menu"), route("dashboard"), {}, {}, openDataMenu},
        {QStringLiteral("backup-menu-last"), route("dashboard"), {}, writeDailyBackup, openDataMenu},
        {QStringLiteral("restore-confirmation"), route("dashboard"), {}, {}, openRestoreConfirmation},
        {QStringLiteral("restore-done"), route("dashboard"), {}, {}, restoreBackup},
        {QStringLiteral("equipements"), route("equipements")},
        {QStringLiteral("equipements-empty"), route("equipements"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("equipement-detail"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}}},
        {QStringLiteral("equipement-detail-not-found"), route("equipementDetail"),
         {{QStringLiteral("equipementId"), QStringLiteral("inconnu")}}},
        {QStringLiteral("equipement-delete"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}},
         {}, screen_steps::call("_confirmDelete")},
        {QStringLiteral("equipement-reliability"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}},
         {}, screen_steps::call("_showWholeHistory")},
        {QStringLiteral("equipement-trends"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}},
         {}, trends_steps::showMachineTrends},
        {QStringLiteral("equipement-reliability-none"), route("equipementDetail"), {{QStringLiteral("equipementId"), QStringLiteral("EQ003")}}},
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
        {QStringLiteral("intervention-form-edit"), route("interventionForm"),
         {{QStringLiteral("interventionId"), QStringLiteral("INT002")}}},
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
        {QStringLiteral("kanban-date-picker"), route("kanban"), {}, {}, kanban_steps::openTask(true, "_selectDate")},
        {QStringLiteral("kanban-move-refused"), route("kanban"), {}, {}, restore_steps::moveRefused},
        {QStringLiteral("planning-week"), route("planning"), {}, planning_steps::addSampleWeek},
        {QStringLiteral("planning-week-hidden"), route("planning"), {},
         planning_steps::addSampleWeekWithHiddenAppointments},
        {QStringLiteral("planning-day"), route("planning"), {}, planning_steps::addSampleWeek, planning_steps::showView(0)},
        {QStringLiteral("planning-month"), route("planning"), {}, planning_steps::addSampleWeek, planning_steps::showView(2)},
        {QStringLiteral("planning-schedule"), route("planning"), {}, planning_steps::addSampleWeek, planning_steps::showView(3)},
        {QStringLiteral("planning-empty"), route("planning"),
         {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("shop"), route("shop")},
        {QStringLiteral("shop-entry-messages"), route("shop"), {}, {}, screen_steps::call("_addArticle")},
        {QStringLiteral("shop-error"), route("shop"), {{QStringLiteral("dataService"), QVariant::fromValue<QObject *>(nullptr)}}},
        {QStringLiteral("shop-highlight"), route("shop"), {{QStringLiteral("searchText"), QStringLiteral("out")}}, {},
         screen_steps::call("_searchArticle")},
        {QStringLiteral("shop-edit"), route("shop"), {}, {}, screen_steps::call("_showEditFirstArticle")},
        {QStringLiteral("shop-delete"), route("shop"), {}, {}, screen_steps::call("_deleteFirstArticle")},
        {QStringLiteral("shop-print"), route("shop"), {}, {}, shop_steps::printFirstArticle},
        {QStringLiteral("shop-reorder"), route("shop"), {}, shop_steps::addArticlesToOrder, screen_steps::call("_revealTable")},
        {QStringLiteral("shop-reorder-filter"), route("shop"), {}, shop_steps::addArticlesToOrder, shop_steps::showArticlesToOrder},
        {QStringLiteral("equipements-search"), route("equipements"), searchedList(), {},
         list_query_steps::narrow(QStringLiteral("e"), QStringLiteral("state"), 0)},
        {QStringLiteral("pannes-search"), route("pannes"), searchedList(), {},
         list_query_steps::narrow(QStringLiteral("moteur"), QStringLiteral("state"), QStringLiteral("reparees"))},
        {QStringLiteral("interventions-search"), route("interventions"), searchedList(), {},
         list_query_steps::narrow(QStringLiteral("convoyeur"), QStringLiteral("urgent"), true)},
        {QStringLiteral("collaborateurs-search"), route("collaborateurs"), searchedList(), {},
         list_query_steps::narrow(QStringLiteral("el"), QStringLiteral("role"), 0)},
        {QStringLiteral("kanban-search"), route("kanban"), searchedList(), {},
         list_query_steps::narrow(QStringLiteral("convoyeur"))},
        {QStringLiteral("shop-search"), route("shop"), searchedList(), {},
         [](ScreenshotContext& context) -> QCoro::Task<void> {
           // An entry has room for one shown step, so this lambda chains two, and the search must
           // be finished before the table is revealed. Each function object is a temporary that
           // lives until the end of its whole co_await expression. That matters for call(), whose
           // coroutine reads the captured method name from the function object after its first
           // sleep: keeping just the task and awaiting it in a later statement would leave it
           // reading a destroyed capture. The second step adds about 400 ms, 100 before the call
           // and 300 after it.
           co_await list_query_steps::narrow(QStringLiteral("vis"))(context);
           // The table sits under the entry form: the rows found are shown.
           co_await screen_steps::call("_revealTable")(context);
         }},
        {QStringLiteral("shop-empty"), route("shop"), {}, shop_steps::emptyArticlesBox, screen_steps::call("_revealTable")},
        {QStringLiteral("pannes-equipment-filter"), route("pannes"), listOnItsOwn(), {},
         list_query_steps::openEquipmentChip(QString(), QStringLiteral("EQ002"))},
        {QStringLiteral("interventions-equipment-filter"), route("interventions"), listOnItsOwn(), {},
         list_query_steps::openEquipmentChip(QStringLiteral("in"))},
        {QStringLiteral("panne-form-equipment-search"), route("panneForm"), {}, {},
         list_query_steps::searchSelector("equipementField", QStringLiteral("in"))},
        {QStringLiteral("print-dialog"), route("dashboard"), {}, {}, print_dialog_steps::openPlanningReport},
        {QStringLiteral("reservation-form-create"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}}},
        {QStringLiteral("reservation-form-messages"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}}, {},
         screen_steps::call("_submitForm")},
        {QStringLiteral("reservation-form-edit"), route("reservationForm"),
         {{QStringLiteral("reservationKey"), 9001}}, planning_steps::storeReservation(9001, QTime(9, 0), QTime(10, 30))},
        {QStringLiteral("reservation-form-all-day"), route("reservationForm"),
         {{QStringLiteral("reservationKey"), 9002}}, planning_steps::storeReservation(9002, QTime(0, 0), QTime(23, 59))},
        {QStringLiteral("reservation-form-deleted-collaborator"), route("reservationForm"),
         {{QStringLiteral("reservationKey"), 9003}},
         planning_steps::storeReservation(9003, QTime(9, 0), QTime(10, 30), {2, 9999})},
        {QStringLiteral("reservation-date-picker"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:30:00")}}, {},
         screen_steps::call("_pickStartTime")},
        {QStringLiteral("reservation-time-picker"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:30:00")}}, {},
         planning_steps::openTimePicker},
        {QStringLiteral("reservation-form-no-collaborator"), route("reservationForm"),
         {{QStringLiteral("proposedStart"), QStringLiteral("2026-03-03T09:00:00")}}, {},
         planning_steps::saveWithoutCollaborator},
        {QStringLiteral("equipements-export-tooltip"), route("equipements"), {}, {}, csv_export_steps::showToolTip},
        {QStringLiteral("pannes-export-done"), route("pannes"), {}, {}, csv_export_steps::exportRegister},
        // Preventive maintenance; each picture sets the rule it is taken under,
        // and the last one leaves the default.
        {QStringLiteral("settings"), route("dashboard"), {},
         maintenance_steps::useRule(MaintenanceRule::anniversaire), screen_steps::call("_showSettingsDialog")},
        {QStringLiteral("settings-team-mode"), route("dashboard"), {}, {},
         dashboard_steps::openTeamModeDialog},
        {QStringLiteral("dashboard-upcoming"), route("dashboard"), {},
         maintenance_steps::useRule(MaintenanceRule::derniereIntervention), maintenance_steps::showUpcoming},
        {QStringLiteral("equipement-detail-preventive"), route("equipementDetail"),
         {{QStringLiteral("equipementId"), QStringLiteral("EQ001")}},
         maintenance_steps::useRule(MaintenanceRule::derniereIntervention)},
        {QStringLiteral("maintenance-plan"), route("dashboard"), {},
         maintenance_steps::useRule(MaintenanceRule::derniereIntervention), maintenance_steps::printPlan},
        {QStringLiteral("equipement-form-periodicite"), route("equipementForm"),
         {{QStringLiteral("equipementId"), QStringLiteral("EQ002")}},
         maintenance_steps::useRule(MaintenanceRule::anniversaire)},
        // The focus ring, reached with the keyboard: a list's current row, a
        // form's button, a kanban card, the shop table's current row.
        {QStringLiteral("focus-list"), route("equipements"), {}, {}, keyboard_steps::press({Qt::Key_Down})},
        {QStringLiteral("focus-form"), route("equipementForm"), {}, {}, keyboard_steps::tabTo(QStringLiteral("saveButton"))},
        {QStringLiteral("focus-kanban"), route("kanban"), {}, {}, keyboard_steps::tabTo(QStringLiteral("cardList"))},
        {QStringLiteral("focus-shop-table"), route("shop"), {}, shop_steps::addArticlesToOrder,
         keyboard_steps::tabTo(QStringLiteral("articleTable"), {Qt::Key_Down})},
        // One line per picture, in the order they are saved.
    };
    // Returned by reference to a static list, so entries stay in place for the rest of the run.
    // The runner relies on this: it holds a reference to the current entry across every suspension
    // of a capture, and steps made by call() read their captured method name from the function
    // stored in the entry. A list returned by value would have to be kept alive by the caller
    // until the last step had finished.
    return screens;
}
