#pragma once
// The screen families are static QML modules: their plugins are imported by
// code generated from the build's list of families (qml_plugins.cpp.in).

namespace qml_plugins {

// Does nothing at run time; calling it keeps the imports in the link.
void importAll();

} // namespace qml_plugins
