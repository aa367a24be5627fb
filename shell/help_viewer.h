#pragma once

#include <QString>
#include <functional>

// The application's help file and the help system that shows one of its
// contexts.
QString applicationHelpFile();
void setApplicationHelpFile(const QString& file);

// Shows a context of a help file; the default one opens the file (a suite
// path is mapped to its place here) with the desktop's viewer.
using HelpViewer = std::function<void(const QString& file, int context)>;
// Installs a viewer and returns the previous one; an empty one restores the
// default.
HelpViewer setHelpViewer(HelpViewer viewer);
// Shows the context of the application's help file.
void showHelpContext(int context);
