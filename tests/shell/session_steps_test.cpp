// Steps of the start-up that turn texts into session values, on a base form
// made in this program (no server needed).
#include <gtest/gtest.h>

#include "platform/runtime/application.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"
#include "shell/application_owner.h"
#include "shell/base_report_form.h"
#include "shell/comma_text.h"
#include "shell/condition_parser.h"
#include "shell/session.h"

namespace {

// The using-declarations make the form's single steps callable from a test. Nothing is overridden,
// so the tests run the form's own code.
class StepsForm : public TfrmFormaReporte {
  public:
    using TfrmFormaReporte::AplicarFormatoFecha;
    using TfrmFormaReporte::LlenarEmpresas;
    using TfrmFormaReporte::MostrarInfoBD;
    using TfrmFormaReporte::PrepararSesion;
    using TfrmFormaReporte::readOptionalLoginElements;
    using TfrmFormaReporte::SeleccionarEmpresa;
    using TfrmFormaReporte::ValidarAcceso;
    using TfrmFormaReporte::ValidarPermisos;
};

class SessionSteps : public ::testing::Test {
  protected:
    void SetUp() override {
        auto scripted = std::make_unique<zx::ScriptedDialogs>();
        dialogs = scripted.get();
        previous = zx::setDialogs(std::move(scripted));
        // The termination flag belongs to the process-wide application, so it is cleared before
        // and after each test to keep one test's refusal from showing up in the next.
        zx::application().resetTerminated();
    }
    void TearDown() override {
        zx::application().resetTerminated();
        zx::setDialogs(std::move(previous));
    }
    // Built together with the fixture, before SetUp installs the scripted dialogs, and destroyed
    // after TearDown has put the previous ones back. A step that shows a box must therefore run
    // inside a test body.
    StepsForm form;
    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previous;
};

// The letters are tried in the order C, D, A, not by where they stand: "1DC" gives type C at
// position 3 although a D comes earlier. Everything before the chosen letter is the company, here
// "1D", and this step accepts it without asking for a number. For "C" the company is empty.
TEST_F(SessionSteps, TheTypeLetterIsTheFirstCThenDThenA) {
    const struct {
        const char* argument;
        const char* company;
        const char* type;
        int position;
    } cases[] = {
        {"12C", "12", "C", 3}, {"1DC", "1D", "C", 3}, {"7D", "7", "D", 2},
        {"30A", "30", "A", 3}, {"C", "", "C", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        gStPermisos = QString::fromLatin1(c.argument);
        form.PrepararSesion();
        EXPECT_EQ(gStCodEmpr, QString::fromLatin1(c.company));
        EXPECT_EQ(gStCodEmprMenu, QString::fromLatin1(c.company));
        EXPECT_EQ(gStTipoUsua, QString::fromLatin1(c.type));
        EXPECT_EQ(gSmPosTipo, c.position);
    }
    // X is none of the three letters, so there is no place to cut the text and the step throws.
    gStPermisos = QStringLiteral("12X");
    EXPECT_THROW(form.PrepararSesion(), zx::Error);
}

// A dialogs service whose first message box cannot be shown.
class FailingFirstBox : public zx::ScriptedDialogs {
  public:
    // Throws on the first call and passes later ones to the scripted base. The failed box leaves
    // no entry in shown, so only the box that replaces it is counted.
    unsigned messageBox(const QString& text, const QString& caption, zx::MessageIcon icon,
                        unsigned buttons) override {
        if (!failed) {
            // Set before the throw, since nothing after it would run and each later box would fail
            // too.
            failed = true;
            throw zx::Error(QStringLiteral("no se pudo mostrar"));
        }
        return ScriptedDialogs::messageBox(text, caption, icon, buttons);
    }
    bool failed = false;
};

// The text passed in appears only for a blocked user. With no user a fixed text is shown although
// nothing is blocked, and when the box for a blocked user fails, a second box shows the fallback.
// Access stays refused in that case.
TEST_F(SessionSteps, AccessNeedsAUserAndNoBlockAndABoxThatFailsShowsTheFixedText) {
    const QString fallback =
        QStringLiteral("VarsiL\rVerifique Permisos de Usuarios y Empresas. Bloqueado Acceso!");
    const struct {
        const char* name;
        const char* user;
        bool blocked;
        bool boxFails;
        bool allowed;
        QString shown;  // empty: nothing
        const char* caption;
    } cases[] = {
        {"no user", "", false, false, false,
         QStringLiteral("VarsiL\rNo Existe Usuario de Conexión a VarsiL!!"), "Error"},
        {"open", "CLERK", false, false, true, {}, ""},
        {"blocked", "CLERK", true, false, false, QStringLiteral("VarsiL\rCerrado por cierre"),
         "Desprendible de Nómina"},
        {"blocked, box fails", "CLERK", true, true, false, fallback, "Desprendible de Nómina"},
    };
    // Both blocked rows expect this title as the caption of the box; the row without a user
    // expects the fixed word "Error".
    form.NotasVarsil->TituloForma = QStringLiteral("Desprendible de Nómina");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto service = c.boxFails ? std::make_unique<FailingFirstBox>()
                                  : std::make_unique<zx::ScriptedDialogs>();
        zx::ScriptedDialogs* scripted = service.get();
        // A new service for each case starts with an empty shown list and an unspent first
        // failure. The fixture's service waits in outer until the end of the pass, after which
        // scripted must not be used.
        auto outer = zx::setDialogs(std::move(service));
        gStCodUsua = QString::fromLatin1(c.user);
        EXPECT_EQ(form.ValidarAcceso(QStringLiteral("Cerrado por cierre"), c.blocked, false),
                  c.allowed);
        if (c.shown.isEmpty()) {
            EXPECT_TRUE(scripted->shown.isEmpty());
        } else {
            // In the row where the box fails this is the second box shown, yet the first one
            // recorded.
            ASSERT_EQ(scripted->shown.size(), 1);
            EXPECT_EQ(scripted->shown[0].text, c.shown);
            EXPECT_EQ(scripted->shown[0].caption, QString::fromUtf8(c.caption));
            EXPECT_EQ(scripted->shown[0].icon, zx::MessageIcon::Error);
        }
        zx::setDialogs(std::move(outer));
    }
}

TEST_F(SessionSteps, TheServersDateFormatRewritesTheHostsDateAndReachesEveryQbeButton) {
    // A copy, because the form changes the application's settings in place; all of them are put
    // back at the end.
    const zx::FormatSettings saved = zx::application().formatSettings();
    zx::application().formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
    // A button of another form the application owns.
    auto* other = new QWidget;
    // Hands the widget to the application, so its button can be reached without any link to the
    // form under test. Without this the loop could not show that the format goes beyond the form's
    // own button.
    ownByApplication(other);
    auto* otherQbe = new zx::TWSDBQbe(other, QStringLiteral("DBQbe9"));
    // The date is read in the old format and written in the new one: 27/11/2019 becomes
    // 2019/11/27. A time part is carried over only if there was one, and a text that is no date,
    // or is empty, stays as it was.
    const struct {
        const char* hostDate;
        const char* rewritten;
    } cases[] = {
        {"27/11/2019 10:00:00", "2019/11/27 10:00:00"},
        {"27/11/2019", "2019/11/27"},
        {"no es fecha", "no es fecha"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostDate);
        // The previous pass left yyyy/mm/dd in the settings, so the old format is set again;
        // otherwise the next host date would be read in the wrong order.
        zx::application().formatSettings().shortDateFormat = QStringLiteral("dd/mm/yyyy");
        gStCliDate = QString::fromLatin1(c.hostDate);
        form.AplicarFormatoFecha(QStringLiteral("yyyy/mm/dd"));
        EXPECT_EQ(gStCliDate, QString::fromLatin1(c.rewritten));
        EXPECT_EQ(zx::application().formatSettings().shortDateFormat, QStringLiteral("yyyy/mm/dd"));
        EXPECT_EQ(form.DBQbe1->FormatoFecha, QStringLiteral("yyyy/mm/dd"));
        EXPECT_EQ(otherQbe->FormatoFecha, QStringLiteral("yyyy/mm/dd"));
    }
    delete other;
    zx::application().formatSettings() = saved;
}

// With type C the S at the end decides: N, or a text that stops short of it, is refused. D and A
// pass even with N, and A also turns auditing on. X is refused in spite of its S, and so is a
// small c, because case counts.
TEST_F(SessionSteps, ThePermissionStringIsReadAtTheTypeLettersPosition) {
    const struct {
        const char* permissions;
        bool allowed;
        bool audit;
    } cases[] = {
        {"12CxxxxS", true, false},  {"12CxxxxN", false, false}, {"12Cxxxx", false, false},
        {"12AxxxxN", true, true},   {"12DxxxxN", true, false},  {"12XxxxxS", false, false},
        {"12cxxxxS", false, false},
    };
    gStCodUsua = QStringLiteral("CLERK");
    // PrepararSesion is not run here, so the position is set by hand. Counted from 1, the third
    // character of "12CxxxxS" is the C.
    gSmPosTipo = 3;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.permissions);
        dialogs->shown.clear();
        zx::application().resetTerminated();
        gStPermisos = QString::fromLatin1(c.permissions);
        form.ValidarPermisos();
        // The row with D follows the one with A, so the step has to clear the flag as well as set
        // it.
        EXPECT_EQ(gBoAuditoria, c.audit);
        EXPECT_EQ(zx::application().terminated(), !c.allowed);
        EXPECT_EQ(dialogs->shown.size(), c.allowed ? 0 : 1);
    }
}

TEST_F(SessionSteps, TheHostsCompanyIsSelectedOrElseTheFirst) {
    form.LlenarEmpresas({QStringLiteral("5"), QStringLiteral("7")},
                        {QStringLiteral("Cinco"), QStringLiteral("Siete")});
    gStCodEmpr = QStringLiteral("7");
    form.SeleccionarEmpresa();
    EXPECT_EQ(form.cmbEmpresa->currentIndex(), 1);
    EXPECT_EQ(zx::application().tag(), 7);
    // Company 9 is not in the list, so the first entry is taken. The tag then follows the
    // selection and becomes 5, not the 9 the host asked for.
    gStCodEmpr = QStringLiteral("9");
    form.SeleccionarEmpresa();
    EXPECT_EQ(form.cmbEmpresa->currentIndex(), 0);
    EXPECT_EQ(zx::application().tag(), 5);
    // Fewer names than codes: the list fails while it is filled.
    EXPECT_THROW(
        form.LlenarEmpresas({QStringLiteral("1"), QStringLiteral("2")}, {QStringLiteral("Uno")}),
        zx::Error);
    // The two earlier entries are gone and "Uno" was added before the missing second name was met,
    // so the failure leaves a partly filled list.
    EXPECT_EQ(form.cmbEmpresa->count(), 1);
}

TEST_F(SessionSteps, TheInformationLineAndTheEngineLamp) {
    gStProtocolo = QStringLiteral("DCOM");
    // ORA puts the first text, X, in the server's place and leaves the base blank, though the
    // session values still receive X and Y as given. The order of the rows matters: SQLITE sets no
    // colour of its own and expects the one MSSQL left.
    const struct {
        const char* engine;
        const char* line;
        zx::TColor lamp;
    } cases[] = {
        {"ORA", "    Motor :ORA  Base :   Servidor : X     Protocolo: DCOM", 0x0000FF},
        {"PG", "    Motor :PG  Base : X  Servidor : Y     Protocolo: DCOM", 0x008000},
        {"MSSQL", "    Motor :MSSQL  Base : X  Servidor : Y     Protocolo: DCOM", 0xFF0000},
        {"SQLITE", "    Motor :SQLITE  Base : X  Servidor : Y     Protocolo: DCOM", 0xFF0000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.engine);
        form.MostrarInfoBD(QString::fromLatin1(c.engine), QStringLiteral("X"), QStringLiteral("Y"));
        EXPECT_EQ(form.InfoBde->text(), QString::fromLatin1(c.line));
        EXPECT_EQ(form.pnlMotor->color(), c.lamp);  // another engine keeps the colour
        EXPECT_EQ(gStBaseDatos, QStringLiteral("X"));
        EXPECT_EQ(gStServidorBD, QStringLiteral("Y"));
    }
    // Trace mode paints the lamp yellow over the engine's colour.
    QList<zx::Value> traced(14, zx::Value(QString()));
    traced << zx::Value(1) << zx::Value(true);
    form.readOptionalLoginElements(traced);
    form.MostrarInfoBD(QStringLiteral("PG"), QStringLiteral("X"), QStringLiteral("Y"));
    EXPECT_EQ(form.pnlMotor->color(), 0x06FFFF);
}

TEST_F(SessionSteps, TheThreadCountIsAtLeastOneAndTraceModeIsReadOnlyWhenSent) {
    // Builds a login answer whose optional part starts at index 14; an empty tail gives an answer
    // that ends at index 13.
    const auto answer = [](std::initializer_list<zx::Value> tail) {
        QList<zx::Value> result;
        for (int i = 0; i <= 13; ++i) {
            result << zx::Value(QString());
        }
        result << QList<zx::Value>(tail);
        return result;
    };
    const struct {
        const char* name;
        QList<zx::Value> result;
        qint16 threads;
        bool trace;
    } cases[] = {
        {"upper bound 13", answer({}), 1, true},
        {"element 14 is 0", answer({zx::Value(0)}), 1, true},
        {"element 14 is 4", answer({zx::Value(4)}), 4, true},
        {"trace off", answer({zx::Value(2), zx::Value(false)}), 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        StepsForm steps;
        // Switches tracing on first, so the rows without element 15 can show that the earlier
        // value is kept and not reset to false.
        steps.readOptionalLoginElements(answer({zx::Value(3), zx::Value(true)}));
        ASSERT_TRUE(steps.TrazaActiva());
        // Zero is a value the step may never leave behind, so the 1 expected for a missing or zero
        // element must come from the call below.
        steps.gSmCantHilos = 0;
        steps.readOptionalLoginElements(c.result);
        EXPECT_EQ(steps.gSmCantHilos, c.threads);
        EXPECT_EQ(steps.TrazaActiva(), c.trace);  // without element 15 it keeps its value
    }
}

// A blank separates entries just as a comma does, so an unquoted Andes S.A. falls into two. Inside
// quotes both are plain text and a doubled quote stands for one. A comma at the end adds an empty
// entry, while an empty text has none.
TEST(CommaTextTest, EntriesSplitAtCommasAndBlanksUnlessQuoted) {
    const struct {
        const char* text;
        QStringList entries;
    } cases[] = {
        {"1,2,3", {"1", "2", "3"}},
        {"\"Andes S.A.\",\"Valle, Ltda\"", {"Andes S.A.", "Valle, Ltda"}},
        {"Andes S.A.", {"Andes", "S.A."}},
        {"\"dice \"\"hola\"\"\"", {"dice \"hola\""}},
        {"a,", {"a", ""}},
        {"  a ,  b  ", {"a", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(parseCommaText(QString::fromUtf8(c.text)), c.entries);
    }
}

// A token counts if it begins with "and" in either case, which is why AND1 is taken. Later tokens
// of that kind are dropped: in the last row "and 2" is neither the condition nor in the rest. With
// no such token the condition becomes empty.
TEST(ConditionParserTest, TheFirstAndTokenStaysAndTheRestIsListed) {
    const struct {
        const char* text;
        const char* condition;
        QStringList rest;
    } cases[] = {
        {"\"AND cod_empl = 5\" extra", "AND cod_empl = 5", {"extra"}},
        {"and x", "and", {"x"}},
        {"x y", "", {"x", "y"}},
        {"AND1 \"and 2\" z", "AND1", {"z"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        QString condition = QString::fromLatin1(c.text);
        // The old entry must be gone afterwards, as the list is replaced and not added to.
        QStringList rest{QStringLiteral("stale")};
        ParsearCondicion(condition, rest);
        EXPECT_EQ(condition, QString::fromLatin1(c.condition));
        EXPECT_EQ(rest, c.rest);
    }
}

}  // namespace
