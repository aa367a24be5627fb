/*
 * Exercises the payslip selection form: its start-up state, the exit checks of the two date edits,
 * the change of source and company, and its behaviour under real keyboard, mouse and modal
 * windows. Two ways of driving it are used. Most tests set texts and call handlers directly, while
 * those that call embed() put the form in an active window so that focus moves for real. The
 * period lives twice, in the edits and in gDtFechaIni and gDtFechaFin, and only an exit check
 * carries it from the first to the second. An accepted date closes the selection and a refused one
 * leaves it open, which many tests use to tell whether a check ran.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>

#include "amount_words/monto_escrito.h"
#include "platform/runtime/exceptions.h"
#include "tests/payslip/module_fixture.h"
#include "tests/platform/runtime/qstring_printer.h"

namespace {

using payslip::test::ModuleFixture;

constexpr double kKnownEmployee = 1020304050.0;

class SelectionFormTest : public ModuleFixture {
  protected:
    zx::SClientDataSet& preno() { return *module->QryNmPreno; }

    // The date exit check as leaving the edit runs it; its message goes to
    // the error display.
    void leave(QLineEdit* edit) {
        // The handler gets the edit as its sender and no focus moves, so the check runs exactly
        // once for each call.
        zx::application().guard([&] {
            if (edit == form->EdtFechaInicial) {
                form->EdtFechaInicialExit(edit);
            } else {
                form->EdtFechaFinalExit(edit);
            }
        });
    }

    // The text as the form writes it, day first: day(2024, 3, 5) is "05/03/2024".
    static QString day(int year, int month, int d) {
        return zx::dateToText(zx::DateTime::encodeDate(year, month, d));
    }

    // The form as zxmenu shows it: embedded in a window that has the focus,
    // with message boxes shown as real modal windows; a period of 05/03/2024
    // to 10/03/2024 and an open selection.
    void embed() {
        dialogs->showWindows = true;
        host = std::make_unique<QWidget>();
        host->setObjectName(QStringLiteral("frame"));
        host->resize(800, 560);
        // setParent hides a widget, so show() has to follow. From here on the host would also
        // delete the form as its child, which TearDown prevents.
        form->setParent(host.get());
        form->setGeometry(host->rect());
        form->show();
        host->show();
        // Exposure and activation arrive as events from the window system. Without waiting for
        // both, the focus checks that follow would depend on timing.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        QApplication::setActiveWindow(host.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
        form->EdtFechaInicial->setText(day(2024, 3, 5));
        form->EdtFechaFinal->setText(day(2024, 3, 10));
        leave(form->EdtFechaInicial);
        leave(form->EdtFechaFinal);
        // Opened after the two leaves, because each accepted date closes the selection.
        preno().open();
        takeMessages();
    }

    void TearDown() override {
        if (host) {
            // Delivers what is still pending while the form is in its window.
            QApplication::processEvents();
            if (form) {
                // Takes the form back from the host before the fixture cleans up. The host lives
                // until the test object is destroyed and would otherwise delete a form that is not
                // its own.
                form->setParent(nullptr);
            }
        }
        ModuleFixture::TearDown();
    }

    // Clicks into the edit and types over its text.
    void typeInto(QLineEdit* edit, const QString& text) {
        // The click gives the edit the focus as a user's would, so that leaving it later runs the
        // exit check. The selected text is replaced by the first key.
        QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(10, edit->height() / 2));
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }

    // The empty string stands for no focus at all, so comparing it with a name fails instead of
    // crashing.
    QString focused() const {
        QWidget* w = QApplication::focusWidget();
        return w ? w->objectName() : QString();
    }

    // Null unless embed() ran, which is how TearDown knows whether there is anything to undo.
    std::unique_ptr<QWidget> host;
};

TEST_F(SelectionFormTest, FirstShowSetsTheCurrentMonthPrenominaAndTheOptions) {
    const QDate today = QDate::currentDate();
    const QDate first(today.year(), today.month(), 1);
    // daysInMonth follows the real calendar, so the last day is 29 in a leap year's February.
    const QDate last(today.year(), today.month(), today.daysInMonth());
    EXPECT_EQ(form->EdtFechaInicial->text(), first.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(form->EdtFechaFinal->text(), last.toString(QStringLiteral("dd/MM/yyyy")));
    // The edits and the variables must agree from the start, since the exit check of one edit
    // compares with the variable of the other.
    EXPECT_EQ(gDtFechaIni, zx::DateTime::fromQDate(first));
    EXPECT_EQ(gDtFechaFin, zx::DateTime::fromQDate(last));
    EXPECT_EQ(form->cbb1->currentIndex(), 0);
    EXPECT_EQ(form->cbb1->currentText(), QStringLiteral("PRENOMINA"));
    EXPECT_EQ(gStTablaOrigen, QStringLiteral("NM_PRENO"));
    EXPECT_EQ(gChOrigen, QLatin1Char('P'));
    EXPECT_TRUE(form->ChkSaldos->isChecked());
    EXPECT_FALSE(form->ChkAgruparConceptosstandar->isChecked());
    EXPECT_FALSE(form->ChkPagina->isChecked());
    EXPECT_EQ(gStNomProg, QStringLiteral("WNmPlinz"));
    EXPECT_EQ(zx::application().title(), QStringLiteral("Desprendible de Nómina"));

    // The company change ran inside the start-up: lists open, company words
    // set, and the selection open on its empty-result condition.
    EXPECT_EQ(zx::application().tag(), 1);
    EXPECT_TRUE(module->QryGnEmpre->active());
    EXPECT_EQ(module->QryGnEmpreCOD_EMPR->asInteger(), 1);
    EXPECT_EQ(gSmEmpresa, 1);
    // The row lookups and the report read these lists, so being open is not enough: an empty one
    // would leave names blank.
    for (zx::SClientDataSet* list :
         {module->QryBiCargo, module->QryNmConce, module->QryNmParco, module->QryNmEntid,
          module->QryNmEntid2, module->QryNmSucur, module->QryGnCcost, module->QryNmCentp,
          module->QryNmTNomi, module->QryGnArbol, module->QryGnNivel}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_TRUE(list->active());
        EXPECT_FALSE(list->isEmpty());
    }
    EXPECT_TRUE(preno().active());
    // 1=0 is never true: the selection is open and the grid knows its fields, but no rows are
    // fetched until the user selects some.
    EXPECT_TRUE(preno().commandText().contains(QStringLiteral(" AND 1=0 ")));
    EXPECT_EQ(preno().recordCount(), 0);
    EXPECT_EQ(form->LblNroReg->text(), QStringLiteral("Número de Registros : 0"));
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(SelectionFormTest, ControlsCarryTheirTextsPlacesAndTabOrder) {
    EXPECT_EQ(form->windowTitle(),
              QStringLiteral("DADUVAD O VIZOD. OZ ARO. RUZODIR - Nómina - Desprendible de Nómina"));
    const struct {
        QWidget* widget;
        QRect geometry;
    } places[] = {
        {form->pnl1, {32, 16, 601, 129}},
        {form->EdtFechaFinal, {307, 21, 80, 22}},
        {form->EdtFechaInicial, {196, 22, 80, 22}},
        // The start-up's glyph pass makes the calendar buttons 28 by 28.
        {form->WsFFinal, {393, 21, 28, 28}},
        {form->WsFInicial, {277, 21, 28, 28}},
        {form->cbb1, {29, 23, 140, 22}},
        {form->ChkAgruparConceptosstandar, {448, 7, 113, 17}},
        {form->ChkSaldos, {448, 41, 92, 16}},
        {form->ChkPagina, {448, 24, 97, 17}},
        {form->MmoMensajeInstitucional, {8, 72, 577, 49}},
        {form->DBGFrm, {32, 169, 604, 151}},
    };
    for (const auto& p : places) {
        SCOPED_TRACE(p.widget->objectName().toStdString());
        EXPECT_EQ(p.widget->geometry(), p.geometry);
    }
    // Just the position of this label is fixed by the test; its size is left open.
    EXPECT_EQ(form->LblNroReg->pos(), QPoint(33, 152));
    EXPECT_EQ(form->Lbl1->text(), QStringLiteral("Fecha Final"));
    EXPECT_EQ(form->Lbl2->text(), QStringLiteral("Fecha Inicial"));
    EXPECT_EQ(form->Lbl3->text(), QStringLiteral("Origen"));
    EXPECT_EQ(form->Lbl4->text(), QStringLiteral("Mensaje Institucional Desprendible De Nómina"));
    EXPECT_EQ(form->WsFInicial->toolTip(), QStringLiteral("Fecha Inicial Reporte"));
    EXPECT_EQ(form->WsFFinal->toolTip(), QStringLiteral("Fecha Final Reporte"));
    // Two sources and no free text, so the index alone decides which table is used.
    EXPECT_EQ(form->cbb1->count(), 2);
    EXPECT_EQ(form->cbb1->itemText(1), QStringLiteral("ACUMULADOS"));
    EXPECT_FALSE(form->cbb1->isEditable());
    EXPECT_EQ(form->DBGFrm->columnFields(),
              (QStringList{"cod_empl", "DtfApeEmpl", "DtfNomEmpl", "nro_cont", "tip_sala",
                           "cod_tnom", "cod_cenp", "cod_conc", "sec_conc", "cod_acum", "tip_nomi",
                           "per_acum", "fec_acum", "mes_acum", "cod_ccos"}));
    EXPECT_EQ(form->DBQbe1->ExcluirCampos, (QStringList{"cod_conc", "fec_acum"}));
    EXPECT_EQ(form->NotasVarsil->Forma, QStringLiteral("FrmNmPlinz"));
    EXPECT_FALSE(form->EdtTitulo->isVisible());

    QList<QWidget*> chain;
    // The focus chain is a ring over the widgets of the window, starting here at the end date.
    // Widgets that do not take Tab are passed over. With fewer than seven stops the walk goes
    // round and repeats some, and the comparison below fails.
    for (QWidget* w = form->EdtFechaFinal; chain.size() < 7; w = w->nextInFocusChain()) {
        if (w->focusPolicy() & Qt::TabFocus) {
            chain << w;
        }
    }
    EXPECT_EQ(chain, (QList<QWidget*>{form->EdtFechaFinal, form->EdtFechaInicial,
                                      form->ChkAgruparConceptosstandar, form->cbb1, form->ChkSaldos,
                                      form->MmoMensajeInstitucional, form->ChkPagina}));

    // The limit also holds for text set by the program: of 300 characters the first 270 remain.
    form->MmoMensajeInstitucional->setPlainText(QString(300, QLatin1Char('x')));
    EXPECT_EQ(form->MmoMensajeInstitucional->toPlainText().size(), 270);
}

TEST_F(SelectionFormTest, SourceChangeRewritesTheStatementAndResetsTheSelection) {
    form->cbb1->setCurrentIndex(1);
    // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
    // test emits it to run the handler.
    emit form->cbb1->activated(1);
    EXPECT_EQ(
        preno().commandText(),
        QStringLiteral("SELECT * FROM NM_ACUMU WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA"));
    EXPECT_EQ(gStTablaOrigen, QStringLiteral("NM_ACUMU"));
    EXPECT_EQ(gChOrigen, QLatin1Char('A'));
    // The selection button builds its statements on this base. If it kept the old one, the next
    // selection would read the previous table.
    EXPECT_EQ(form->DBQbe1->statementBase(), preno().commandText());

    // Going back writes the whole statement anew, so the start-up's 1=0 condition is not in it any
    // more.
    form->cbb1->setCurrentIndex(0);
    emit form->cbb1->activated(0);
    EXPECT_EQ(
        preno().commandText(),
        QStringLiteral("SELECT * FROM NM_PRENO WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA"));
    EXPECT_EQ(gStTablaOrigen, QStringLiteral("NM_PRENO"));
    EXPECT_EQ(gChOrigen, QLatin1Char('P'));
    EXPECT_TRUE(takeMessages().isEmpty());
}

// One leave of a date edit, with the texts before and after. A null message means the date is
// accepted, and the selection must then be closed.
struct DateCase {
    const char* what;
    QString inicial;  // texts typed before leaving
    // A valid member name: C++ gives final its special meaning only in certain positions.
    QString final;
    bool leaveInicial;  // which edit is left
    const char* message;
    QString inicialAfter;
    QString finalAfter;
};

TEST_F(SelectionFormTest, DateExitChecksAcceptRefuseAndCloseTheSelection) {
    const QString d04 = day(2024, 3, 4);
    const QString d05 = day(2024, 3, 5);
    const QString d10 = day(2024, 3, 10);
    const QString d11 = day(2024, 3, 11);
    // Equal dates pass, since only a start later than the end is refused. An empty edit passes
    // too. The two refusals differ in what they leave behind: a wrong order clears the edit that
    // was left, while a text that is no date stays there to be corrected.
    const DateCase cases[] = {
        {"empty start", QString(), d10, true, nullptr, QString(), d10},
        {"empty end", d05, QString(), false, nullptr, d05, QString()},
        {"same day", d10, d10, true, nullptr, d10, d10},
        {"start after end", d11, d10, true, "Fecha Inicial no puede ser mayor a Fecha Final",
         QString(), d10},
        {"end before start", d05, d04, false, "Fecha Inicial no puede ser mayor a Fecha Final", d05,
         QString()},
        {"bad start", QStringLiteral("31/02/2024"), d10, true, "Formato de Fecha incorrecto",
         QStringLiteral("31/02/2024"), d10},
        {"bad end", d05, QStringLiteral("mañana"), false, "Formato de Fecha incorrecto", d05,
         QStringLiteral("mañana")},
    };
    for (const DateCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The variables hold 05/03/2024 and 10/03/2024 before the edit is left.
        form->EdtFechaInicial->setText(d05);
        // With the end edit empty, the start is accepted whatever end date the previous case left
        // in the variable.
        form->EdtFechaFinal->clear();
        leave(form->EdtFechaInicial);
        form->EdtFechaFinal->setText(d10);
        leave(form->EdtFechaFinal);
        // Both leaves above closed the selection; it must be open for the check below to tell
        // acceptance from refusal.
        preno().open();
        ASSERT_TRUE(takeMessages().isEmpty());

        form->EdtFechaInicial->setText(c.inicial);
        form->EdtFechaFinal->setText(c.final);
        // Only one edit is left, so the other's new text is not checked and does not reach its
        // variable.
        leave(c.leaveInicial ? form->EdtFechaInicial : form->EdtFechaFinal);
        const QStringList messages = takeMessages();
        if (c.message) {
            EXPECT_TRUE(anyContains(messages, QString::fromUtf8(c.message)))
                << messages.join('|').toStdString();
            // A refused date leaves the selection as it was.
            EXPECT_TRUE(preno().active());
        } else {
            EXPECT_TRUE(messages.isEmpty());
            // The rows belonged to the former period, so even an emptied date closes the
            // selection.
            EXPECT_FALSE(preno().active());
        }
        EXPECT_EQ(form->EdtFechaInicial->text(), c.inicialAfter);
        EXPECT_EQ(form->EdtFechaFinal->text(), c.finalAfter);
    }
}

// The check compares with the date last stored for the other edit: a refused
// start stays in its variable, a start that is no date does not.
TEST_F(SelectionFormTest, RefusedStartDateIsKeptInItsVariableAndBadFormatIsNot) {
    form->EdtFechaInicial->setText(day(2024, 3, 1));
    leave(form->EdtFechaInicial);
    form->EdtFechaFinal->setText(day(2024, 3, 5));
    leave(form->EdtFechaFinal);
    // 10/03 is later than the stored end of 05/03, so this start is refused.
    form->EdtFechaInicial->setText(day(2024, 3, 10));
    leave(form->EdtFechaInicial);
    // The variable is set before the comparison, so it holds the refused date although the edit
    // has been cleared.
    EXPECT_EQ(gDtFechaIni, zx::DateTime::encodeDate(2024, 3, 10));
    EXPECT_TRUE(form->EdtFechaInicial->text().isEmpty());
    EXPECT_TRUE(anyContains(takeMessages(),
                            QStringLiteral("Fecha Inicial no puede ser mayor a Fecha Final")));

    form->EdtFechaInicial->setText(QStringLiteral("no es fecha"));
    leave(form->EdtFechaInicial);
    // Still the date of the step before: reading the text failed before anything was stored.
    EXPECT_EQ(gDtFechaIni, zx::DateTime::encodeDate(2024, 3, 10));
    EXPECT_TRUE(anyContains(takeMessages(), QStringLiteral("Formato de Fecha incorrecto")));
}

TEST_F(SelectionFormTest, CalendarButtonsPutThePickedDateAndCheckIt) {
    // Replaces the calendar window with a fixed answer; the click then runs the rest of the
    // handler as usual.
    form->WsFInicial->pickDate = [](zx::TWsFecha&) {
        return std::optional<QDate>(QDate(2024, 3, 4));
    };
    form->WsFInicial->click();
    EXPECT_EQ(form->EdtFechaInicial->text(), QStringLiteral("04/03/2024"));
    EXPECT_EQ(gDtFechaIni, zx::DateTime::encodeDate(2024, 3, 4));
    // The closed selection shows that the picked date went through the same check as a typed one.
    EXPECT_FALSE(preno().active());

    // A start after the end picked in the calendar gets the message too.
    form->WsFFinal->pickDate = [](zx::TWsFecha&) {
        // Earlier than the start of 04/03/2024 picked above, which the variable holds by now.
        return std::optional<QDate>(QDate(2024, 3, 1));
    };
    form->WsFFinal->click();
    EXPECT_TRUE(anyContains(takeMessages(),
                            QStringLiteral("Fecha Inicial no puede ser mayor a Fecha Final")));
    EXPECT_TRUE(form->EdtFechaFinal->text().isEmpty());

    // Closing the calendar without a pick changes nothing.
    preno().open();
    form->EdtFechaFinal->setText(QStringLiteral("31/03/2024"));
    // An empty optional stands for a calendar closed without a choice.
    form->WsFFinal->pickDate = [](zx::TWsFecha&) { return std::optional<QDate>(); };
    form->WsFFinal->click();
    EXPECT_EQ(form->EdtFechaFinal->text(), QStringLiteral("31/03/2024"));
    // Had the exit check run, it would have accepted 31/03 and closed the selection. An open one
    // therefore shows that it did not run.
    EXPECT_TRUE(preno().active());
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(SelectionFormTest, CalendarHandlerRefusesAnotherSender) {
    // The combo box is not a calendar button, so the handler must fail with a message instead of
    // treating it as one.
    zx::application().guard([&] { form->WsFInicialClick(form->cbb1); });
    EXPECT_FALSE(takeMessages().isEmpty());
}

TEST_F(SelectionFormTest, SelectionNeedsBothDates) {
    // Cleared without leaving the edit, so gDtFechaFin still holds the end of the month. The
    // refusal therefore depends on the edit's text and not on the variable.
    form->EdtFechaFinal->clear();
    EXPECT_FALSE(selectWith(QStringLiteral("Identificación"), QStringLiteral("="),
                            QStringLiteral("1020304050")));
    EXPECT_TRUE(anyContains(takeMessages(), QStringLiteral("Debe seleccionar el rango de fechas")));
    // The start-up had left the selection open; a refused request closes it.
    EXPECT_FALSE(preno().active());
}

TEST_F(SelectionFormTest, CompanyChangeReloadsTheListsAndTheCompanyWords) {
    // The argument is a position in the list, not a code: position 1 is company 2.
    form->cmbEmpresa->choose(1);
    // The application's tag carries the code of the current company, 1 after the start-up and 2
    // from here on.
    EXPECT_EQ(zx::application().tag(), 2);
    EXPECT_EQ(module->QryGnEmpreCOD_EMPR->asInteger(), 2);
    EXPECT_EQ(gSmEmpresa, 2);
    EXPECT_EQ(module->QryNmConce->fieldByName(QStringLiteral("cod_empr")).asInteger(), 2);
    // The level list is checked by the company parameter it was opened with.
    EXPECT_EQ(module->QryGnNivel->params()[0].value().toInt(), 2);
    EXPECT_TRUE(takeMessages().isEmpty());
}

TEST_F(SelectionFormTest, FailingListStopsTheCompanyChangeAndLeavesTheLaterOnes) {
    // A provider the server does not have makes this one list fail to open.
    module->QryNmParco->setProviderName(QStringLiteral("DtsPNoExiste"));
    form->cmbEmpresa->choose(1);
    EXPECT_FALSE(takeMessages().isEmpty());
    // The lists are reopened one after the other. This one comes before the failing list and
    // already holds company 2; nothing is rolled back.
    EXPECT_EQ(module->QryNmConce->fieldByName(QStringLiteral("cod_empr")).asInteger(), 2);
    EXPECT_FALSE(module->QryNmParco->active());
    // The lists after it still hold company 1, and so do the company words.
    EXPECT_EQ(module->QryNmEntid->fieldByName(QStringLiteral("cod_empr")).asInteger(), 1);
    EXPECT_EQ(module->QryGnNivel->params()[0].value().toInt(), 1);
    EXPECT_EQ(gSmEmpresa, 1);
}

}  // namespace

namespace {

TEST_F(SelectionFormTest, CompanyAlreadyLoadedKeepsItsListsOpen) {
    int reopened = 0;
    for (zx::SClientDataSet* list :
         {module->QryGnEmpre, module->QryNmConce, module->QryGnArbol, module->QryGnNivel}) {
        // Connected after the start-up, so only openings caused by the choices below are counted.
        QObject::connect(list, &zx::Dataset::opened, [&] { ++reopened; });
    }
    // Moves away from the first record, so that a return to it can be noticed.
    module->QryNmConce->last();
    // Position 0 is company 1, which is already loaded.
    form->cmbEmpresa->choose(0);
    EXPECT_EQ(reopened, 0);
    // The lists are not opened again, but this one does go back to its first record.
    EXPECT_EQ(module->QryNmConce->recNo(), 1);
    EXPECT_EQ(gSmEmpresa, 1);
    form->cmbEmpresa->choose(1);
    // One opening for each of the four watched lists: the real change does reload them.
    EXPECT_EQ(reopened, 4);
}

TEST_F(SelectionFormTest, GridTitlesAreTheFieldLabels) {
    // Columns are numbered in the order of the grid's field list: 0 is cod_empl, 1 DtfApeEmpl, 2
    // DtfNomEmpl and 14 cod_ccos.
    const QAbstractItemModel* model = form->DBGFrm->model();
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Identificación"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Apellidos"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Nombres"));
    EXPECT_EQ(model->headerData(14, Qt::Horizontal).toString(), QStringLiteral("Centro de Costo"));
}

TEST_F(SelectionFormTest, AccountReopeningPrefixesItsFailures) {
    zx::SClientDataSet& reportes = *module->QryReportes;
    // The account lists take their employee from the current row of this dataset. A short
    // statement with the employee and contract columns is enough, without a whole report request.
    reportes.setCommandText(QStringLiteral(
        "select cod_empl, nro_cont from nm_contr where cod_empr = 1 and cod_empl = 1020304050"));
    reportes.open();
    ASSERT_FALSE(reportes.isEmpty());
    module->AbrirQuerysDesprendible();
    EXPECT_TRUE(module->QryNmCuent->active());
    EXPECT_TRUE(module->QryNmCuent2->active());
    // Parameter 1 is the employee, filled in from the row selected above.
    EXPECT_EQ(module->QryNmCuent->params()[1].value().toDouble(), 1020304050.0);

    // The number in the prefix tells which of the two lists failed, 0 for the first and 1 for the
    // second.
    const struct {
        zx::SClientDataSet* broken;
        const char* prefix;
    } cases[] = {
        {module->QryNmCuent, "Problemas al abrir NmCuent 0 "},
        {module->QryNmCuent2, "Problemas al abrir NmCuent 1 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.prefix);
        const QString provider = c.broken->providerName();
        c.broken->setProviderName(QStringLiteral("DtsPNoExiste"));
        try {
            module->AbrirQuerysDesprendible();
            // Reached only if no exception was thrown, which would let the case pass without any
            // check.
            ADD_FAILURE() << "no error";
        } catch (const zx::Error& error) {
            EXPECT_TRUE(error.message().startsWith(QString::fromLatin1(c.prefix)))
                << error.message().toStdString();
            // Something must follow the prefix, so that the cause of the failure is not lost.
            EXPECT_GT(error.message().size(), int(strlen(c.prefix)));
        }
        // Put back before the next case. With the first list still broken, the second case would
        // stop there and see the wrong prefix.
        c.broken->setProviderName(provider);
    }
}

}  // namespace

namespace {

// Every show runs the start-up again: source and period go back to their
// defaults, the options and the message stay, the statement is not rewritten.
TEST_F(SelectionFormTest, ShowingAgainResetsSourceAndPeriodButKeepsTheOptions) {
    form->cbb1->setCurrentIndex(1);
    emit form->cbb1->activated(1);
    form->ChkSaldos->setChecked(false);
    form->ChkPagina->setChecked(true);
    form->MmoMensajeInstitucional->setPlainText(QStringLiteral("Feliz año"));
    // The edit is not left, so this date never reaches gDtFechaIni; the show must overwrite it.
    form->EdtFechaInicial->setText(QStringLiteral("01/01/2020"));
    form->Show();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(form->cbb1->currentIndex(), 0);
    EXPECT_EQ(gStTablaOrigen, QStringLiteral("NM_PRENO"));
    EXPECT_EQ(gChOrigen, QLatin1Char('P'));
    // The statement keeps the table chosen before, although the source variables are back at their
    // defaults. Just the beginning is compared, because the start-up adds its own condition after
    // it.
    EXPECT_TRUE(module->QryNmPreno->commandText().startsWith(
        QStringLiteral("SELECT * FROM NM_ACUMU WHERE FEC_ACUM BETWEEN :FEC_INIC AND :FEC_FINA")));
    const QDate today = QDate::currentDate();
    EXPECT_EQ(gDtFechaIni, zx::DateTime::fromQDate(QDate(today.year(), today.month(), 1)));
    EXPECT_FALSE(form->ChkSaldos->isChecked());
    EXPECT_TRUE(form->ChkPagina->isChecked());
    EXPECT_EQ(form->MmoMensajeInstitucional->toPlainText(), QStringLiteral("Feliz año"));
}

TEST_F(SelectionFormTest, PageSetupMenuItemDoesNothing) {
    const QString statement = module->QryNmPreno->commandText();
    form->PrepararPgina1->trigger();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_EQ(module->QryNmPreno->commandText(), statement);
    // The selection also stays open, so the item touches neither its text nor its state.
    EXPECT_TRUE(module->QryNmPreno->active());
}

}  // namespace

namespace {

// Runs each test with the form embedded in an active window, for the cases that need real focus,
// keys and mouse. Tests of the base class can still call embed() themselves.
class SelectionFormUserTest : public SelectionFormTest {
  protected:
    void SetUp() override {
        SelectionFormTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so without this test
        // embed() could go on with a form that was never created.
        if (!HasFatalFailure()) {
            embed();
        }
    }
};

// In the tab order the end edit comes right before the start edit. Tab leads from the end to the
// start and from the start to the grouping box, while Shift+Tab leads from the start back to the
// end.
enum class Leave { Tab, ShiftTab, ClickMemo };

// Each leave shows at most one message; a refused date leaves the selection
// open, a bad one keeps the focus in its edit.
TEST_F(SelectionFormUserTest, LeavingADateEditShowsOneMessageAndARefusalKeepsTheSelection) {
    const char* badFormat = "Formato de Fecha incorrecto";
    const char* order = "Fecha Inicial no puede ser mayor a Fecha Final";
    // A text that is no date brings the focus back and keeps what was typed. A wrong order clears
    // the edit but lets the focus go on, so Tab from a start of 11/03 ends in the grouping box.
    // Two cases move straight into the other date edit, where a second message could arise if its
    // check ran as well.
    const struct {
        const char* what;
        bool inicial;  // the edit typed into
        QString typed;
        Leave how;
        const char* message;  // null: none
        const char* focusAfter;
        QString textAfter;
        bool selectionOpen;
    } cases[] = {
        {"bad start, Tab", true, "40/01/2027", Leave::Tab, badFormat, "EdtFechaInicial",
         "40/01/2027", true},
        {"bad end, Tab towards the start edit", false, "33/03/2024", Leave::Tab, badFormat,
         "EdtFechaFinal", "33/03/2024", true},
        {"bad start, Shift+Tab towards the end edit", true, "2024", Leave::ShiftTab, badFormat,
         "EdtFechaInicial", "2024", true},
        {"bad end, a click in the message", false, "ayer", Leave::ClickMemo, badFormat,
         "EdtFechaFinal", "ayer", true},
        {"start after the end, Tab", true, day(2024, 3, 11), Leave::Tab, order,
         "ChkAgruparConceptosstandar", "", true},
        {"end before the start, Tab towards the start edit", false, day(2024, 3, 4), Leave::Tab,
         order, "EdtFechaInicial", "", true},
        {"a good start, Tab", true, day(2024, 3, 7), Leave::Tab, nullptr,
         "ChkAgruparConceptosstandar", day(2024, 3, 7), false},
        {"a good end, a click in the message", false, day(2024, 3, 31), Leave::ClickMemo, nullptr,
         "MmoMensajeInstitucional", day(2024, 3, 31), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        form->EdtFechaInicial->setText(day(2024, 3, 5));
        form->EdtFechaFinal->setText(day(2024, 3, 10));
        // Variables are set directly, not through the exit checks, so that nothing stored by the
        // case before, such as a start of 11/03, can influence this one.
        gDtFechaIni = zx::DateTime::encodeDate(2024, 3, 5);
        gDtFechaFin = zx::DateTime::encodeDate(2024, 3, 10);
        // Moves the focus out of the date edits. If one still had it from the last case, its check
        // runs now on a good date and closes the selection, which is why opening it and clearing
        // the messages come afterwards.
        form->MmoMensajeInstitucional->setFocus(Qt::OtherFocusReason);
        preno().open();
        ASSERT_TRUE(preno().active());
        takeMessages();

        QLineEdit* edit = c.inicial ? form->EdtFechaInicial : form->EdtFechaFinal;
        typeInto(edit, c.typed);
        // Fatal, because without the focus in this edit the keys below would not leave it.
        ASSERT_EQ(focused(), edit->objectName());
        switch (c.how) {
            case Leave::Tab:
                QTest::keyClick(edit, Qt::Key_Tab);
                break;
            case Leave::ShiftTab:
                // Qt reports Shift+Tab as its own key, Backtab, with the Shift modifier still set.
                QTest::keyClick(edit, Qt::Key_Backtab, Qt::ShiftModifier);
                break;
            case Leave::ClickMemo:
                // In a scrolling text widget the mouse events belong to the viewport, not to the
                // widget around it.
                QTest::mouseClick(form->MmoMensajeInstitucional->viewport(), Qt::LeftButton);
                break;
        }
        QApplication::processEvents();
        const QStringList messages = takeMessages();
        if (c.message) {
            // The whole list is compared, so a second message fails too, for instance one from a
            // check repeated when the message box takes the focus.
            EXPECT_EQ(messages, QStringList{QString::fromUtf8(c.message)});
        } else {
            EXPECT_TRUE(messages.isEmpty()) << messages.join('|').toStdString();
        }
        EXPECT_EQ(focused(), QString::fromLatin1(c.focusAfter));
        EXPECT_EQ(edit->text(), c.textAfter);
        EXPECT_EQ(preno().active(), c.selectionOpen);
        // The message box must have given the form back: no modal level left over and the form
        // enabled again.
        EXPECT_EQ(zx::application().modalLevel(), 0);
        EXPECT_TRUE(form->isEnabled());
    }
}

TEST_F(SelectionFormTest, LeavingADateEditForAnotherControlRunsItsCheck) {
    embed();
    typeInto(form->EdtFechaInicial, QStringLiteral("07/03/2024"));
    // Moves the focus by program instead of by key; the exit check must run just the same.
    form->cbb1->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(gDtFechaIni, zx::DateTime::encodeDate(2024, 3, 7));
    // A good date was stored and closed the selection, so it is opened again before the refusal is
    // tested.
    EXPECT_FALSE(preno().active());
    EXPECT_TRUE(takeMessages().isEmpty());

    preno().open();
    typeInto(form->EdtFechaFinal, QStringLiteral("33/03/2024"));
    form->ChkSaldos->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Formato de Fecha incorrecto")});
    // The focus had been sent to the check box and must return to the edit with the bad date.
    EXPECT_TRUE(form->EdtFechaFinal->hasFocus());
    EXPECT_TRUE(preno().active());
    // The end date stored by embed(), untouched by the text that could not be read.
    EXPECT_EQ(gDtFechaFin, zx::DateTime::encodeDate(2024, 3, 10));
}

// The selection button takes no focus: with the focus in a date edit it runs
// the edit's check itself, once, and a refusal runs no selection.
TEST_F(SelectionFormUserTest, TheSelectionButtonChecksTheDatesOnceAndLeavesTheFocus) {
    // Set by the timer below, the one place that can see the dialog while it is open.
    bool dialogShown = false;
    QTimer closer;
    // Keeps firing inside the dialog's own event loop and closes it. Without this the click that
    // opens the dialog would not return.
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* dialog = qobject_cast<zx::TQbeDialog*>(QApplication::activeModalWidget())) {
            dialogShown = true;
            dialog->reject();
        }
    });
    closer.start(5);
    typeInto(form->EdtFechaInicial, QStringLiteral("40/01/2027"));
    QTest::mouseClick(form->DBQbe1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(takeMessages(), QStringList{QStringLiteral("Formato de Fecha incorrecto")});
    // The failed check must stop the click before the dialog appears, not merely add a message to
    // it.
    EXPECT_FALSE(dialogShown);
    EXPECT_EQ(focused(), QStringLiteral("EdtFechaInicial"));
    EXPECT_TRUE(preno().active());
    EXPECT_TRUE(form->isEnabled());

    // Corrected, the same click runs the selection dialog.
    form->EdtFechaInicial->setText(day(2024, 3, 1));
    QTest::mouseClick(form->DBQbe1, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_TRUE(dialogShown);
    EXPECT_TRUE(takeMessages().isEmpty());
    // Before the click the variable still held 05/03 from embed(), so this value proves that the
    // check ran.
    EXPECT_EQ(gDtFechaIni, zx::DateTime::encodeDate(2024, 3, 1));
}

// Tab goes through the parameter panel in its order; the speed buttons
// (selection, calendars, notes) are never a stop.
TEST_F(SelectionFormUserTest, TabVisitsTheTabStopsInOrderAndNeverTheSpeedButtons) {
    form->EdtFechaFinal->setFocus(Qt::OtherFocusReason);
    QStringList forwards;
    for (int i = 0; i < 6; ++i) {
        // The key goes to whichever widget has the focus by now, so each step continues from the
        // last.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        forwards << focused();
    }
    EXPECT_EQ(forwards, (QStringList{"EdtFechaInicial", "ChkAgruparConceptosstandar", "cbb1",
                                     "ChkSaldos", "MmoMensajeInstitucional", "ChkPagina"}));
    // The rest of the round, until the grid takes Tab for its cells.
    QStringList round;
    // The limit of 12 ends the loop if the grid is never reached. The loop stops on the grid
    // because further Tabs would stay inside it.
    for (int i = 0; i < 12 && focused() != QLatin1String("DBGFrm"); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QApplication::processEvents();
        round << focused();
    }
    EXPECT_EQ(round.last(), QStringLiteral("DBGFrm"));
    for (const char* button : {"DBQbe1", "WsFFinal", "WsFInicial", "NotasVarsil"}) {
        EXPECT_FALSE(forwards.contains(QLatin1String(button)) ||
                     round.contains(QLatin1String(button)))
            << button << " in " << round.join(' ').toStdString();
    }
    // The way back starts at the last stop of the panel instead of in the grid.
    form->ChkPagina->setFocus(Qt::OtherFocusReason);
    QStringList backwards;
    for (int i = 0; i < 6; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        QApplication::processEvents();
        backwards << focused();
    }
    // The same stops in reverse order, ending at the end date where the way forward began.
    EXPECT_EQ(backwards,
              (QStringList{"MmoMensajeInstitucional", "ChkSaldos", "cbb1",
                           "ChkAgruparConceptosstandar", "EdtFechaInicial", "EdtFechaFinal"}));
    // The date edits were left in both directions, and their checks found the dates set by embed()
    // in order.
    EXPECT_TRUE(takeMessages().isEmpty());
}

// The status line shows the hint of the control under the mouse and goes
// back to its fixed line where there is none.
TEST_F(SelectionFormUserTest, TheStatusLineShowsTheHintUnderTheMouse) {
    // Expected over controls that have no hint of their own.
    const QString fixed = QStringLiteral("VarsiL - Sistema de Recursos Humanos");
    const struct {
        QWidget* over;
        QString hint;
    } cases[] = {
        {form->WsFInicial, QStringLiteral("Fecha Inicial Reporte")},
        {form->Lbl3, fixed},
        {form->WsFFinal, QStringLiteral("Fecha Final Reporte")},
        {form->pnl1, fixed},
        {form->BitBtnImprimir, QStringLiteral("Imprimir")},
        {form->DBQbe1, QStringLiteral("Selección y ordenamientos")},
        {form->cbb1, fixed},
        {form->WsFInicial, QStringLiteral("Fecha Inicial Reporte")},
        {form->DBGFrm->viewport(), fixed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.over->objectName().toStdString());
        // Given in the control's own coordinates; mapTo below turns the point into one of the host
        // window.
        QPoint at = c.over->rect().center();
        if (c.over == form->pnl1) {
            at = QPoint(300, 60);  // between the controls
        }
        // Moved in the form's own window, whatever other windows lie there.
        QTest::mouseMove(host->windowHandle(), c.over->mapTo(host.get(), at));
        QApplication::processEvents();
        EXPECT_EQ(form->PnlHint->caption(), c.hint);
    }
}

// A message box over the selection dialog: the form stays disabled until the
// dialog, the outermost modal window, closes.
TEST_F(SelectionFormUserTest, TheFormStaysDisabledUntilTheLastModalWindowCloses) {
    // The starting values are the failing ones: if the dialog or the message box never appears,
    // the checks at the end fail instead of passing unseen.
    bool dialogSeen = false;
    bool enabledUnderTheBox = true;
    bool enabledAfterTheBox = true;
    bool dialogOpenAfterTheBox = false;
    QTimer probe;
    // Looks every millisecond and records the form's state only while a message box is the active
    // modal window. Grid and form are both read, as either could be enabled wrongly.
    QObject::connect(&probe, &QTimer::timeout, [&] {
        if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            enabledUnderTheBox = form->isEnabled() || form->DBGFrm->isEnabled();
        }
    });
    probe.start(1);
    QTimer driver;
    driver.setSingleShot(true);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<zx::TQbeDialog*>(QApplication::activeModalWidget());
        if (!dialog) {
            // The dialog is not open yet; the single-shot timer is started again to look once
            // more.
            driver.start(5);
            return;
        }
        dialogSeen = true;
        EXPECT_FALSE(form->isEnabled());
        // Adding a condition without a value is what makes the dialog show its message box.
        dialog->findChild<QLineEdit*>(QStringLiteral("EdtValor"))->clear();
        // Returns only after the message box has closed, so the reads below see the state with
        // just the dialog left.
        QTest::mouseClick(dialog->findChild<QPushButton*>(QStringLiteral("BtnAgregar")),
                          Qt::LeftButton);
        enabledAfterTheBox = form->isEnabled() || form->DBGFrm->isEnabled();
        dialogOpenAfterTheBox = dialog->isVisible();
        // Ends the dialog's loop, and with it the click that opened it.
        dialog->reject();
    });
    driver.start(0);
    // Blocks until the dialog closes; both timers do their work inside this call.
    QTest::mouseClick(form->DBQbe1, Qt::LeftButton);
    // Stopped before the results are read, so the probe records nothing more.
    probe.stop();
    ASSERT_TRUE(dialogSeen);
    const QStringList messages = takeMessages();
    // One message from the box, and none from the dialog that was closed without a selection.
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages.first().startsWith(QStringLiteral("Debe escribir un valor para")));
    EXPECT_FALSE(enabledUnderTheBox);
    EXPECT_FALSE(enabledAfterTheBox);
    EXPECT_TRUE(dialogOpenAfterTheBox);
    // Only now that the outermost modal window is gone may the form be enabled again.
    EXPECT_TRUE(form->isEnabled());
    EXPECT_TRUE(form->DBGFrm->isEnabled());
    EXPECT_EQ(zx::application().modalLevel(), 0);
}

// The panel's double bevel and a check box caption that fits its width.
TEST_F(SelectionFormUserTest, ParameterPanelAndOptionsAreDrawnAsDesigned) {
    EXPECT_EQ(form->pnl1->bevelOuter(), zx::Bevel::Lowered);
    EXPECT_EQ(form->pnl1->bevelInner(), zx::Bevel::Raised);
    for (QCheckBox* box : {form->ChkSaldos, form->ChkAgruparConceptosstandar, form->ChkPagina}) {
        SCOPED_TRACE(box->text().toStdString());
        QStyleOptionButton option;
        option.initFrom(box);
        option.text = box->text();
        // The space the style leaves for the caption beside the check mark. It is computed from
        // the box's actual size, so a style with a larger mark leaves less.
        const QRect text = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        EXPECT_GE(text.width(), box->fontMetrics().horizontalAdvance(box->text()));
        // Pixels count from 0, so width - 1 is the last column inside the box.
        EXPECT_LE(text.right(), box->width() - 1);
    }
    // Still the designed 92 pixels, so the caption fits without the box having been widened.
    EXPECT_EQ(form->ChkSaldos->geometry(), QRect(448, 41, 92, 16));
}

}  // namespace
