#pragma once

#include "platform/runtime/dialogs.h"

// The dialogs of a run without a user (--exit-after-load, --batch-script):
// every message goes to the standard error with its caption and is answered
// with its first button; file and colour dialogs are cancelled.
class ConsoleDialogs : public zx::Dialogs {
  public:
    unsigned messageBox(const QString& text, const QString& caption, zx::MessageIcon icon,
                        unsigned buttons) override;
    std::optional<QString> saveFile(const zx::SaveFileRequest& request) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
};
