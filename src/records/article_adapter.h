#pragma once
// Codec of Article: eight fields, all required.

#include "vessa/type_adapter.h"
#include "article.h"

class ArticleAdapter : public vessa::TypeAdapter<Article> {
 public:
  static constexpr int kTypeId = 6;
  static constexpr int kFieldCount = 8;

  int typeId() const override { return kTypeId; }
  std::shared_ptr<Article> read(vessa::BinaryReader& reader) const override;
  void write(vessa::BinaryWriter& writer, const Article& value) const override;
};
