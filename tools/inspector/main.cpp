// vessa-inspect: looks into a box file for the people who look after the data.

#include <QCoreApplication>

#include <iostream>

#include "inspector.h"

int main(int argc, char* argv[]) {
  QCoreApplication app(argc, argv);
  return inspector::runInspector(app.arguments().mid(1), std::cout, std::cerr);
}
