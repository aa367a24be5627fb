/*
 * Wraps the colour and save dialogs as components whose public fields are both the input and the
 * result of Execute. A cancelled dialog returns false and leaves those fields as they were.
 */
#include "platform/components/common_dialogs.h"

#include <QStringList>

#include "platform/runtime/dialogs.h"

namespace zx {

TColorDialog::TColorDialog(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
}

bool TColorDialog::Execute() {
    // A system colour in Color is resolved for the dialog; once accepted, it is replaced by plain
    // RGB.
    const auto chosen = dialogs().chooseColor(toQColor(Color));
    if (!chosen) {
        return false;
    }
    Color = fromQColor(*chosen);
    return true;
}

TSaveDialog::TSaveDialog(QObject* parent, const QString& name) : QObject(parent) {
    setObjectName(name);
}

bool TSaveDialog::Execute() {
    // "Texto|*.txt|XML|*.xml" becomes Qt's "Texto (*.txt);;XML (*.xml)".
    const QStringList parts = Filter.split(QLatin1Char('|'));
    QStringList filters;
    // Labels and patterns are taken in pairs, so a last label without a pattern is dropped and an
    // empty Filter yields no filters.
    for (int i = 0; i + 1 < parts.size(); i += 2) {
        filters << QStringLiteral("%1 (%2)").arg(parts.at(i), parts.at(i + 1));
    }
    SaveFileRequest request;
    request.title = Title;
    request.filter = filters.join(QStringLiteral(";;"));
    request.defaultExtension = DefaultExt;
    request.fileName = FileName;
    const auto chosen = dialogs().saveFile(request);
    if (!chosen) {
        return false;
    }
    FileName = *chosen;
    return true;
}

}  // namespace zx
