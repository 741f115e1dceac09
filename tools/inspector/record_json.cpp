/*
 * Writes one stored object as JSON by testing its dynamic type against the application's records
 * one after another. The first match builds a JsonObject with a "$type" member followed by the
 * fields, in the order of the add calls. Link lists go back through valueJson, so the two files
 * call each other. Role and status values come out as plain strings, and an object that matches
 * nothing gives only its type name.
 */
#include "record_json.h"

#include <typeinfo>

#include "json_text.h"
#include "register_adapters.h"

namespace inspector {

namespace {

// valueJson dereferences the list pointer, so a list that is not set is caught here and becomes
// null.
std::string linkList(const std::shared_ptr<vessa::VessaList>& list) {
  return list ? valueJson(vessa::Value(list)) : "null";
}

// The cast picks the integer overload, as a bare uint32_t would be ambiguous between int64_t and
// double. 0xFFFFFFFF prints as 4294967295, not as a negative number.
std::string colour(uint32_t argb) { return jsonNumber(int64_t(argb)); }

}  // namespace

std::string objectJson(const vessa::Object& object) {
  // A mismatch gives a null pointer and the chain moves on. The first match wins, so a type
  // derived from another in this chain must be tested before it.
  if (auto* e = dynamic_cast<const Equipement*>(&object)) {
    return JsonObject()
        .add("$type", jsonString("Equipement"))
        .add("id", jsonText(e->id))
        .add("nom", jsonText(e->nom))
        .add("type", jsonText(e->type))
        .add("dateMiseEnService", jsonDateTime(e->dateMiseEnService))
        .add("interventions", linkList(e->interventions))
        .add("pannes", linkList(e->pannes))
        .str();
  }
  // cout is a double, so 300 prints as 300.0, while duree is an integer and 6 prints as 6.
  if (auto* i = dynamic_cast<const Intervention*>(&object)) {
    return JsonObject()
        .add("$type", jsonString("Intervention"))
        .add("id", jsonText(i->id))
        .add("equipementId", jsonText(i->equipementId))
        .add("dateDebut", jsonDateTime(i->dateDebut))
        .add("dateFin", jsonDateTime(i->dateFin))
        .add("type", jsonText(i->type))
        .add("cout", jsonNumber(i->cout))
        .add("duree", jsonNumber(i->duree))
        .add("urgente", i->urgente ? "true" : "false")
        .str();
  }
  if (auto* p = dynamic_cast<const Panne*>(&object)) {
    return JsonObject()
        .add("$type", jsonString("Panne"))
        .add("id", jsonText(p->id))
        .add("equipementId", jsonText(p->equipementId))
        .add("datePanne", jsonDateTime(p->datePanne))
        .add("dateReparation", p->dateReparation ? jsonDateTime(*p->dateReparation) : "null")
        .add("cause", jsonText(p->cause))
        .str();
  }
  if (auto* c = dynamic_cast<const Collaborateur*>(&object)) {
    return JsonObject()
        .add("$type", jsonString("Collaborateur"))
        .add("nom", jsonText(c->nom))
        .add("prenom", jsonText(c->prenom))
        .add("fonction", jsonText(roleToString(c->fonction)))
        .str();
  }
  if (auto* r = dynamic_cast<const Reservation*>(&object)) {
    // The comma goes before each id but the first: no ids give [], and 1 and 2 give [1,2]. The
    // closing bracket is added in the call below.
    std::string ids = "[";
    for (qsizetype n = 0; n < r->resourceIds.size(); ++n)
      ids += (n ? "," : "") + jsonNumber(r->resourceIds[n]);
    return JsonObject()
        .add("$type", jsonString("Reservation"))
        .add("startTime", jsonDateTime(r->startTime))
        .add("endTime", jsonDateTime(r->endTime))
        .add("subject", jsonText(r->subject))
        .add("colorValue", colour(r->colorValue))
        .add("resourceIds", ids + "]")
        .str();
  }
  if (auto* a = dynamic_cast<const Article*>(&object)) {
    return JsonObject()
        .add("$type", jsonString("Article"))
        .add("category", jsonText(a->category))
        .add("codeArticle", jsonText(a->codeArticle))
        .add("stockInitial", jsonNumber(a->stockInitial))
        .add("stockMini", jsonNumber(a->stockMini))
        .add("stockMaxi", jsonNumber(a->stockMaxi))
        .add("pointCommande", jsonNumber(a->pointCommande))
        .add("prixUnitaire", jsonNumber(a->prixUnitaire))
        .add("commentaire", jsonText(a->commentaire))
        .str();
  }
  if (auto* t = dynamic_cast<const KanbanTask*>(&object)) {
    return JsonObject()
        .add("$type", jsonString("KanbanTask"))
        .add("id", jsonText(t->id))
        .add("title", jsonText(t->title))
        .add("description", jsonText(t->description))
        .add("dueDate", jsonDateTime(t->dueDate))
        .add("status", jsonText(kanbanStatusToString(t->status)))
        .add("colorValue", colour(t->colorValue))
        .str();
  }
  if (auto* p = dynamic_cast<const PlanMaintenance*>(&object)) {
    return JsonObject()
        .add("$type", jsonString("PlanMaintenance"))
        .add("equipementId", jsonText(p->equipementId))
        .add("periodiciteMois", jsonNumber(p->periodiciteMois))
        .str();
  }
  // An enumeration stored on its own prints as the same string that a record shows for it, such as
  // "Role.technicien".
  if (auto* role = dynamic_cast<const RoleValue*>(&object))
    return jsonText(roleToString(role->value));
  if (auto* status = dynamic_cast<const KanbanStatusValue*>(&object))
    return jsonText(kanbanStatusToString(status->value));
  // The text of typeid names is implementation-defined and may differ between compilers, so
  // nothing should depend on its form.
  return JsonObject().add("$type", jsonString(typeid(object).name())).str();
}

}  // namespace inspector
