/*
 * Shows message, file and colour dialogs through one replaceable service. The convenience calls
 * all end in the virtual messageBox, which either runs a real Qt box or records the request and
 * takes a scripted answer. Real boxes, and scripted ones with showWindows on, share runMessageBox,
 * which translates the buttons to Qt's and back through kButtons. Without a QApplication no window
 * is created, and the real service answers with a cautious button or as if cancelled.
 */
#include "platform/runtime/dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "platform/runtime/application.h"

namespace zx {

namespace {

QString captionOrTitle(const QString& caption) {
    return caption.isEmpty() ? application().title() : caption;
}

// The answer of a box that cannot be shown: the most cautious of its buttons.
unsigned unattendedAnswer(unsigned buttons) {
    // The order of this list is the order of preference: Yes with No gives No, and OK with Cancel
    // gives Cancel.
    for (unsigned button : {ButtonCancel, ButtonNo, ButtonAbort, ButtonIgnore, ButtonOk}) {
        if (buttons & button) {
            return button;
        }
    }
    return ButtonOk;
}

bool widgetsAvailable() {
    // The cast gives null both when there is no application object and when it is a plain
    // QCoreApplication, which cannot show widgets.
    return qobject_cast<QApplication*>(QCoreApplication::instance());
}

struct ButtonMap {
    unsigned ours;
    QMessageBox::StandardButton qt;
};

// Read in both directions by runMessageBox and by the scripted click, so a new button flag needs a
// row here to be shown and reported.
constexpr ButtonMap kButtons[] = {
    {ButtonOk, QMessageBox::Ok},         {ButtonCancel, QMessageBox::Cancel},
    {ButtonYes, QMessageBox::Yes},       {ButtonNo, QMessageBox::No},
    {ButtonAbort, QMessageBox::Abort},   {ButtonRetry, QMessageBox::Retry},
    {ButtonIgnore, QMessageBox::Ignore},
};

QMessageBox::Icon qtIcon(MessageIcon icon) {
    switch (icon) {
        case MessageIcon::None:
            return QMessageBox::NoIcon;
        case MessageIcon::Information:
            return QMessageBox::Information;
        case MessageIcon::Warning:
            return QMessageBox::Warning;
        case MessageIcon::Error:
            return QMessageBox::Critical;
        case MessageIcon::Question:
            return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

// Holds the single installed service. It is created on first use, so it does not depend on the
// initialisation order of other static objects, and it stays null until dialogs() or setDialogs()
// fills it.
std::unique_ptr<Dialogs>& currentDialogs() {
    static std::unique_ptr<Dialogs> service;
    return service;
}

}  // namespace

void Dialogs::information(const QString& text, const QString& caption) {
    messageBox(text, captionOrTitle(caption), MessageIcon::Information, ButtonOk);
}

void Dialogs::warning(const QString& text, const QString& caption) {
    messageBox(text, captionOrTitle(caption), MessageIcon::Warning, ButtonOk);
}

void Dialogs::error(const QString& text, const QString& caption) {
    messageBox(text, captionOrTitle(caption), MessageIcon::Error, ButtonOk);
}

bool Dialogs::confirm(const QString& text, const QString& caption) {
    // Only Yes counts as consent. Without widgets the real service answers No here, so the caller
    // gets false.
    return messageBox(text, captionOrTitle(caption), MessageIcon::Question, ButtonYes | ButtonNo) ==
           ButtonYes;
}

namespace {

// A real message box, shown modally; whenShown runs once it is the active
// modal window (for a scripted answer).
unsigned runMessageBox(const QString& text, const QString& caption, MessageIcon icon,
                       unsigned buttons, const std::function<void(QMessageBox&)>& whenShown) {
    QMessageBox::StandardButtons qtButtons;
    for (const ButtonMap& map : kButtons) {
        if (buttons & map.ours) {
            qtButtons |= map.qt;
        }
    }
    // A mask with no known flag still yields a box that can be closed.
    if (!qtButtons) {
        qtButtons = QMessageBox::Ok;
    }
    // The suite breaks lines with a carriage return; its texts are never markup.
    QString shownText = text;
    // Pairs go first; replacing single carriage returns before them would turn each pair into two
    // line breaks.
    shownText.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shownText.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QMessageBox box(qtIcon(icon), captionOrTitle(caption), shownText, qtButtons,
                    QApplication::activeWindow());
    // Qt would otherwise guess the format from the text and could render something that looks like
    // tags.
    box.setTextFormat(Qt::PlainText);
    QTimer answerer;
    if (whenShown) {
        // The timer repeats until the box is both the active modal widget and the active window,
        // because activation can come some time after exec starts. It is stopped before the
        // callback so that the answer is given once.
        QObject::connect(&answerer, &QTimer::timeout, &box, [&] {
            if (QApplication::activeModalWidget() == &box && box.isActiveWindow()) {
                answerer.stop();
                whenShown(box);
            }
        });
        answerer.start(5);
    }
    // The window under the box gets the focus back when it closes, as its
    // owner does on the suite's platform.
    const QPointer<QWidget> owner = QApplication::activeWindow();
    QMessageBox::StandardButton answer = QMessageBox::NoButton;
    {
        // The inner block ends the modal scope as soon as the box closes, before the owner is
        // activated again.
        ModalScope modal;
        answer = static_cast<QMessageBox::StandardButton>(box.exec());
    }
    if (owner && owner->isVisible()) {
        owner->activateWindow();
    }
    for (const ButtonMap& map : kButtons) {
        if (map.qt == answer) {
            return map.ours;
        }
    }
    // Reached when the result matches no row of the table.
    return unattendedAnswer(buttons);
}

}  // namespace

unsigned WidgetDialogs::messageBox(const QString& text, const QString& caption, MessageIcon icon,
                                   unsigned buttons) {
    if (!widgetsAvailable()) {
        // With no window to show it in, the message goes to the log so that it is not lost.
        qWarning("%s: %s", qUtf8Printable(caption), qUtf8Printable(text));
        return unattendedAnswer(buttons);
    }
    return runMessageBox(text, caption, icon, buttons, {});
}

std::optional<QString> WidgetDialogs::saveFile(const SaveFileRequest& request) {
    if (!widgetsAvailable()) {
        return std::nullopt;
    }
    QFileDialog dialog(QApplication::activeWindow(), request.title);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // Allows a name that does not exist yet, as saving needs.
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.filter.isEmpty()) {
        dialog.setNameFilters(request.filter.split(QStringLiteral(";;")));
    }
    QString extension = request.defaultExtension;
    // Accepts the extension with or without its dot: ".txt" and "txt" give the same suffix, which
    // Qt appends to a name typed without one.
    if (extension.startsWith(QLatin1Char('.'))) {
        extension.remove(0, 1);
    }
    dialog.setDefaultSuffix(extension);
    if (!request.fileName.isEmpty()) {
        dialog.selectFile(request.fileName);
    }
    ModalScope modal;
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().constFirst();
}

std::optional<QColor> WidgetDialogs::chooseColor(const QColor& initial) {
    if (!widgetsAvailable()) {
        return std::nullopt;
    }
    ModalScope modal;
    const QColor chosen = QColorDialog::getColor(initial, QApplication::activeWindow());
    // Qt reports a cancelled colour dialog as an invalid colour.
    if (!chosen.isValid()) {
        return std::nullopt;
    }
    return chosen;
}

unsigned ScriptedDialogs::messageBox(const QString& text, const QString& caption, MessageIcon icon,
                                     unsigned buttons) {
    // Recorded before the answer is chosen, so the entry exists even while a real window is on
    // screen.
    shown.append({QStringLiteral("message"), text, caption, icon, buttons});
    unsigned answer = ButtonOk;
    if (!answers.isEmpty()) {
        // A queued answer is returned as it is, without a check that the box offers that button.
        answer = answers.takeFirst();
    } else {
        // Finds the lowest flag set: Yes with No is 12, so 1 and 2 are passed over and 4, Yes, is
        // the answer. An empty mask skips the loop and leaves OK; the test for zero ends it once
        // the bit is shifted out.
        for (unsigned bit = 1; bit != 0 && bit <= buttons; bit <<= 1) {
            if (buttons & bit) {
                answer = bit;
                break;
            }
        }
    }
    if (showWindows && widgetsAvailable()) {
        // The window's own result is dropped; the caller gets the scripted answer in any case. The
        // callback clicks the matching button so that the box closes the way it does for a user.
        runMessageBox(text, caption, icon, buttons, [answer](QMessageBox& box) {
            for (const ButtonMap& map : kButtons) {
                if (map.ours == answer && box.button(map.qt)) {
                    box.button(map.qt)->click();
                    return;
                }
            }
            // An answer the box has no button for would leave it open, so it is dismissed instead.
            box.reject();
        });
    }
    return answer;
}

std::optional<QString> ScriptedDialogs::saveFile(const SaveFileRequest& request) {
    shown.append(
        {QStringLiteral("saveFile"), request.fileName, request.title, MessageIcon::None, 0});
    // A queued empty value also stands for a cancelled dialog, which lets a script place a cancel
    // between two answers.
    return fileAnswers.isEmpty() ? std::nullopt : fileAnswers.takeFirst();
}

std::optional<QColor> ScriptedDialogs::chooseColor(const QColor& initial) {
    shown.append({QStringLiteral("color"), initial.name(), QString(), MessageIcon::None, 0});
    return colorAnswers.isEmpty() ? std::nullopt : colorAnswers.takeFirst();
}

Dialogs& dialogs() {
    // Falls back to real dialogs on first use or after a null service was installed. The reference
    // is valid only as long as that service lives, so do not keep it across a call to setDialogs.
    std::unique_ptr<Dialogs>& service = currentDialogs();
    if (!service) {
        service = std::make_unique<WidgetDialogs>();
    }
    return *service;
}

// Ownership of the old service passes to the caller, who can hand it back later to restore it; it
// is null if none was in place yet.
std::unique_ptr<Dialogs> setDialogs(std::unique_ptr<Dialogs> service) {
    std::unique_ptr<Dialogs> previous = std::move(currentDialogs());
    currentDialogs() = std::move(service);
    return previous;
}

}  // namespace zx
