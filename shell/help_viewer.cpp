#include "shell/help_viewer.h"

#include <QDesktopServices>
#include <QUrl>

#include "platform/runtime/suite_paths.h"

namespace {

QString& helpFile() {
    static QString file;
    return file;
}

void openWithDesktop(const QString& file, int) {
    // A file URL, never a command line: the desktop chooses the viewer.
    QDesktopServices::openUrl(QUrl::fromLocalFile(zx::mapSuitePath(file)));
}

HelpViewer& viewer() {
    static HelpViewer current = openWithDesktop;
    return current;
}

}  // namespace

QString applicationHelpFile() {
    return helpFile();
}

void setApplicationHelpFile(const QString& file) {
    helpFile() = file;
}

HelpViewer setHelpViewer(HelpViewer next) {
    HelpViewer previous = std::move(viewer());
    viewer() = next ? std::move(next) : HelpViewer(openWithDesktop);
    return previous;
}

void showHelpContext(int context) {
    viewer()(helpFile(), context);
}
