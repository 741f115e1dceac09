#pragma once
// One record kind's box in the data service, and the register that reads it.
// Typed inside, handled through this interface by the code that walks every
// kind (start-up, closing, reopening, backup).

#include <qcoro/qcorotask.h>

#include <memory>
#include <string>
#include <utility>

#include "vessa/box.h"
#include "vessa/vessa_impl.h"
#include "vessa_register.h"

class StoredBox {
 public:
  virtual ~StoredBox() = default;
  // Opens the kind's box under `name`, without holding it yet.
  virtual QCoro::Task<std::shared_ptr<vessa::BoxBase>> open(vessa::VessaImpl& engine,
                                                            std::string name) const = 0;
  // The box from now on (null: none); the register reads it at once.
  virtual void hold(std::shared_ptr<vessa::BoxBase> box) = 0;
  virtual vessa::BoxBase* box() const = 0;
  // The register refuses writes while held (VessaRegister::holdWrites);
  // true when a record changed in place was refused meanwhile.
  virtual bool holdWrites(bool held) = 0;
};

template <class E>
class TypedStoredBox final : public StoredBox {
 public:
  QCoro::Task<std::shared_ptr<vessa::BoxBase>> open(vessa::VessaImpl& engine,
                                                    std::string name) const override {
    co_return co_await engine.template openBox<E>(std::move(name));
  }
  void hold(std::shared_ptr<vessa::BoxBase> box) override {
    box_ = std::static_pointer_cast<vessa::Box<E>>(std::move(box));
    register_.bind(box_);
  }
  vessa::BoxBase* box() const override { return box_.get(); }
  bool holdWrites(bool held) override { return register_.holdWrites(held); }

  const std::shared_ptr<vessa::Box<E>>& typedBox() const { return box_; }
  VessaRegister<E>& reg() { return register_; }

 private:
  std::shared_ptr<vessa::Box<E>> box_;
  // After the box: the register holds it and leaves first.
  VessaRegister<E> register_;
};
