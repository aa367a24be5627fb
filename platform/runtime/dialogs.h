#pragma once

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

#include "platform/runtime/export.h"

namespace zx {

enum class MessageIcon { None, Information, Warning, Error, Question };

// Buttons as flags; the answer is one of them.
enum MessageButton : unsigned {
    ButtonOk = 1,
    ButtonCancel = 2,
    ButtonYes = 4,
    ButtonNo = 8,
    ButtonAbort = 16,
    ButtonRetry = 32,
    ButtonIgnore = 64,
};

struct SaveFileRequest {
    QString title;
    QString filter;  // "Texto (*.txt);;XML (*.xml)"
    QString defaultExtension;
    QString fileName;  // proposed name
};

// Every message box, question, file and colour dialog of the program goes
// through here, so that tests can script the answers.
class ZXRUNTIME_EXPORT Dialogs {
  public:
    virtual ~Dialogs() = default;
    virtual unsigned messageBox(const QString& text, const QString& caption, MessageIcon icon,
                                unsigned buttons) = 0;
    // Empty when the user cancels.
    virtual std::optional<QString> saveFile(const SaveFileRequest& request) = 0;
    virtual std::optional<QColor> chooseColor(const QColor& initial) = 0;

    // Conveniences over messageBox; an empty caption is the application title.
    void information(const QString& text, const QString& caption = {});
    void warning(const QString& text, const QString& caption = {});
    void error(const QString& text, const QString& caption = {});
    bool confirm(const QString& text, const QString& caption = {});  // Yes/No, true on Yes
};

// Real Qt dialogs, parented to the active window; they raise the
// application's modal events while they are shown. An empty caption becomes
// the application title. Message texts are plain text; a carriage return
// breaks the line.
class ZXRUNTIME_EXPORT WidgetDialogs : public Dialogs {
  public:
    unsigned messageBox(const QString& text, const QString& caption, MessageIcon icon,
                        unsigned buttons) override;
    std::optional<QString> saveFile(const SaveFileRequest& request) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;
};

// Records what was shown and answers from queues; with an empty queue a
// message box answers its first button (the lowest flag: OK before Cancel,
// Yes before No), a file or colour dialog is cancelled. A file dialog is
// recorded with the proposed name as text and the title as caption, a colour
// dialog with the initial colour's name. With showWindows on, a message box
// is also shown as a real modal window, which answers itself once it is the
// active window (the modal events, activation and focus run as for a user).
class ZXRUNTIME_EXPORT ScriptedDialogs : public Dialogs {
  public:
    struct Shown {
        QString kind;  // "message", "saveFile", "color"
        QString text;
        QString caption;
        MessageIcon icon = MessageIcon::None;
        unsigned buttons = 0;
    };

    unsigned messageBox(const QString& text, const QString& caption, MessageIcon icon,
                        unsigned buttons) override;
    std::optional<QString> saveFile(const SaveFileRequest& request) override;
    std::optional<QColor> chooseColor(const QColor& initial) override;

    QList<unsigned> answers;
    QList<std::optional<QString>> fileAnswers;
    QList<std::optional<QColor>> colorAnswers;
    QList<Shown> shown;
    bool showWindows = false;
};

ZXRUNTIME_EXPORT Dialogs& dialogs();
// Installs a dialogs service and returns the previous one.
ZXRUNTIME_EXPORT std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> service);

}  // namespace zx
