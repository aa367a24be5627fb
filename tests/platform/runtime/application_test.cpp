/*
 * Exercises the application object and the dialog service behind it: exceptions caught by guard()
 * go to a handler or end up in a message box, and modal scopes, cursor, hints, format settings and
 * termination keep their state in one shared object. Because application() and dialogs() serve the
 * whole process, the fixture installs a ScriptedDialogs that records messages instead of showing
 * them, and puts back the former service afterwards. Tests that connect or install handlers over
 * local variables remove them before those variables go out of scope. The last tests use the two
 * dialog services directly, without the fixture.
 */
#include "platform/runtime/application.h"

#include <gtest/gtest.h>
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <stdexcept>

#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/runtime/qstring_printer.h"

namespace zx {
namespace {

// Each test starts with no exception handler, a known title and scripted dialogs; TearDown also
// clears the terminated flag, which would otherwise carry over to the next test.
class ApplicationTest : public testing::Test {
  protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        // Ownership moves to setDialogs() on the next line, so a plain pointer is kept for reading
        // the records. It is valid until TearDown installs the former service.
        dialogs_ = scripted.get();
        previous_ = setDialogs(std::move(scripted));
        application().setTitle(QStringLiteral("Desprendible de Nómina"));
        application().setOnException({});
    }
    void TearDown() override {
        application().setOnException({});
        application().resetTerminated();
        setDialogs(std::move(previous_));
    }

    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Dialogs> previous_;
};

TEST_F(ApplicationTest, GuardHandsEveryExceptionToTheExceptionEvent) {
    QStringList seen;
    application().setOnException([&](const std::exception& error) {
        // Errors of the platform's own type report class and message; other standard exceptions
        // have only what().
        const auto* own = dynamic_cast<const Error*>(&error);
        seen << (own ? own->className() + ":" + own->message() : QString::fromUtf8(error.what()));
    });
    application().guard([] { throw ConversionError(QStringLiteral("'x' is not a valid date")); });
    application().guard([] { throw std::runtime_error("plain"); });
    application().guard([] { throw 42; });
    application().guard([] {});
    // The thrown int is no std::exception, so guard() hands the handler an Error with a general
    // text in its place. The call that throws nothing adds no entry.
    EXPECT_EQ(seen, QStringList({"EConvertError:'x' is not a valid date", "plain",
                                 "Exception:Error desconocido"}));
    EXPECT_TRUE(dialogs_->shown.isEmpty());
}

TEST_F(ApplicationTest, WithoutAHandlerTheMessageIsShown) {
    application().guard([] { throw Error(QStringLiteral("Formato de Fecha incorrecto")); });
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].text, QStringLiteral("Formato de Fecha incorrecto"));
    // The caption is the application title given in SetUp.
    EXPECT_EQ(dialogs_->shown[0].caption, QStringLiteral("Desprendible de Nómina"));
    EXPECT_EQ(dialogs_->shown[0].icon, MessageIcon::Error);
}

TEST_F(ApplicationTest, AnExceptionRaisedByTheHandlerIsShownAndGoesNoFurther) {
    application().setOnException([](const std::exception&) {
        throw Error(
            QStringLiteral("No se ha sido posible cargar la librería de Errores: ZxError.dll."));
    });
    // Only the handler's own error is shown; "primero" was already handed over and does not get a
    // box as well.
    EXPECT_NO_THROW(application().guard([] { throw Error(QStringLiteral("primero")); }));
    ASSERT_EQ(dialogs_->shown.size(), 1);
    EXPECT_EQ(dialogs_->shown[0].text,
              QStringLiteral("No se ha sido posible cargar la librería de Errores: ZxError.dll."));
}

TEST_F(ApplicationTest, TerminateEndsTheRunningLoop) {
    EXPECT_FALSE(application().terminated());
    application().terminate();  // no loop runs: only the flag
    EXPECT_TRUE(application().terminated());
    // Clears the flag set above, so that the final check can only pass through the terminate()
    // called inside the loop.
    application().resetTerminated();
    QTimer::singleShot(0, [] { application().guard([] { application().terminate(); }); });
    // A time limit: if terminate() does not end the loop, it ends after five seconds with code 1
    // and the check for 0 fails.
    QTimer::singleShot(5000, [] { QCoreApplication::exit(1); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_TRUE(application().terminated());
}

TEST_F(ApplicationTest, HourGlassPutsBackTheCursorItFound) {
    ASSERT_EQ(application().cursor(), Cursor::Default);
    {
        HourGlass outer;
        EXPECT_EQ(application().cursor(), Cursor::HourGlass);
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
        try {
            HourGlass inner;
            throw Error(QStringLiteral("falla"));
        } catch (const Error&) {
        }
        // The inner scope is left by an exception, and its destructor puts back what it found, the
        // outer hourglass and not the default cursor.
        EXPECT_EQ(application().cursor(), Cursor::HourGlass);
    }
    EXPECT_EQ(application().cursor(), Cursor::Default);
    // A null override cursor shows that every override pushed on Qt's cursor stack was popped
    // again.
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST_F(ApplicationTest, HintAndTitleRaiseTheirEvents) {
    int hints = 0;
    application().setOnHint([&] { ++hints; });
    application().setHint(QStringLiteral("Imprimir"));
    application().setHint(QStringLiteral("Imprimir"));
    // Setting the same hint twice raises the event once; clearing it counts as a change and brings
    // the count to 2.
    EXPECT_EQ(hints, 1);
    EXPECT_EQ(application().hint(), QStringLiteral("Imprimir"));
    application().setHint(QString());
    EXPECT_EQ(hints, 2);
    // The handler refers to the local counter, so it must be gone before the test returns.
    application().setOnHint({});
    application().setTag(12);
    EXPECT_EQ(application().tag(), 12);
}

// Modal windows nest (a message box over a dialog); the forms change only
// at the outermost begin and end.
TEST_F(ApplicationTest, OnlyTheOutermostModalWindowRaisesTheModalEvents) {
    QStringList events;
    auto a = QObject::connect(&application(), &Application::modalBegin,
                              [&] { events << QStringLiteral("begin"); });
    auto b = QObject::connect(&application(), &Application::modalEnd,
                              [&] { events << QStringLiteral("end"); });
    {
        const ModalScope dialog;
        EXPECT_EQ(events, QStringList{"begin"});
        {
            const ModalScope box;
            // The level counts every open scope, even those that raise no event.
            EXPECT_EQ(application().modalLevel(), 2);
            { const ModalScope third; }
        }
        EXPECT_EQ(events, QStringList{"begin"});
        EXPECT_EQ(application().modalLevel(), 1);
    }
    EXPECT_EQ(events, (QStringList{"begin", "end"}));
    // An end without a begin changes nothing.
    application().endModal();
    // The level stops at 0 instead of going negative, which would make the next outermost begin go
    // unnoticed.
    EXPECT_EQ(application().modalLevel(), 0);
    EXPECT_EQ(events, (QStringList{"begin", "end"}));
    // These connections have no receiver object to end them, and the lambdas refer to the local
    // list.
    QObject::disconnect(a);
    QObject::disconnect(b);
}

TEST_F(ApplicationTest, ScriptedMessageBoxesCanShowARealModalWindow) {
    // The answer still comes from the queue, but a real box is on screen while confirm() runs.
    dialogs_->showWindows = true;
    dialogs_->answers = {ButtonNo};
    QWidget owner;
    owner.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner));
    QApplication::setActiveWindow(&owner);
    int levelSeen = 0;
    QString textSeen;
    QTimer probe;
    // confirm() blocks, so only a timer running inside its modal loop can look at the box. It
    // fires every millisecond and copies what it sees, because the box is gone once confirm()
    // returns.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            levelSeen = application().modalLevel();
            textSeen = box->text();
        }
    });
    probe.start(1);
    EXPECT_FALSE(dialogs_->confirm(QStringLiteral("¿Seguro?")));
    probe.stop();
    EXPECT_EQ(textSeen, QStringLiteral("¿Seguro?"));
    // The box counts as a modal level of its own, just as a real dialog does.
    EXPECT_EQ(levelSeen, 1);
    EXPECT_EQ(application().modalLevel(), 0);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    ASSERT_EQ(dialogs_->shown.size(), 1);
}

// The hint of the widget under the mouse, else of its nearest parent with
// one; none where nothing under the mouse has one.
TEST_F(ApplicationTest, TheHintFollowsTheMouse) {
    application().followWidgetHints();
    application().setHint(QString());
    QWidget window;
    window.resize(300, 200);
    auto* hinted = new QLabel(QStringLiteral("con ayuda"), &window);
    hinted->setGeometry(10, 10, 100, 40);
    hinted->setToolTip(QStringLiteral("Fecha Inicial Reporte"));
    auto* plain = new QLabel(QStringLiteral("sin ayuda"), &window);
    plain->setGeometry(10, 100, 100, 40);
    auto* panel = new QWidget(&window);
    panel->setGeometry(150, 10, 140, 180);
    panel->setToolTip(QStringLiteral("Panel"));
    auto* inner = new QLabel(QStringLiteral("dentro"), panel);
    inner->setGeometry(10, 10, 80, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The order matters, as each case starts from the hint the one before left. The cases with an
    // empty hint follow hinted ones, so they prove that an old hint is cleared and not merely that
    // none was set.
    const struct {
        const char* over;
        QWidget* widget;
        QPoint at;
        const char* hint;
    } cases[] = {
        {"hinted label", hinted, {50, 20}, "Fecha Inicial Reporte"},
        {"the window between", &window, {130, 80}, ""},
        {"plain label", plain, {50, 20}, ""},
        {"hinted again", hinted, {5, 5}, "Fecha Inicial Reporte"},
        {"child of a hinted panel", inner, {20, 10}, "Panel"},
        {"the panel itself", panel, {100, 150}, "Panel"},
        {"plain after the panel", plain, {50, 20}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over);
        // Moves are sent to the top-level window in its own coordinates, so that Qt itself finds
        // the widget under the mouse, as with a real pointer. For instance, (20, 10) in the inner
        // label becomes (180, 30) in the window.
        QTest::mouseMove(window.windowHandle(), c.widget->mapTo(&window, c.at));
        QApplication::processEvents();
        EXPECT_EQ(application().hint(), QString::fromUtf8(c.hint));
    }
    application().setHint(QString());
}

TEST_F(ApplicationTest, FormatSettingsStopRefreshingWhenSwitchedOff) {
    application().formatSettings().shortDateFormat = QStringLiteral("yyyy/mm/dd");
    // With updating off, a refresh must leave the date format set by hand as it is.
    application().setUpdateFormatSettings(false);
    application().refreshFormatSettings();
    EXPECT_EQ(application().formatSettings().shortDateFormat, QStringLiteral("yyyy/mm/dd"));
    application().setUpdateFormatSettings(true);
    qputenv("ZX_LOCALE", "es_CO");
    application().refreshFormatSettings();
    qunsetenv("ZX_LOCALE");
    EXPECT_EQ(application().formatSettings().decimalSeparator, QLatin1Char(','));
    // Reads the settings again without ZX_LOCALE, so that later tests do not inherit the es_CO
    // separators.
    application().refreshFormatSettings();
}

// The table stores plain Error values, so each derived exception is sliced to its base when copied
// in. Class name and message must therefore be data held by Error itself; an override in a
// subclass would be lost here.
TEST_F(ApplicationTest, ExceptionClassesCarryTheirKind) {
    struct Case {
        Error error;
        const char* className;
    } const cases[] = {
        {Error(QStringLiteral("x")), "Exception"},
        {ConversionError(QStringLiteral("x")), "EConvertError"},
        {DatabaseError(QStringLiteral("x")), "EDatabaseError"},
        {OutOfMemoryError(), "EOutOfMemory"},
        {OutOfResourcesError(), "EOutOfResources"},
        {VariantError(QStringLiteral("x")), "EVariantError"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.className);
        EXPECT_EQ(c.error.className(), QString::fromUtf8(c.className));
        EXPECT_FALSE(c.error.message().isEmpty());
        EXPECT_EQ(QString::fromUtf8(c.error.what()), c.error.message());
    }
    try {
        throw OutOfResourcesError();
    } catch (const OutOfMemoryError& error) {  // a kind of running out of memory
        // Caught by reference, the error keeps its own kind even when handled as its base class.
        EXPECT_EQ(error.kind(), ErrorKind::OutOfResources);
    }
}

// Each kind of dialog has its own queue of answers. Once a queue is empty, a message box answers
// with its first button, here Yes, while file and color dialogs return nothing, as if cancelled.
TEST(ScriptedDialogs, RecordsAndAnswersFromItsQueues) {
    ScriptedDialogs scripted;
    scripted.answers = {ButtonNo};
    scripted.fileAnswers = {QStringLiteral("/tmp/grilla.xls")};
    scripted.colorAnswers = {QColor(Qt::red)};
    EXPECT_FALSE(scripted.confirm(QStringLiteral("¿Seguro?"), QStringLiteral("Pregunta")));
    EXPECT_TRUE(scripted.confirm(QStringLiteral("¿Otra vez?")));  // empty queue: first button
    EXPECT_EQ(scripted.saveFile({QStringLiteral("Exportar"), QStringLiteral("Excel (*.xls)"),
                                 QStringLiteral("xls"), QStringLiteral("grilla")}),
              QStringLiteral("/tmp/grilla.xls"));
    EXPECT_EQ(scripted.saveFile({}), std::nullopt);
    EXPECT_EQ(scripted.chooseColor(Qt::white), QColor(Qt::red));
    EXPECT_EQ(scripted.chooseColor(Qt::white), std::nullopt);
    scripted.information(QStringLiteral("Listo"));
    // Every call is recorded, including those that found an empty queue: two confirms, two file
    // dialogs, two color dialogs and one message. Hence the first file dialog is at index 2 and
    // the first color dialog at 4.
    ASSERT_EQ(scripted.shown.size(), 7);
    EXPECT_EQ(scripted.shown[0].buttons, unsigned(ButtonYes | ButtonNo));
    EXPECT_EQ(scripted.shown[0].icon, MessageIcon::Question);
    EXPECT_EQ(scripted.shown[0].caption, QStringLiteral("Pregunta"));
    EXPECT_EQ(scripted.shown[2].kind, QStringLiteral("saveFile"));
    EXPECT_EQ(scripted.shown[2].caption, QStringLiteral("Exportar"));
    EXPECT_EQ(scripted.shown[4].kind, QStringLiteral("color"));
    EXPECT_EQ(scripted.shown[6].icon, MessageIcon::Information);
    EXPECT_EQ(scripted.shown[6].buttons, unsigned(ButtonOk));
}

TEST(ScriptedDialogs, InstalledServiceReplacesTheWidgetOne) {
    auto previous = setDialogs(std::make_unique<ScriptedDialogs>());
    auto* scripted = dynamic_cast<ScriptedDialogs*>(&dialogs());
    ASSERT_NE(scripted, nullptr);
    dialogs().warning(QStringLiteral("Cuidado"));
    EXPECT_EQ(scripted->shown.size(), 1);
    // This destroys the scripted service, so the pointer to it must not be used from here on.
    setDialogs(std::move(previous));
    // Null stands for the default: dialogs() then gives the widget service.
    setDialogs(nullptr);
    EXPECT_NE(dynamic_cast<WidgetDialogs*>(&dialogs()), nullptr);
}

TEST(WidgetDialogs, ShowsARealMessageBoxAndTellsTheModalEvents) {
    WidgetDialogs widgets;
    int begins = 0;
    int ends = 0;
    auto a = QObject::connect(&application(), &Application::modalBegin, [&] { ++begins; });
    auto b = QObject::connect(&application(), &Application::modalEnd, [&] { ++ends; });
    QString shownText;
    Qt::TextFormat format = Qt::AutoText;
    // Queued before the call because messageBox() blocks; it runs inside the box's own loop, reads
    // the text and format while the box exists, and clicks No to let the call return.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                shownText = box->text();
                format = box->textFormat();
                box->button(QMessageBox::No)->click();
            }
        }
    });
    EXPECT_EQ(
        widgets.messageBox(QStringLiteral("VarsiL\r<b>¿Continuar?</b>"), QStringLiteral("Pregunta"),
                           MessageIcon::Question, ButtonYes | ButtonNo),
        unsigned(ButtonNo));
    // The carriage return becomes a line feed, and the tags stay as typed because the box shows
    // plain text.
    EXPECT_EQ(shownText, QStringLiteral("VarsiL\n<b>¿Continuar?</b>"));
    EXPECT_EQ(format, Qt::PlainText);
    EXPECT_EQ(begins, 1);
    EXPECT_EQ(ends, 1);
    QObject::disconnect(a);
    QObject::disconnect(b);
}

}  // namespace
}  // namespace zx
