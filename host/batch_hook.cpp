/*
 * Drives the module's window from a script instead of a user: it fills fields, picks items,
 * presses buttons and exports previews. The whole script is parsed before the module opens, so a
 * malformed line stops the run with nothing done. BatchDialogs then takes the place of the
 * dialogs, and BatchRun carries out the steps on widgets found by object name. The two share
 * state: dialogs gather failures, which are looked at after each step, and hand out the path an
 * export waits for. Exports go to temporary names and are renamed once the last step has
 * succeeded; the outcome is a batch_exit code.
 */
#include "host/batch_hook.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTimer>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "host/console_dialogs.h"
#include "host/host_window.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"

namespace {

void say(FILE* stream, const QString& text) {
    std::fprintf(stream, "zxmenu: %s\n", text.toLocal8Bit().constData());
    // Flushed at once, so that lines on the two streams keep their order when both go to one log.
    std::fflush(stream);
}

// line counts from 1 as an editor does and is there for the error messages. The argument keeps its
// inner blanks: "choose cmbEmpresa Uno Dos" has the argument "Uno Dos".
struct Step {
    int line = 0;
    QString verb;
    QString target;
    QString argument;  // the rest of the line
};

// When error is not empty, steps holds just what came before the bad line and must not be run.
struct ParsedScript {
    std::vector<Step> steps;
    QString error;
};

// Verbs and whether they take a target and an argument.
struct VerbShape {
    const char* verb;
    bool target;
    bool argument;
};
// The flags say what must be present, not what may be: click has false for its argument and still
// accepts "then" with a button name, which parseScript checks separately.
constexpr VerbShape kVerbs[] = {
    {"type", true, false},  // the text may be empty
    {"choose", true, true}, {"check", true, true},           {"click", true, false},
    {"export", true, true}, {"close-preview", false, false},
};

// Stops at the first bad line and names it. Blank lines and lines starting with # give no step but
// still count, so the numbers match the script.
ParsedScript parseScript(const QString& text) {
    ParsedScript parsed;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        if (line.endsWith(QLatin1Char('\r'))) {
            line.chop(1);
        }
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) {
            continue;
        }
        Step step;
        step.line = i + 1;
        QString rest = trimmed;
        // Cuts the first word off rest and trims what follows, so several blanks separate like
        // one. "click BtnVer then BtnOk" gives the verb "click", the target "BtnVer" and leaves
        // "then BtnOk" as the argument. With nothing left it gives an empty word, which the
        // missing test below catches.
        const auto word = [&rest] {
            const qsizetype blank = rest.indexOf(QLatin1Char(' '));
            const QString first = blank < 0 ? rest : rest.left(blank);
            rest = blank < 0 ? QString() : rest.mid(blank + 1).trimmed();
            return first;
        };
        step.verb = word();
        const VerbShape* shape = nullptr;
        for (const VerbShape& candidate : kVerbs) {
            if (step.verb == QLatin1String(candidate.verb)) {
                shape = &candidate;
            }
        }
        if (!shape) {
            parsed.error =
                QStringLiteral("línea %1: orden desconocida «%2»").arg(step.line).arg(step.verb);
            return parsed;
        }
        if (shape->target) {
            step.target = word();
        }
        step.argument = rest;
        const bool missing = (shape->target && step.target.isEmpty()) ||
                             (shape->argument && step.argument.isEmpty());
        // Extra words can be judged here only for a verb without a target; for the others they are
        // the argument.
        const bool surplus = !shape->target && !rest.isEmpty();
        bool wrong = false;
        if (step.verb == QLatin1String("check")) {
            wrong = step.argument != QLatin1String("on") && step.argument != QLatin1String("off");
        } else if (step.verb == QLatin1String("export")) {
            wrong = step.target != QLatin1String("pdf") && step.target != QLatin1String("xlsx") &&
                    step.target != QLatin1String("rtf");
        } else if (step.verb == QLatin1String("click") && !step.argument.isEmpty()) {
            // The one accepted form is two words, "then" and the object name of a button in the
            // dialog that the click opens.
            const QStringList then = step.argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            wrong = then.size() != 2 || then.first() != QLatin1String("then");
        }
        if (missing || surplus || wrong) {
            parsed.error = QStringLiteral("línea %1: «%2» mal formada").arg(step.line).arg(trimmed);
            return parsed;
        }
        parsed.steps.push_back(step);
    }
    return parsed;
}

// An export is written under a hidden temporary name beside its target.
struct StagedFile {
    // Both are absolute paths. In BatchDialogs::exporting an empty staged means that no export is
    // running.
    QString staged;
    QString target;
};

// Messages go to standard error as in any run without a user; the batch also
// keeps them, and answers the file dialog of an export step.
class BatchDialogs : public ConsoleDialogs {
  public:
    // Errors and warnings also go into failures, which makes run() stop after the current step;
    // other messages are just kept. The kept copy has line feeds for carriage returns, while the
    // base class gets the text as it came and decides the answer.
    unsigned messageBox(const QString& text, const QString& caption, zx::MessageIcon icon,
                        unsigned buttons) override {
        // An export's failure names the file asked for, not the hidden one written.
        QString named = text;
        if (!exporting.staged.isEmpty())
            named.replace(exporting.staged, exporting.target);
        QString shown = named;
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        if (icon == zx::MessageIcon::Error || icon == zx::MessageIcon::Warning) {
            failures << shown;
        }
        messages << shown;
        return ConsoleDialogs::messageBox(named, caption, icon, buttons);
    }

    // Hands out the prepared path once. Clearing it tells exportFile that the dialog was asked
    // for, and makes a second request, or one outside an export, a failure that is answered like a
    // cancelled dialog.
    std::optional<QString> saveFile(const zx::SaveFileRequest& request) override {
        if (!pendingFile) {
            failures << QStringLiteral("diálogo de archivo inesperado: %1").arg(request.title);
            say(stderr, failures.last());
            return std::nullopt;
        }
        const QString path = *pendingFile;
        pendingFile.reset();
        return path;
    }

    QStringList messages;
    QStringList failures;
    std::optional<QString> pendingFile;
    StagedFile exporting;  // while an export step runs
};

// Carries out the steps and clears up what they leave behind. preview_ and lastClickShowedNothing_
// pass the outcome of a click on to a later export. The window and the dialogs are held by
// reference and must outlive the run.
class BatchRun {
  public:
    BatchRun(HostWindow& window, BatchDialogs& dialogs) : window_(window), dialogs_(dialogs) {}

    // After a successful commit staged_ is empty, so files are removed only when the run was
    // abandoned. Previews are closed in both cases.
    ~BatchRun() {
        for (const StagedFile& file : staged_) {
            QFile::remove(file.staged);
        }
        closePreviews();
    }

    int run(const std::vector<Step>& steps) {
        // Lives as long as the steps do. A step blocked in a modal dialog still runs that dialog's
        // event loop, and the timer fires there.
        QTimer modalGuard;
        watchUnexpectedDialogs(modalGuard);
        for (const Step& step : steps) {
            // Points into the caller's vector, so that fail() can name the line and the verb.
            current_ = &step;
            const int status = runStep(step);
            // Events are handled before the outcome is judged, so a message raised by posted work
            // still counts for the step that caused it. A step may report kDone and yet fail here
            // because of an error or warning box.
            zx::application().processMessages();
            if (status != batch_exit::kDone) {
                return status;
            }
            if (!dialogs_.failures.isEmpty()) {
                return fail(dialogs_.failures.join(QStringLiteral("; ")));
            }
            if (zx::application().terminated()) {
                return fail(QStringLiteral("el módulo pidió terminar"));
            }
        }
        return commit();
    }

  private:
    // Returns the status it is given, so a step can report and leave in one statement. A hidden
    // button gives "línea 3 (click BtnVer): no está visible"; with no current step the reason
    // stands alone.
    int fail(const QString& why, int status = batch_exit::kStepFailed) {
        say(stderr, current_ ? QStringLiteral("línea %1 (%2 %3): %4")
                                   .arg(current_->line)
                                   .arg(current_->verb, current_->target, why)
                             : why);
        return status;
    }

    // Null when there is no module form, no child of that name, or one of another type, so callers
    // need a single test.
    template <typename T>
    T* find(const QString& name) const {
        QWidget* form = window_.moduleForm();
        return form ? form->findChild<T*>(name) : nullptr;
    }

    // A verb without a branch ends at the last lines, which close the preview. That fits because
    // parseScript lets through just the verbs of kVerbs; a new verb needs its own branch above
    // them.
    int runStep(const Step& step) {
        if (step.verb == QLatin1String("type")) {
            return type(step.target, step.argument);
        }
        if (step.verb == QLatin1String("choose")) {
            return choose(step.target, step.argument);
        }
        if (step.verb == QLatin1String("check")) {
            return check(step.target, step.argument == QLatin1String("on"));
        }
        if (step.verb == QLatin1String("click")) {
            const QStringList then = step.argument.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            return click(step.target, then.isEmpty() ? QString() : then.last());
        }
        if (step.verb == QLatin1String("export")) {
            return exportFile(step.target, step.argument);
        }
        closePreview(preview_);
        return batch_exit::kDone;
    }

    // Keeps a script to what a user could do: a widget on a hidden page is not visible either. why
    // is written only when the answer is false.
    bool usable(QWidget* widget, QString* why) const {
        if (!widget->isVisible()) {
            *why = QStringLiteral("no está visible");
        } else if (!widget->isEnabled()) {
            *why = QStringLiteral("no está habilitado");
        } else {
            return true;
        }
        return false;
    }

    // Enters the field, replaces its text and leaves it again, so that handlers tied to entering
    // and leaving run as they do for a user.
    int type(const QString& name, const QString& text) {
        auto* edit = find<QLineEdit>(name);
        if (!edit) {
            return fail(QStringLiteral("no hay un campo de texto con ese nombre"));
        }
        if (QString why; !usable(edit, &why)) {
            return fail(why);
        }
        edit->window()->activateWindow();
        QApplication::setActiveWindow(edit->window());
        edit->setFocus(Qt::TabFocusReason);
        // With everything selected, insert replaces the old text, and an empty argument clears the
        // field. insert also passes through the field's validator, which setText does not.
        edit->selectAll();
        edit->insert(text);
        if (edit->hasFocus()) {
            // Tab moves the focus on, so the field's leave handlers have run before the next step
            // starts.
            QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
            QApplication::sendEvent(edit, &tab);
        } else {
            // A window that cannot take the focus still sees the edit
            // entered and left.
            QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &in);
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(edit, &out);
        }
        return batch_exit::kDone;
    }

    int choose(const QString& name, const QString& item) {
        auto* combo = find<QComboBox>(name);
        if (!combo) {
            return fail(QStringLiteral("no hay una lista con ese nombre"));
        }
        if (QString why; !usable(combo, &why)) {
            return fail(why);
        }
        // The whole text has to match; a miss lists the items there are, so the script can be
        // corrected from the message.
        const int index = combo->findText(item, Qt::MatchExactly);
        if (index < 0) {
            QStringList items;
            for (int i = 0; i < combo->count(); ++i) {
                items << combo->itemText(i);
            }
            return fail(QStringLiteral("la lista no tiene «%1» (tiene: %2)")
                            .arg(item, items.join(QStringLiteral(", "))));
        }
        // What picking an item from the open list does.
        combo->setCurrentIndex(index);
        // setCurrentIndex does not emit these two signals, which Qt keeps for a user's choice.
        // They come after it so that handlers already see the new index.
        emit combo->activated(index);
        emit combo->textActivated(combo->itemText(index));
        return batch_exit::kDone;
    }

    // Sets a state instead of toggling: "on" for a box already checked does nothing, and its
    // handlers do not run. click() is used because it also emits clicked, which setChecked would
    // not.
    int check(const QString& name, bool on) {
        auto* box = find<QAbstractButton>(name);
        if (!box || !box->isCheckable()) {
            return fail(QStringLiteral("no hay una casilla con ese nombre"));
        }
        if (QString why; !usable(box, &why)) {
            return fail(why);
        }
        if (box->isChecked() != on) {
            box->click();
        }
        return batch_exit::kDone;
    }

    // A click may open a modal dialog and not return until that closes. The button named after
    // "then" is therefore pressed from a timer, which runs inside the dialog's own event loop
    // while the click below is still waiting.
    int click(const QString& name, const QString& dialogButton) {
        auto* button = find<QAbstractButton>(name);
        // Menu options are looked for only when no button has the name.
        auto* action = button ? nullptr : find<QAction>(name);
        if (!button && !action) {
            return fail(QStringLiteral("no hay un botón ni una opción de menú con ese nombre"));
        }
        if (QString why; button && !usable(button, &why)) {
            return fail(why);
        }
        if (action && !action->isEnabled()) {
            return fail(QStringLiteral("no está habilitado"));
        }
        // Compared with the previews after the click to find the one it opened.
        const std::set<QWidget*> before = previews();
        bool pressed = false;
        QTimer answer;
        if (!dialogButton.isEmpty()) {
            answer.setInterval(20);
            QObject::connect(&answer, &QTimer::timeout, [&] {
                QWidget* modal = QApplication::activeModalWidget();
                auto* target = modal ? modal->findChild<QAbstractButton*>(dialogButton) : nullptr;
                if (target && target->isVisible()) {
                    // Stopped before the click, since the click can open a further dialog whose
                    // event loop would fire the timer again and press a second time.
                    answer.stop();
                    pressed = true;
                    target->click();
                }
            });
            answer.start();
        }
        if (button) {
            button->click();
        } else {
            action->trigger();
        }
        answer.stop();
        zx::application().processMessages();
        // If the dialogs have already recorded a failure, run() reports that one, as it is
        // likelier to tell why the expected dialog did not come up.
        if (!dialogButton.isEmpty() && !pressed && dialogs_.failures.isEmpty()) {
            return fail(QStringLiteral("no se abrió un diálogo con el botón %1").arg(dialogButton));
        }
        for (QWidget* shown : previews()) {
            if (!before.count(shown)) {
                preview_ = shown;
            }
        }
        // Equal sets mean that the click opened no preview; a following export then explains that
        // the report had no records, not just that no preview is open.
        lastClickShowedNothing_ = before == previews();
        return batch_exit::kDone;
    }

    // Triggers the preview's own export action and answers its file dialog with a temporary path.
    // Without a visible preview it ends with kNothingToExport, so a caller can tell an empty
    // selection from a failed step.
    int exportFile(const QString& kind, const QString& path) {
        if (!preview_ || !preview_->isVisible()) {
            const QString period = periodText();
            return fail(lastClickShowedNothing_
                            ? QStringLiteral("no hay desprendibles que exportar: el informe no "
                                             "tiene registros para la selección%1")
                                  .arg(period)
                            : QStringLiteral("no hay una vista preliminar abierta"),
                        batch_exit::kNothingToExport);
        }
        // parseScript accepts only three kinds, so the last branch stands for rtf.
        const QString actionName = kind == QLatin1String("pdf")    ? QStringLiteral("ActExportPdf")
                                   : kind == QLatin1String("xlsx") ? QStringLiteral("ActExportXlsx")
                                                                   : QStringLiteral("ActExportRtf");
        auto* action = preview_->findChild<QAction*>(actionName);
        if (!action) {
            return fail(QStringLiteral("la vista preliminar no tiene el botón %1").arg(actionName));
        }
        // A relative path counts from the current directory; it is made absolute below.
        const QFileInfo target(path);
        if (!target.absoluteDir().exists()) {
            return fail(QStringLiteral("no existe la carpeta %1").arg(target.absolutePath()));
        }
        if (target.isDir()) {
            return fail(QStringLiteral("%1 es una carpeta").arg(path));
        }
        StagedFile file;
        file.target = target.absoluteFilePath();
        // For slips.pdf in process 1234 this is .slips.pdf.1234.part in the same folder. Being
        // beside the target keeps the later rename within one directory, and the process number
        // keeps parallel runs apart.
        file.staged = target.absoluteDir().filePath(QStringLiteral(".%1.%2.part")
                                                        .arg(target.fileName())
                                                        .arg(QApplication::applicationPid()));
        // A leftover of that name would pass the size test below even if the export wrote nothing.
        QFile::remove(file.staged);
        // A second export to the same file replaces the first.
        std::erase_if(staged_, [&](const StagedFile& s) { return s.target == file.target; });
        // Listed before the export starts, so the destructor also removes a half-written file.
        staged_.push_back(file);
        // Both must be set before the trigger, because the file dialog and any message box come up
        // during it.
        dialogs_.pendingFile = file.staged;
        dialogs_.exporting = file;
        action->trigger();
        zx::application().processMessages();
        dialogs_.exporting = StagedFile();
        // A path still waiting means that the action never opened the file dialog. It is withdrawn
        // so that no later dialog can pick it up.
        if (dialogs_.pendingFile) {
            dialogs_.pendingFile.reset();
            return fail(QStringLiteral("la exportación no pidió el archivo"));
        }
        if (!dialogs_.failures.isEmpty()) {
            return batch_exit::kDone;  // run() reports them
        }
        // The size is 0 for a missing file as well as for an empty one.
        if (QFileInfo(file.staged).size() <= 0) {
            return fail(QStringLiteral("la exportación no escribió %1").arg(path));
        }
        return batch_exit::kDone;
    }

    // Every export in place at once, or none.
    int commit() {
        // From here on errors belong to no step, so fail() leaves the line number out.
        current_ = nullptr;
        for (const StagedFile& file : staged_) {
            std::error_code error;
            // This rename replaces an existing target, which QFile::rename refuses to do, and with
            // the error code it reports a failure instead of throwing.
            std::filesystem::rename(file.staged.toStdString(), file.target.toStdString(), error);
            if (error) {
                return fail(QStringLiteral("no se pudo escribir %1: %2")
                                .arg(file.target, QString::fromStdString(error.message())));
            }
            // From /data/run the target /data/run/out/a.pdf is shown as out/a.pdf; a path that
            // would start with ".." is shown in full.
            const QString relative = QDir::current().relativeFilePath(file.target);
            say(stdout, QStringLiteral("escrito %1 (%2 bytes)")
                            .arg(relative.startsWith(QLatin1String("..")) ? file.target : relative)
                            .arg(QFileInfo(file.target).size()));
        }
        // Nothing is left under a temporary name, so the destructor has no files to remove.
        staged_.clear();
        return batch_exit::kDone;
    }

    // A fragment to append to a sentence, hence the leading blank; empty when either date field is
    // absent, so the sentence still reads well.
    QString periodText() const {
        auto* start = find<QLineEdit>(QStringLiteral("EdtFechaInicial"));
        auto* end = find<QLineEdit>(QStringLiteral("EdtFechaFinal"));
        if (!start || !end) {
            return {};
        }
        return QStringLiteral(" y el período %1 - %2").arg(start->text(), end->text());
    }

    // Previews are separate top-level windows, so they are recognised by object name and not found
    // under the module form.
    static std::set<QWidget*> previews() {
        std::set<QWidget*> found;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == QLatin1String("frxPreview") && top->isVisible()) {
                found.insert(top);
            }
        }
        return found;
    }

    // Takes the pointer by reference so that the caller's copy is cleared too; a null one is
    // accepted. A window that deletes itself on closing does so by a posted event, which is sent
    // here so that it is gone before the next step.
    void closePreview(QPointer<QWidget>& preview) {
        if (preview) {
            preview->close();
        }
        preview.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void closePreviews() {
        for (QWidget* shown : previews()) {
            QPointer<QWidget> p(shown);
            closePreview(p);
        }
    }

    // A modal dialog that no step answers would hold the run for ever; after
    // a while it is closed and the step fails.
    void watchUnexpectedDialogs(QTimer& timer) {
        // 40 checks at 250 ms make about 10 seconds of waiting. A check that finds no modal window
        // starts the count again.
        timer.setInterval(250);
        QObject::connect(&timer, &QTimer::timeout, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) {
                modalTicks_ = 0;
                return;
            }
            if (++modalTicks_ < 40) {
                return;
            }
            modalTicks_ = 0;
            // Recorded before the close, because closing lets the blocked step return and run()
            // then has to find the failure.
            dialogs_.failures
                << QStringLiteral("diálogo sin respuesta: %1").arg(modal->windowTitle());
            say(stderr, dialogs_.failures.last());
            modal->close();
        });
        timer.start();
    }

    HostWindow& window_;
    BatchDialogs& dialogs_;
    const Step* current_ = nullptr;
    // Becomes null by itself when the window is destroyed, which exportFile relies on.
    QPointer<QWidget> preview_;
    bool lastClickShowedNothing_ = false;
    std::vector<StagedFile> staged_;
    int modalTicks_ = 0;
};

// The module falls back to the user's first company when the menu names one
// the user may not see; a batch that asked for a company must not write
// another company's slips.
QString companyRefusal(const HostWindow& window, const SessionArguments& session) {
    bool asked = false;
    // The last character is cut off and the rest read as the company number: "12N" gives 12. With
    // one character or none, or no number in front, asked stays false and no company is checked.
    const int wanted =
        session.empresaTipo.size() > 1 ? session.empresaTipo.chopped(1).toInt(&asked) : 0;
    auto* combo = window.moduleForm()
                      ? window.moduleForm()->findChild<QComboBox*>(QStringLiteral("cmbEmpresa"))
                      : nullptr;
    if (!asked || !combo) {
        return {};
    }
    const QStringList codes = combo->property("Codigos").toStringList();
    const int index = combo->currentIndex();
    // Codigos runs parallel to the entries of the list, so the current index picks the code.
    // Comparing numbers makes " 012" equal to 12.
    if (index >= 0 && index < codes.size() && codes.at(index).trimmed().toInt() == wanted) {
        return {};
    }
    return QStringLiteral("el usuario %1 no tiene derechos sobre la empresa %2 (puede ver: %3)")
        .arg(session.usuario)
        .arg(wanted)
        .arg(codes.isEmpty() ? QStringLiteral("ninguna") : codes.join(QStringLiteral(", ")));
}

}  // namespace

// Goes from reading the script to running it and returns the first batch_exit code that stops it.
// The module is opened only after the script has parsed.
int runBatchScript(HostWindow& window, const HostOptions& options) {
    const QString& scriptPath = options.batchScript;
    QFile file(scriptPath);
    if (!file.open(QIODevice::ReadOnly)) {
        say(stderr,
            QStringLiteral("no se puede leer el guion %1: %2").arg(scriptPath, file.errorString()));
        return batch_exit::kBadScript;
    }
    const ParsedScript script = parseScript(QString::fromUtf8(file.readAll()));
    if (!script.error.isEmpty()) {
        say(stderr, QStringLiteral("%1: %2").arg(scriptPath, script.error));
        return batch_exit::kBadScript;
    }
    // The reference is taken before ownership passes to the dialogs in use; it is valid for as
    // long as they are not replaced.
    auto owned = std::make_unique<BatchDialogs>();
    BatchDialogs& dialogs = *owned;
    // Kept to the end: closing the module may still ask or tell something.
    zx::setDialogs(std::move(owned));

    const bool shown = window.openModule();
    zx::application().processMessages();
    // While the module opens, any message counts as a refusal, even a plain notice, because no
    // step has asked for one.
    if (!shown || zx::application().terminated() || !dialogs.messages.isEmpty()) {
        // What stopped it has been shown above.
        say(stderr, QStringLiteral("el módulo no se abrió"));
        return batch_exit::kNotOpened;
    }
    // Checked before the first step, so a wrong company leads to no export at all.
    if (const QString refused = companyRefusal(window, options.session); !refused.isEmpty()) {
        say(stderr, refused);
        return batch_exit::kNotOpened;
    }
    // Destroyed on return, after the result is known; that is when the files of an abandoned run
    // are removed.
    BatchRun run(window, dialogs);
    return run.run(script.steps);
}
