// Stand-in for the "User Message" dialogs until the window-component library supplies them:
// every message of the viewer becomes a modal dialog owned by the plot window.
#pragma once

#include <QWidget>

void InstallUserMessageDialogs(QWidget* owner);
