#pragma once
// One spare part or consumable of the store. Stored under its codeArticle (demo
// data) or under an integer key the box gave it (articles entered in the shop).

#include <QString>

#include <cstdint>

#include "vessa/vessa_object.h"

class Article : public vessa::VessaObject {
 public:
  Article() = default;
  Article(QString category, QString codeArticle, int64_t stockInitial, int64_t stockMini,
          int64_t stockMaxi, int64_t pointCommande, double prixUnitaire, QString commentaire);

  QString category;
  QString codeArticle;
  int64_t stockInitial = 0;
  int64_t stockMini = 0;
  int64_t stockMaxi = 0;
  int64_t pointCommande = 0;
  double prixUnitaire = 0.0;  // euros
  QString commentaire;
};
