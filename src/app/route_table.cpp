/*
 * Maps screen names to QML files, titles and icons through one constant table, built on first use.
 * url() and properties() are meant to be used together on the same name: for a screen that is not
 * built, the first gives the placeholder page and the second adds the title to show on it. Only
 * url() logs an unknown name; the other lookups return an empty or unchanged value. The area lists
 * are drawn from the same rows, so their titles and icons cannot differ from the table's.
 */
#include "route_table.h"

#include <QDebug>

namespace {

// The name goes along with the texts because it is the key that url() and properties() accept.
QVariantMap areaOf(const Route &route)
{
    return {{QStringLiteral("name"), route.name},
            {QStringLiteral("title"), route.title},
            {QStringLiteral("icon"), route.icon}};
}

} // namespace

// Gives an empty URL when the screen is not built; the placeholder is substituted in
// RouteTable::url(), not here. MainApplicationWidget calls this directly on the "splash" row.
QUrl Route::url() const
{
    // The prefix ends with a slash, so qmlPath starts without one:
    // "Ornavel/Kanban/KanbanScreen.qml" becomes "qrc:/qt/qml/Ornavel/Kanban/KanbanScreen.qml".
    return built() ? QUrl(QStringLiteral("qrc:/qt/qml/") + qmlPath) : QUrl();
}

// Names are the keys, so they must be unique. Several are repeated elsewhere as plain strings: the
// area rows of KeyContract, managementAreas(), shopArea() and the root's "splash" lookup. Renaming
// a row means changing those too.
const QList<Route> &RouteTable::routes()
{
    static const QList<Route> table{
        {QStringLiteral("splash"), QString(), QString(), QStringLiteral("Ornavel/Splash/SplashScreen.qml")},
        {QStringLiteral("dashboard"), QStringLiteral("Dashboard de Maintenance"), QStringLiteral("dashboard"),
         QStringLiteral("Ornavel/Dashboard/DashboardScreen.qml")},
        {QStringLiteral("equipements"), QStringLiteral("Gérer les Équipements"),
         QStringLiteral("precision_manufacturing"),
         QStringLiteral("Ornavel/Equipements/EquipementListScreen.qml"), {QStringLiteral("statusFilter")}},
        {QStringLiteral("equipementDetail"), QStringLiteral("Détail de l'équipement"),
         QStringLiteral("precision_manufacturing"),
         QStringLiteral("Ornavel/Equipements/EquipementDetailScreen.qml"), {QStringLiteral("equipementId")}},
        {QStringLiteral("equipementForm"), QStringLiteral("Équipement"), QStringLiteral("edit"),
         QStringLiteral("Ornavel/Equipements/EquipementFormScreen.qml"), {QStringLiteral("equipementId")}},
        {QStringLiteral("interventions"), QStringLiteral("Gérer les Interventions"), QStringLiteral("build"),
         QStringLiteral("Ornavel/Interventions/InterventionListScreen.qml")},
        {QStringLiteral("interventionForm"), QStringLiteral("Ajouter une intervention"), QStringLiteral("add"),
         QStringLiteral("Ornavel/Interventions/InterventionFormScreen.qml"),
         {QStringLiteral("interventionId"), QStringLiteral("equipementId"),
          QStringLiteral("interventionType")}},
        {QStringLiteral("pannes"), QStringLiteral("Gérer les Pannes"), QStringLiteral("error"),
         QStringLiteral("Ornavel/Pannes/PanneListScreen.qml")},
        {QStringLiteral("panneForm"), QStringLiteral("Panne"), QStringLiteral("edit"),
         QStringLiteral("Ornavel/Pannes/PanneFormScreen.qml"),
         {QStringLiteral("panneId"), QStringLiteral("equipementId")}},
        {QStringLiteral("collaborateurs"), QStringLiteral("Gérer les Collaborateurs"),
         QStringLiteral("people_alt"), QStringLiteral("Ornavel/Collaborateurs/CollaborateurListScreen.qml")},
        {QStringLiteral("collaborateurForm"), QStringLiteral("Collaborateur"), QStringLiteral("edit"),
         QStringLiteral("Ornavel/Collaborateurs/CollaborateurFormScreen.qml"), {QStringLiteral("collaborateurKey")}},
        {QStringLiteral("planning"), QStringLiteral("Planning de Maintenance"), QStringLiteral("calendar_today"),
         QStringLiteral("Ornavel/Planning/PlanningScreen.qml")},
        {QStringLiteral("kanban"), QStringLiteral("Kanban"), QStringLiteral("view_kanban"),
         QStringLiteral("Ornavel/Kanban/KanbanScreen.qml")},
        {QStringLiteral("reservationForm"), QStringLiteral("Rendez-vous"), QStringLiteral("event"),
         QStringLiteral("Ornavel/Reservation/ReservationFormScreen.qml"),
         {QStringLiteral("reservationKey"), QStringLiteral("proposedStart"), QStringLiteral("proposedSubject")}},
        {QStringLiteral("shop"), QStringLiteral("Gérer les pièces détachées"), QStringLiteral("inventory_2"),
         QStringLiteral("Ornavel/Shop/ShopScreen.qml")},
    };
    return table;
}

// Returns the first exact match, or null. The pointer refers to the static table, so it may be
// kept.
const Route *RouteTable::find(const QString &name)
{
    for (const Route &route : routes())
        if (route.name == name)
            return &route;
    return nullptr;
}

QUrl RouteTable::placeholderUrl()
{
    return QUrl(QStringLiteral("qrc:/qt/qml/Ornavel/Components/PlaceholderScreen.qml"));
}

// An unknown name gives an empty URL and a warning, while a known screen that is not built gives
// the placeholder without one.
QUrl RouteTable::url(const QString &name) const
{
    const Route *route = find(name);
    if (!route) {
        qWarning().noquote() << "RouteTable: no screen is named" << name;
        return {};
    }
    return route->built() ? route->url() : placeholderUrl();
}

QVariantMap RouteTable::properties(const QString &name, const QVariantMap &given) const
{
    QVariantMap result = given;
    // insert() replaces a title the caller already gave, so the placeholder shows the table's own.
    // For a built or unknown screen the given properties pass through untouched.
    if (const Route *route = find(name); route && !route->built())
        result.insert(QStringLiteral("title"), route->title);
    return result;
}

// Empty for an unknown name, but also for "splash", whose row has no title; it cannot serve to
// test whether a route exists.
QString RouteTable::title(const QString &name) const
{
    const Route *route = find(name);
    return route ? route->title : QString();
}

// False for an unknown name as well as for a screen that is not built.
bool RouteTable::isBuilt(const QString &name) const
{
    const Route *route = find(name);
    return route && route->built();
}

QVariantList RouteTable::managementAreas() const
{
    QVariantList areas;
    // The order matches keys Ctrl+1 to Ctrl+6 in KeyContract, so moving a name here means
    // renumbering there. Each name must have a row, because the result of find() is dereferenced
    // without a test.
    for (const char *name : {"equipements", "interventions", "pannes", "collaborateurs", "planning", "kanban"})
        areas << areaOf(*find(QLatin1String(name)));
    return areas;
}

// Kept apart from the six management areas; its key is Ctrl+7. The "shop" row must exist for the
// same reason as above.
QVariantMap RouteTable::shopArea() const
{
    return areaOf(*find(QStringLiteral("shop")));
}
