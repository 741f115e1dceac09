#pragma once
// The application's start-up steps: open the data (the data service's init,
// which seeds an empty register), load the theme preference, ready the French
// date formats. The splash screen runs them with its animation; the
// screenshot runner runs them before its first picture.

#include "startup_sequence.h"

class ThemeController;
class VessaService;

class AppStartup : public StartupSequence
{
    Q_OBJECT

public:
    AppStartup(VessaService &dataService, ThemeController &themeController, QObject *parent = nullptr);
};
