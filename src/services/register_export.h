#pragma once
// The five registers a list screen can export, each as the rows of a table
// (csv_writer.h): what the boxes hold at the moment of the call, with the
// column names the screens and forms use. Breakdowns and interventions carry
// the name of their equipment next to its identifier; an equipment that no
// longer exists leaves the name empty.

#include <QByteArray>
#include <QDate>
#include <QString>

#include <optional>

class VessaService;

namespace register_export {

enum class Register { equipements, pannes, interventions, collaborateurs, articles };

// "equipements", "pannes", "interventions", "collaborateurs", "articles".
QString registerName(Register which);
std::optional<Register> registerNamed(const QString& name);

// "pannes_2026-03-05.csv"
QString proposedFileName(Register which, const QDate& day);

// The whole file. A register whose box is not open gives the header alone.
//   equipements:    key order (the identifiers)
//   pannes:         newest breakdown first, as the list shows them
//   interventions:  latest start first, as the list shows them
//   collaborateurs: the register's own order, with the key that names them
//   articles:       the shop table's order
QByteArray csv(Register which, const VessaService* service);

}  // namespace register_export
