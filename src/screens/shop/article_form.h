#pragma once
// The fields of one article as typed, their input filters and their checks:
// the entry form at the top of the shop (entry messages) and the edit dialog
// (its shorter messages) are both one of these. QML holds no rule: it shows
// the texts and error properties and hands each keystroke to a setter, which
// filters it.

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

#include "article.h"

class ArticleForm : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_UNCREATABLE("The shop controller owns its forms.")
  Q_PROPERTY(bool editMode READ editMode CONSTANT)
  Q_PROPERTY(QStringList categories READ categories CONSTANT)
  // -1: none chosen.
  Q_PROPERTY(int categoryIndex READ categoryIndex WRITE setCategoryIndex NOTIFY categoryChanged)
  Q_PROPERTY(QString code READ code WRITE setCode NOTIFY fieldsChanged)
  Q_PROPERTY(QString stockInitial READ stockInitial WRITE setStockInitial NOTIFY fieldsChanged)
  Q_PROPERTY(QString stockMini READ stockMini WRITE setStockMini NOTIFY fieldsChanged)
  Q_PROPERTY(QString stockMaxi READ stockMaxi WRITE setStockMaxi NOTIFY fieldsChanged)
  Q_PROPERTY(QString pointCommande READ pointCommande WRITE setPointCommande NOTIFY fieldsChanged)
  Q_PROPERTY(QString prixUnitaire READ prixUnitaire WRITE setPrixUnitaire NOTIFY fieldsChanged)
  Q_PROPERTY(QString commentaire READ commentaire WRITE setCommentaire NOTIFY fieldsChanged)
  // Empty until validate(); refreshed by each validate().
  Q_PROPERTY(QString categoryError READ categoryError NOTIFY errorsChanged)
  Q_PROPERTY(QString codeError READ codeError NOTIFY errorsChanged)
  Q_PROPERTY(QString stockInitialError READ stockInitialError NOTIFY errorsChanged)
  Q_PROPERTY(QString stockMiniError READ stockMiniError NOTIFY errorsChanged)
  Q_PROPERTY(QString stockMaxiError READ stockMaxiError NOTIFY errorsChanged)
  Q_PROPERTY(QString pointCommandeError READ pointCommandeError NOTIFY errorsChanged)
  Q_PROPERTY(QString prixUnitaireError READ prixUnitaireError NOTIFY errorsChanged)

 public:
  enum class Mode { Entry, Edit };

  explicit ArticleForm(Mode mode = Mode::Entry, QObject* parent = nullptr);

  // The ten categories, in menu order.
  static QStringList categories();
  // Every character that is not 0-9 dropped.
  static QString digitsOnly(const QString& text);
  // What the price field keeps of a keystroke: the longest beginning that can
  // still become an amount, with a comma or a point (french_amount).
  static QString priceFilter(const QString& text);
  // A whole number up to 2^53; none when empty, negative or larger.
  static std::optional<int64_t> parseStock(const QString& text);
  // An amount with at most two decimals, either mark; none when ambiguous.
  static std::optional<double> parsePrice(const QString& text);
  // Two decimals, a point: 12.5 gives "12.50".
  static QString priceFieldText(double prix);

  bool editMode() const { return mode_ == Mode::Edit; }
  int categoryIndex() const { return categoryIndex_; }
  void setCategoryIndex(int index);
  QString category() const;
  QString code() const { return code_; }
  void setCode(const QString& code);
  QString stockInitial() const { return stockInitial_; }
  void setStockInitial(const QString& text);
  QString stockMini() const { return stockMini_; }
  void setStockMini(const QString& text);
  QString stockMaxi() const { return stockMaxi_; }
  void setStockMaxi(const QString& text);
  QString pointCommande() const { return pointCommande_; }
  void setPointCommande(const QString& text);
  QString prixUnitaire() const { return prixUnitaire_; }
  void setPrixUnitaire(const QString& text);
  QString commentaire() const { return commentaire_; }
  void setCommentaire(const QString& text);

  QString categoryError() const { return categoryError_; }
  QString codeError() const { return codeError_; }
  QString stockInitialError() const { return stockInitialError_; }
  QString stockMiniError() const { return stockMiniError_; }
  QString stockMaxiError() const { return stockMaxiError_; }
  QString pointCommandeError() const { return pointCommandeError_; }
  QString prixUnitaireError() const { return prixUnitaireError_; }

  // Checks every field at once and sets their messages; true when all pass.
  Q_INVOKABLE bool validate();
  // The article the fields make (after a successful validate()).
  Article toArticle() const;
  // Writes the eight fields into a stored article (after validate()).
  void applyTo(Article& article) const;
  // The article's values, prices with two decimals; messages cleared.
  void load(const Article& article);
  // Messages, the seven fields and the category cleared.
  Q_INVOKABLE void clear();
  // No field typed in and no category chosen.
  bool isBlank() const;

 signals:
  void categoryChanged();
  void fieldsChanged();
  void errorsChanged();

 private:
  void setField(QString& field, const QString& value);
  QString stockMessage(const QString& text, const char* emptyText, const char* notNumberText) const;
  QString priceMessage() const;

  Mode mode_;
  int categoryIndex_ = -1;
  QString code_;
  QString stockInitial_;
  QString stockMini_;
  QString stockMaxi_;
  QString pointCommande_;
  QString prixUnitaire_;
  QString commentaire_;
  QString categoryError_;
  QString codeError_;
  QString stockInitialError_;
  QString stockMiniError_;
  QString stockMaxiError_;
  QString pointCommandeError_;
  QString prixUnitaireError_;
};
