#include "article.h"

Article::Article(QString category, QString codeArticle, int64_t stockInitial, int64_t stockMini,
                 int64_t stockMaxi, int64_t pointCommande, double prixUnitaire,
                 QString commentaire)
    : category(std::move(category)),
      codeArticle(std::move(codeArticle)),
      stockInitial(stockInitial),
      stockMini(stockMini),
      stockMaxi(stockMaxi),
      pointCommande(pointCommande),
      prixUnitaire(prixUnitaire),
      commentaire(std::move(commentaire)) {}
