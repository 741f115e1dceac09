/*
 * Converts records into PostgreSQL parameters in text form and turns result rows back into
 * records. One group of helpers gives the SQL type and the expressions written around a parameter
 * or a column; another writes and reads the values themselves. Each PgRows specialisation combines
 * them for one record kind. Its columns(), values() and read() are tied together only by position,
 * so a field that is added, removed or moved must change in all three at once.
 */
#include "pg_rows.h"

#include <stdexcept>

#include "article.h"
#include "collaborateur.h"
#include "equipement.h"
#include "intervention.h"
#include "kanban_task.h"
#include "panne.h"
#include "plan_maintenance.h"
#include "reservation.h"
#include "role.h"

// The name serves both as the column's type in CREATE TABLE and as the cast on a parameter, except
// for Time, which pgParameterExpression() converts itself.
QByteArray pgSqlType(PgColumnType type) {
  switch (type) {
    case PgColumnType::Text: return "text";
    case PgColumnType::BigInt: return "bigint";
    case PgColumnType::Real: return "double precision";
    case PgColumnType::Flag: return "boolean";
    case PgColumnType::Time: return "timestamptz";
    case PgColumnType::BigIntList: return "bigint[]";
  }
  // Reached only by a value outside the enumerators. The switch has no default label, so a
  // compiler can warn when a new enumerator is left out.
  return "text";
}

// For n = 4, a BigInt column gives "$4::bigint" and a Time column "to_timestamp($4::bigint /
// 1000.0)".
QByteArray pgParameterExpression(PgColumnType type, int n) {
  const QByteArray p = '$' + QByteArray::number(n);
  switch (type) {
    // The divisor is 1000.0 so that milliseconds survive: 1500 becomes 1.5 seconds, where a bigint
    // division would give 1.
    case PgColumnType::Time: return "to_timestamp(" + p + "::bigint / 1000.0)";
    default: return p + "::" + pgSqlType(type);
  }
}

// The inverse of pgParameterExpression(): only Time needs converting, the other types are read in
// the server's own text form.
QByteArray pgSelectExpression(const PgColumn& column) {
  const QByteArray name(column.name);
  // extract(epoch) gives seconds with a fraction, so 1.5 becomes 1500; anything finer than a
  // millisecond is rounded away. A NULL stays NULL, which pgReadTime() relies on.
  if (column.type == PgColumnType::Time)
    return "round(extract(epoch from " + name + ") * 1000)::bigint";
  return name;
}

PgValue pgText(const QString& text) { return text.toUtf8(); }
PgValue pgInteger(qint64 n) { return QByteArray::number(n); }
// Seventeen significant digits are enough for a double to read back as the same value; 0.1 is sent
// as 0.10000000000000001.
PgValue pgReal(double x) { return QByteArray::number(x, 'g', 17); }
PgValue pgFlag(bool b) { return b ? QByteArray("t") : QByteArray("f"); }

PgValue pgTime(const QDateTime& time) {
  // The exception passes through values(), so a record holding such a date yields no parameter
  // list at all.
  if (!time.isValid())
    throw std::invalid_argument("A date-time that is not valid cannot be stored.");
  // Counted from the UTC epoch, so the time zone carried by the date-time does not alter the
  // instant stored.
  return QByteArray::number(time.toMSecsSinceEpoch());
}

// Writes a PostgreSQL array literal, such as {4,7}, or {} for an empty list. Integers need no
// quoting, unlike the texts in pgTextArray().
PgValue pgIntegers(const QList<qint64>& list) {
  QByteArray out("{");
  for (qsizetype i = 0; i < list.size(); ++i) {
    if (i) out += ',';
    out += QByteArray::number(list[i]);
  }
  return out + '}';
}

// A NULL gives an invalid QDateTime, which pgTime() would refuse on the way back; a nullable
// column therefore needs its own test in read().
QDateTime pgReadTime(const PgResult& result, int row, int column) {
  if (result.isNull(row, column)) return {};
  // Local, as the records' dates are.
  return QDateTime::fromMSecsSinceEpoch(result.integer(row, column), Qt::LocalTime);
}

QList<qint64> pgReadIntegers(const PgResult& result, int row, int column) {
  QList<qint64> out;
  QByteArray text = result.bytes(row, column);
  // Anything shorter than the two braces holds no list.
  if (text.size() < 2) return out;
  text = text.mid(1, text.size() - 2);  // "{1,2,3}"
  // Splitting an empty text gives one empty part, which toLongLong() reads as 0, so without this
  // return {} would come back as a list holding 0.
  if (text.isEmpty()) return out;
  for (const QByteArray& part : text.split(',')) out.append(part.toLongLong());
  return out;
}

// A leading capital gives a leading underscore: "Panne" would become "_panne". The result goes
// into the SQL unquoted, so the box name must make a plain identifier.
QByteArray pgTableName(const QString& boxName) {
  QByteArray out;
  for (const QChar c : boxName) {
    if (c.isUpper()) {
      out += '_';
      out += c.toLower().toLatin1();
    } else {
      out += c.toLatin1();
    }
  }
  return out;
}

namespace {
using C = PgColumnType;
}

// ---- Equipement ----

template <>
const QList<PgColumn>& PgRows<Equipement>::columns() {
  static const QList<PgColumn> c{
      {"id", C::Text}, {"nom", C::Text}, {"type", C::Text}, {"date_mise_en_service", C::Time}};
  return c;
}
template <>
QList<PgValue> PgRows<Equipement>::values(const Equipement& e) {
  // The date must be valid: its column is NOT NULL and pgTime() throws otherwise.
  return {pgText(e.id), pgText(e.nom), pgText(e.type), pgTime(e.dateMiseEnService)};
}
template <>
std::shared_ptr<Equipement> PgRows<Equipement>::read(const PgResult& r, int row, int f) {
  // f is the offset of the first field. With f = 3, as in the rows PgTableSql selects, the id is
  // column 3 and the date column 6.
  return std::make_shared<Equipement>(r.text(row, f), r.text(row, f + 1), r.text(row, f + 2),
                                      pgReadTime(r, row, f + 3));
}

// ---- Intervention ----

template <>
const QList<PgColumn>& PgRows<Intervention>::columns() {
  static const QList<PgColumn> c{{"id", C::Text},         {"equipement_id", C::Text},
                                 {"date_debut", C::Time}, {"date_fin", C::Time},
                                 {"type", C::Text},       {"cout", C::Real},
                                 {"duree", C::BigInt},    {"urgente", C::Flag}};
  return c;
}
template <>
QList<PgValue> PgRows<Intervention>::values(const Intervention& i) {
  return {pgText(i.id),   pgText(i.equipementId), pgTime(i.dateDebut), pgTime(i.dateFin),
          pgText(i.type), pgReal(i.cout),         pgInteger(i.duree),  pgFlag(i.urgente)};
}
template <>
std::shared_ptr<Intervention> PgRows<Intervention>::read(const PgResult& r, int row, int f) {
  // Arguments follow the column order. The two dates have the same type, so swapping them would
  // compile and silently exchange start and end.
  return std::make_shared<Intervention>(r.text(row, f), r.text(row, f + 1),
                                        pgReadTime(r, row, f + 2), pgReadTime(r, row, f + 3),
                                        r.text(row, f + 4), r.real(row, f + 5),
                                        r.integer(row, f + 6), r.flag(row, f + 7));
}

// ---- Panne ----

template <>
const QList<PgColumn>& PgRows<Panne>::columns() {
  // date_reparation is the one column here that CREATE TABLE leaves without NOT NULL.
  static const QList<PgColumn> c{{"id", C::Text},
                                 {"equipement_id", C::Text},
                                 {"date_panne", C::Time},
                                 {"date_reparation", C::Time, /*nullable=*/true},
                                 {"cause", C::Text}};
  return c;
}
template <>
QList<PgValue> PgRows<Panne>::values(const Panne& p) {
  // A default PgValue is sent as NULL, meaning that no repair date is set.
  return {pgText(p.id), pgText(p.equipementId), pgTime(p.datePanne),
          p.dateReparation ? pgTime(*p.dateReparation) : PgValue(), pgText(p.cause)};
}
template <>
std::shared_ptr<Panne> PgRows<Panne>::read(const PgResult& r, int row, int f) {
  // Testing for NULL first keeps an unset date as an empty optional. pgReadTime() alone would fill
  // it with an invalid date, and the next values() call would throw.
  std::optional<QDateTime> repaired;
  if (!r.isNull(row, f + 3)) repaired = pgReadTime(r, row, f + 3);
  return std::make_shared<Panne>(r.text(row, f), r.text(row, f + 1), pgReadTime(r, row, f + 2),
                                 repaired, r.text(row, f + 4));
}

// ---- Collaborateur ----

template <>
const QList<PgColumn>& PgRows<Collaborateur>::columns() {
  // No key among the fields: the record's key lives in key_number or key_text, which PgTableSql
  // adds.
  static const QList<PgColumn> c{{"nom", C::Text}, {"prenom", C::Text}, {"fonction", C::BigInt}};
  return c;
}
template <>
QList<PgValue> PgRows<Collaborateur>::values(const Collaborateur& c) {
  // The role is stored as its enumerator's number, so renumbering the enumerators would change the
  // meaning of rows already stored.
  return {pgText(c.nom), pgText(c.prenom), pgInteger(int(c.fonction))};
}
template <>
std::shared_ptr<Collaborateur> PgRows<Collaborateur>::read(const PgResult& r, int row, int f) {
  auto c = std::make_shared<Collaborateur>();
  c->nom = r.text(row, f);
  c->prenom = r.text(row, f + 1);
  c->fonction = roleFromPosition(int(r.integer(row, f + 2)));
  return c;
}

// ---- Reservation ----

template <>
const QList<PgColumn>& PgRows<Reservation>::columns() {
  static const QList<PgColumn> c{{"start_time", C::Time},
                                 {"end_time", C::Time},
                                 {"subject", C::Text},
                                 {"color_value", C::BigInt},
                                 {"resource_ids", C::BigIntList}};
  return c;
}
template <>
QList<PgValue> PgRows<Reservation>::values(const Reservation& v) {
  QList<qint64> ids;
  // int64_t and qint64 can be distinct types of the same width (long and long long), so the ids
  // are converted one by one here and in read().
  for (int64_t id : v.resourceIds) ids.append(qint64(id));
  return {pgTime(v.startTime), pgTime(v.endTime), pgText(v.subject), pgInteger(v.colorValue),
          pgIntegers(ids)};
}
template <>
std::shared_ptr<Reservation> PgRows<Reservation>::read(const PgResult& r, int row, int f) {
  auto v = std::make_shared<Reservation>();
  v->startTime = pgReadTime(r, row, f);
  v->endTime = pgReadTime(r, row, f + 1);
  v->subject = r.text(row, f + 2);
  // The colour uses all 32 unsigned bits: 0xFF000000 is 4278190080, beyond a signed 32-bit
  // integer, hence the bigint column and this narrowing.
  v->colorValue = uint32_t(r.integer(row, f + 3));
  for (qint64 id : pgReadIntegers(r, row, f + 4)) v->resourceIds.append(int64_t(id));
  return v;
}

// ---- Article ----

template <>
const QList<PgColumn>& PgRows<Article>::columns() {
  static const QList<PgColumn> c{{"category", C::Text},       {"code_article", C::Text},
                                 {"stock_initial", C::BigInt}, {"stock_mini", C::BigInt},
                                 {"stock_maxi", C::BigInt},    {"point_commande", C::BigInt},
                                 {"prix_unitaire", C::Real},   {"commentaire", C::Text}};
  return c;
}
template <>
QList<PgValue> PgRows<Article>::values(const Article& a) {
  return {pgText(a.category),       pgText(a.codeArticle),     pgInteger(a.stockInitial),
          pgInteger(a.stockMini),    pgInteger(a.stockMaxi),    pgInteger(a.pointCommande),
          pgReal(a.prixUnitaire),    pgText(a.commentaire)};
}
template <>
std::shared_ptr<Article> PgRows<Article>::read(const PgResult& r, int row, int f) {
  // Four integers follow one another here, so only the order keeps initial, minimum and maximum
  // stock and order point apart.
  return std::make_shared<Article>(r.text(row, f), r.text(row, f + 1), r.integer(row, f + 2),
                                   r.integer(row, f + 3), r.integer(row, f + 4),
                                   r.integer(row, f + 5), r.real(row, f + 6), r.text(row, f + 7));
}

// ---- KanbanTask ----

template <>
const QList<PgColumn>& PgRows<KanbanTask>::columns() {
  static const QList<PgColumn> c{{"id", C::Text},       {"title", C::Text},
                                 {"description", C::Text}, {"due_date", C::Time},
                                 {"status", C::BigInt}, {"color_value", C::BigInt}};
  return c;
}
template <>
QList<PgValue> PgRows<KanbanTask>::values(const KanbanTask& t) {
  // The status is stored as a number that kanbanStatusFromPosition() turns back, so the
  // enumerators' numbers must stay stable. A task without a valid due date is refused by pgTime().
  return {pgText(t.id),         pgText(t.title),           pgText(t.description),
          pgTime(t.dueDate),    pgInteger(int(t.status)), pgInteger(t.colorValue)};
}
template <>
std::shared_ptr<KanbanTask> PgRows<KanbanTask>::read(const PgResult& r, int row, int f) {
  return std::make_shared<KanbanTask>(r.text(row, f), r.text(row, f + 1), r.text(row, f + 2),
                                      pgReadTime(r, row, f + 3),
                                      kanbanStatusFromPosition(int(r.integer(row, f + 4))),
                                      uint32_t(r.integer(row, f + 5)));
}

// ---- PlanMaintenance ----

template <>
const QList<PgColumn>& PgRows<PlanMaintenance>::columns() {
  // equipement_id is plain text with no foreign key, so the server does not check that the
  // equipment exists.
  static const QList<PgColumn> c{{"equipement_id", C::Text}, {"periodicite_mois", C::BigInt}};
  return c;
}
template <>
QList<PgValue> PgRows<PlanMaintenance>::values(const PlanMaintenance& p) {
  return {pgText(p.equipementId), pgInteger(p.periodiciteMois)};
}
template <>
std::shared_ptr<PlanMaintenance> PgRows<PlanMaintenance>::read(const PgResult& r, int row,
                                                               int f) {
  return std::make_shared<PlanMaintenance>(r.text(row, f), r.integer(row, f + 1));
}
