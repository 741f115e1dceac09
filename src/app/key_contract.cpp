/*
 * Holds the application's keyboard shortcuts in one table and answers questions about it. An entry
 * joins an action's name, its key sequences, the French text for those keys, where they work and
 * what they do. The lookups by action go through find(), while windowActions() and rows() walk the
 * whole table and hand it out as lists of maps. The table is built on the first call of bindings()
 * and does not change afterwards, so it needs no locking and its entries can be pointed to.
 */
#include "key_contract.h"

#include <QDebug>
#include <QVariantMap>

namespace {

// Shared by the area entries; "about" says "Partout" instead, without the exception for dialogs.
const QString kAnywhere = QStringLiteral("Partout, sauf dans une boîte de dialogue");

// Builds the entry of one area from its number: area(1, "equipements", "Équipements") gives the
// action "area1", the key "Ctrl+1" and the text "Ouvre Équipements". The values are positional, so
// the window flag has to be written out to reach the route that follows it.
KeyBinding area(int number, const char *route, const QString &title)
{
    const QString n = QString::number(number);
    return {QStringLiteral("area") + n, {QStringLiteral("Ctrl+") + n}, QStringLiteral("Ctrl+") + n, kAnywhere,
            QStringLiteral("Ouvre ") + title, true, QLatin1String(route)};
}

} // namespace

// Each entry states its keys twice: sequences in Qt's portable English names and keysText as the
// user reads them, such as "Del" and "Suppr". Nothing derives one from the other, so they must be
// changed together. A key may serve several entries: Esc is in "back" and "closeDialog", Left in
// "nextColumn" and "previousPeriod". In those two pairs one entry has false as its window flag,
// which keeps it out of windowActions(). The order here is also the order of rows().
const QList<KeyBinding> &KeyContract::bindings()
{
    // The areas follow the dashboard's cards: the six of "Gestion", then the shop.
    static const QList<KeyBinding> table{
        area(1, "equipements", QStringLiteral("Équipements")),
        area(2, "interventions", QStringLiteral("Interventions")),
        area(3, "pannes", QStringLiteral("Pannes")),
        area(4, "collaborateurs", QStringLiteral("Collaborateurs")),
        area(5, "planning", QStringLiteral("Planning")),
        area(6, "kanban", QStringLiteral("Kanban")),
        area(7, "shop", QStringLiteral("Magasin")),
        {QStringLiteral("back"), {QStringLiteral("Esc"), QStringLiteral("Alt+Left")},
         QStringLiteral("Échap, Alt+Gauche"), QStringLiteral("Un écran ouvert depuis le tableau de bord"),
         QStringLiteral("Revient en arrière ; un formulaire modifié demande d'abord « Abandonner les "
                        "modifications ? »")},
        {QStringLiteral("closeDialog"), {QStringLiteral("Esc")}, QStringLiteral("Échap"),
         QStringLiteral("Une boîte de dialogue"), QStringLiteral("La ferme sans rien répondre"), false},
        {QStringLiteral("add"), {QStringLiteral("Ctrl+N")}, QStringLiteral("Ctrl+N"),
         QStringLiteral("Une liste, le planning, le kanban, le magasin"), QStringLiteral("Ajoute")},
        {QStringLiteral("save"), {QStringLiteral("Ctrl+S")}, QStringLiteral("Ctrl+S"),
         QStringLiteral("Un formulaire, une boîte de dialogue qui enregistre"),
         QStringLiteral("Enregistre, avec les mêmes contrôles que le bouton")},
        {QStringLiteral("print"), {QStringLiteral("Ctrl+P")}, QStringLiteral("Ctrl+P"),
         QStringLiteral("Le planning, le tableau du magasin"),
         QStringLiteral("Imprime (dans le magasin : la fiche de l'article de la ligne courante)")},
        {QStringLiteral("export"), {QStringLiteral("Ctrl+E")}, QStringLiteral("Ctrl+E"),
         QStringLiteral("Une liste, le magasin"), QStringLiteral("Exporte en CSV")},
        {QStringLiteral("search"), {QStringLiteral("Ctrl+F")}, QStringLiteral("Ctrl+F"),
         QStringLiteral("Une liste, le kanban, le magasin"),
         QStringLiteral("Ouvre la recherche (Échap la vide et la ferme)")},
        {QStringLiteral("delete"), {QStringLiteral("Del")}, QStringLiteral("Suppr"),
         QStringLiteral("Une liste ou le tableau du magasin avec une ligne courante, le détail d'un équipement"),
         QStringLiteral("Supprime, après confirmation")},
        {QStringLiteral("moveCurrent"),
         {QStringLiteral("Up"), QStringLiteral("Down"), QStringLiteral("PgUp"), QStringLiteral("PgDown"),
          QStringLiteral("Home"), QStringLiteral("End")},
         QStringLiteral("Haut, Bas, Page préc., Page suiv., Début, Fin"),
         QStringLiteral("Les listes, le tableau du magasin ; une colonne du kanban ; le détail d'un "
                        "équipement ; le planning"),
         QStringLiteral("Déplace la ligne ou la carte courante (le tableau du magasin tourne ses pages) ; "
                        "fait défiler le détail, les ressources, l'agenda du jour ou la liste du planning"),
         false},
        {QStringLiteral("nextColumn"), {QStringLiteral("Left"), QStringLiteral("Right")},
         QStringLiteral("Gauche, Droite"), QStringLiteral("Une carte du kanban"),
         QStringLiteral("Passe à la carte la plus proche dans la colonne précédente, suivante"), false},
        {QStringLiteral("openCurrent"), {QStringLiteral("Return"), QStringLiteral("Enter")},
         QStringLiteral("Entrée"), QStringLiteral("Les listes, le tableau du magasin, les cartes du kanban"),
         QStringLiteral("Ouvre la ligne ou la carte courante (dans le magasin : « Modifier »)"), false},
        {QStringLiteral("openDatePicker"), {QStringLiteral("Return"), QStringLiteral("Space"), QStringLiteral("Alt+Down")},
         QStringLiteral("Entrée, Espace, Alt+Bas"), QStringLiteral("Un champ de date"),
         QStringLiteral("Ouvre le calendrier (Échap le ferme sans rien changer)"), false},
        {QStringLiteral("moveCardLeft"), {QStringLiteral("Ctrl+Left")}, QStringLiteral("Ctrl+Gauche"),
         QStringLiteral("Une carte du kanban"), QStringLiteral("La déplace dans la colonne précédente"), false},
        {QStringLiteral("moveCardRight"), {QStringLiteral("Ctrl+Right")}, QStringLiteral("Ctrl+Droite"),
         QStringLiteral("Une carte du kanban"), QStringLiteral("La déplace dans la colonne suivante"), false},
        // Page Up and Page Down scroll the planning's view first while it has
        // more to show than it shows (KeyboardScroll::claims).
        {QStringLiteral("previousPeriod"), {QStringLiteral("Left"), QStringLiteral("PgUp")},
         QStringLiteral("Gauche, Page préc."), QStringLiteral("Le planning"),
         QStringLiteral("Période précédente (Page préc. : quand la vue n'a rien à faire défiler)")},
        {QStringLiteral("nextPeriod"), {QStringLiteral("Right"), QStringLiteral("PgDown")},
         QStringLiteral("Droite, Page suiv."), QStringLiteral("Le planning"),
         QStringLiteral("Période suivante (Page suiv. : quand la vue n'a rien à faire défiler)")},
        {QStringLiteral("today"), {QStringLiteral("T")}, QStringLiteral("T"), QStringLiteral("Le planning"),
         QStringLiteral("Revient à aujourd'hui")},
        {QStringLiteral("about"), {QStringLiteral("F1")}, QStringLiteral("F1"), QStringLiteral("Partout"),
         QStringLiteral("Ouvre « À propos »")},
    };
    // A reference to the static table: callers may keep it, or pointers into it, while the program
    // runs.
    return table;
}

// Compares the names exactly, case included, and returns the first match, so action names must be
// unique: a second entry with the same name would never be found. Null when there is none.
const KeyBinding *KeyContract::find(const QString &action)
{
    for (const KeyBinding &binding : bindings())
        if (binding.action == action)
            return &binding;
    return nullptr;
}

namespace {

// find() with a warning in the log, for callers that name an action they expect to exist. A
// misspelt name then shows up there, while the caller still gets a harmless empty value.
const KeyBinding *known(const QString &action)
{
    const KeyBinding *binding = KeyContract::find(action);
    if (!binding)
        qWarning().noquote() << "KeyContract: no key does" << action;
    return binding;
}

} // namespace

// All the sequences of the action, not just the main one: "back" gives both Esc and Alt+Left. An
// unknown action gives an empty list.
QStringList KeyContract::sequences(const QString &action) const
{
    const KeyBinding *binding = known(action);
    return binding ? binding->sequences : QStringList();
}

// The text to show, not to bind: for "delete" it is "Suppr", which is not the name in sequences.
QString KeyContract::keysText(const QString &action) const
{
    const KeyBinding *binding = known(action);
    return binding ? binding->keysText : QString();
}

// Adds the keys to a label: tip("Ajouter", "add") gives "Ajouter (Ctrl+N)". For an unknown action
// the label comes back as it is, without empty brackets.
QString KeyContract::tip(const QString &text, const QString &action) const
{
    const KeyBinding *binding = known(action);
    // Both values go into one arg() call, which replaces them in a single pass; with two chained
    // calls, a "%2" inside the label would be taken for a placeholder.
    return binding ? QStringLiteral("%1 (%2)").arg(text, binding->keysText) : text;
}

// Calls find() and not known(), so asking about a name that is not in the table is no mistake
// here: it gives an empty route and logs nothing. In the table, only the entries made by area()
// set a route.
QString KeyContract::routeOf(const QString &action) const
{
    const KeyBinding *binding = find(action);
    return binding ? binding->route : QString();
}

// The entries whose window flag is set, reduced to the action and its sequences. In Qt, two active
// shortcuts on the same sequence are ambiguous and neither is activated normally, so check the
// keys already listed before setting the flag on an entry.
QVariantList KeyContract::windowActions() const
{
    QVariantList actions;
    // The map's keys are strings that readers must spell the same way; renaming one here gives
    // them an undefined value rather than a build error.
    for (const KeyBinding &binding : bindings())
        if (binding.windowShortcut)
            actions << QVariantMap{{QStringLiteral("action"), binding.action},
                                   {QStringLiteral("sequences"), binding.sequences}};
    return actions;
}

// Every entry in table order, with or without the window flag, as text for a list of shortcuts. It
// has keysText under "keys" and leaves out the sequences and the route, so it serves for display
// and not for binding keys.
QVariantList KeyContract::rows() const
{
    QVariantList rows;
    for (const KeyBinding &binding : bindings())
        rows << QVariantMap{{QStringLiteral("action"), binding.action},
                            {QStringLiteral("keys"), binding.keysText},
                            {QStringLiteral("where"), binding.where},
                            {QStringLiteral("does"), binding.does}};
    return rows;
}
