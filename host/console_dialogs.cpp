/*
 * Stands in for the user in an unattended run: a message is printed to stderr and answered at
 * once, and a file or colour request comes back as cancelled.
 */
#include "host/console_dialogs.h"

#include <cstdio>

unsigned ConsoleDialogs::messageBox(const QString& text, const QString& caption, zx::MessageIcon,
                                    unsigned buttons) {
    QString shown = text;
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    std::fprintf(stderr, "zxmenu: [%s] %s\n", qPrintable(caption), qPrintable(shown));
    // Lowest set bit wins: buttons 6 (binary 110) returns 2. Testing bit for zero ends the loop
    // once the shift runs off the top.
    for (unsigned bit = 1; bit != 0 && bit <= buttons; bit <<= 1) {
        if (buttons & bit) {
            return bit;
        }
    }
    return zx::ButtonOk;
}

std::optional<QString> ConsoleDialogs::saveFile(const zx::SaveFileRequest&) {
    return std::nullopt;
}

std::optional<QColor> ConsoleDialogs::chooseColor(const QColor&) {
    return std::nullopt;
}
