#include "shell/main_window.h"

Window* mainWindow = nullptr;
