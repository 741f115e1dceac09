#pragma once
// What the fuzz targets share: a registry with the application's codecs, and
// the exceptions that damaged input is allowed to raise. Anything else (a
// crash, a sanitizer report, another exception) is a fault.

#include "errors.h"
#include "register_adapters.h"
#include "type_registry.h"

namespace fuzz {

inline const vessa::TypeRegistryImpl& registry() {
  static const vessa::TypeRegistryImpl instance = [] {
    vessa::TypeRegistryImpl r;
    registerRecordAdapters(r);
    return r;
  }();
  return instance;
}

// Runs f; returns false when it raised one of the engine's documented errors.
template <class F>
bool expectedFailure(F&& f) {
  try {
    f();
    return true;
  } catch (const vessa::VessaError&) {
  } catch (const vessa::RangeError&) {
  } catch (const vessa::FormatError&) {
  } catch (const vessa::TypeError&) {
  }
  return false;
}

}  // namespace fuzz
