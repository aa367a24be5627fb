#include <QEvent>
#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "payslip/slip_lines.h"
#include "tests/payslip/slip_fixture.h"

namespace {

using payslip::test::fixtureDay;
using payslip::test::FixturePayroll;
using payslip::test::Request;
using payslip::test::SlipFixture;
using Movement = FixturePayroll::Movement;

class SlipPreparationTest : public SlipFixture {};

// Answers as the fixture's scripted dialogs do and looks around first; the
// fixture's service is back in place when this goes.
class WatchingDialogs : public zx::ScriptedDialogs {
  public:
    WatchingDialogs(zx::ScriptedDialogs*& current, std::function<void()> look)
        : current_(current), kept_(current), look_(std::move(look)) {
        auto self = std::unique_ptr<zx::ScriptedDialogs>(this);
        owner_ = zx::setDialogs(std::move(self));
        current_ = this;
    }
    ~WatchingDialogs() override {
        current_ = kept_;
        zx::setDialogs(std::move(owner_)).release();
    }
    unsigned messageBox(const QString& text, const QString& caption, zx::MessageIcon icon,
                        unsigned buttons) override {
        look_();
        return ScriptedDialogs::messageBox(text, caption, icon, buttons);
    }

  private:
    zx::ScriptedDialogs*& current_;
    zx::ScriptedDialogs* kept_;
    std::function<void()> look_;
    std::unique_ptr<zx::Dialogs> owner_;
};

void expectLines(const QStringList& actual, const QStringList& expected) {
    ASSERT_EQ(actual.size(), expected.size()) << actual.join(QLatin1Char('\n')).toStdString();
    for (qsizetype i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(actual[i].toStdString(), expected[i].toStdString()) << "line " << i;
    }
}

TEST_F(SlipPreparationTest, SlipRecordsTakeNamesPositionsSalariesAndAccounts) {
    {
        FixturePayroll p;
        // Everything found; the position and salary histories give the latest
        // values up to the period end.
        p.employee(1001, "ANA MARIA", "LOPEZ", "A1");
        p.contract(1001, "C1", "PRO001", 10, 1000);
        p.insert("BI_HVINT", {{"cod_empr", 1},
                              {"cod_empl", 1001},
                              {"nro_cont", "C1"},
                              {"rmt_hvin", 1},
                              {"cod_carg", "PRO002"},
                              {"act_hora", QDateTime(fixtureDay(10), QTime(0, 0))}});
        p.insert("BI_HVINT", {{"cod_empr", 1},
                              {"cod_empl", 1001},
                              {"nro_cont", "C1"},
                              {"rmt_hvin", 2},
                              {"cod_carg", "DIR001"},
                              {"act_hora", QDateTime(QDate(2024, 4, 1), QTime(0, 0))}});
        p.insert("NM_HSUEL", {{"cod_empr", 1},
                              {"cod_empl", 1001},
                              {"nro_cont", "C1"},
                              {"rmt_hsue", 1},
                              {"sue_basi", 1500},
                              {"fec_nove", QDateTime(fixtureDay(1), QTime(0, 0))}});
        p.insert("NM_HSUEL", {{"cod_empr", 1},
                              {"cod_empl", 1001},
                              {"nro_cont", "C1"},
                              {"rmt_hsue", 2},
                              {"sue_basi", 2000},
                              {"fec_nove", QDateTime(QDate(2024, 4, 1), QTime(0, 0))}});
        p.account(1001, "C1", "BAN", 2, 1, "0012345");
        p.movement({1001, "C1", 1, 1, fixtureDay(31), 15, 500});
        // No employee, no contract, no history, no account: the row's cost
        // centre and nothing else.
        p.movement({1002, "C2", 1, 1, fixtureDay(31), 15, 500, {}, 20});
        // The contract without cost centre; a salary history of 0; the bank of
        // the account is missing.
        p.employee(1003, "CARLOS", "DIAZ", "C3I");
        p.contract(1003, "C3", "PRO001", {}, 1200);
        p.insert("NM_HSUEL", {{"cod_empr", 1},
                              {"cod_empl", 1003},
                              {"nro_cont", "C3"},
                              {"rmt_hsue", 3},
                              {"sue_basi", 0},
                              {"fec_nove", QDateTime(fixtureDay(1), QTime(0, 0))}});
        p.account(1003, "C3", "BAN", 9, 0, "333");
        p.movement({1003, "C3", 1, 1, fixtureDay(31), 15, 500});
        // The contract's cost centre wins over the row's; a positive salary
        // history replaces the contract's; the bank is found, its branch not.
        p.employee(1004, "DORA", "RUIZ", "D4");
        p.contract(1004, "C4", "PRO001", 20, 1000);
        p.insert("NM_HSUEL", {{"cod_empr", 1},
                              {"cod_empl", 1004},
                              {"nro_cont", "C4"},
                              {"rmt_hsue", 4},
                              {"sue_basi", 1800},
                              {"fec_nove", QDateTime(fixtureDay(20), QTime(0, 0))}});
        p.account(1004, "C4", "COR", 3, 5, "444");
        p.movement({1004, "C4", 1, 1, fixtureDay(31), 15, 500, {}, 10});
        // Two contracts make two slips; a position and a cost centre that the
        // code tables lack leave their names empty.
        p.employee(1005, "EVA", "MORA", "E5");
        p.insert("BI_HVINT", {{"cod_empr", 1},
                              {"cod_empl", 1005},
                              {"nro_cont", "K1"},
                              {"rmt_hvin", 3},
                              {"cod_carg", "ZZZ999"},
                              {"act_hora", QDateTime(fixtureDay(1), QTime(0, 0))}});
        p.movement({1005, "K1", 1, 1, fixtureDay(31), 15, 500});
        p.movement({1005, "K2", 1, 1, fixtureDay(31), 15, 500, {}, 99});
        // Contracts that differ only in letter case are one slip.
        p.movement({1006, "AB", 1, 1, fixtureDay(31), 15, 500});
        p.movement({1006, "ab", 3, 1, fixtureDay(31), 2, 80});
    }
    request();
    EXPECT_TRUE(takeMessages().isEmpty());
    expectLines(
        slips(),
        {
            "1001|C1|10|ADMINISTRACION[..]|PRO002|PROFESIONAL JUNIOR[..]|1500|A1[..]|ANA "
            "MARIA|LOPEZ|0012345[..]|BANCOLOMBIA|BANCOLOMBIA CENTRO",
            "1002|C2|20|PLANTA[..]|-|-|0|-|-|-|-|-|-",
            "1003|C3|10|ADMINISTRACION[..]|PRO001|PROFESIONAL[..]|1200|C3I[..]|CARLOS|DIAZ|333[..]|"
            "No EXISTE BASE DE DATOS|-",
            "1004|C4|20|PLANTA[..]|PRO001|PROFESIONAL[..]|1800|D4[..]|DORA|RUIZ|444[..]|DAVIVIENDA|"
            "No EXISTE BASE DE DATOS",
            "1005|K1|10|ADMINISTRACION[..]|ZZZ999|-|0|E5[..]|EVA|MORA|-|-|-",
            "1005|K2|99|-|-|-|0|E5[..]|EVA|MORA|-|-|-",
            "1006|AB|10|ADMINISTRACION[..]|-|-|0|-|-|-|-|-|-",
        });
    EXPECT_EQ(lines().size(), 8);
    // The slip filter shows a slip's own lines, both letter cases of its contract.
    ASSERT_TRUE(module->CdsReporte->locate(
        QStringLiteral("COD_EMPL;NRO_CONT"),
        payslip::keyValues({zx::Value(1006.0), zx::Value(QStringLiteral("AB"))})));
    EXPECT_EQ(module->CdsReporteD->recordCount(), 2);
    EXPECT_EQ(FrmProgress, nullptr);
    EXPECT_EQ(progressWindows(), 0);
}

TEST_F(SlipPreparationTest, EmptyReportRowsLeaveBothSetsEmpty) {
    request();
    EXPECT_TRUE(takeMessages().isEmpty());
    EXPECT_TRUE(module->QryReportes->active());
    EXPECT_EQ(module->CdsReporte->recordCount(), 0);
    EXPECT_EQ(module->CdsReporteD->recordCount(), 0);
    EXPECT_EQ(FrmProgress, nullptr);
    EXPECT_EQ(progressWindows(), 0);
}

// Amounts, names with the employee's entity, contribution bases, balances and
// quantities of single rows, with balances printed and concepts not grouped.
TEST_F(SlipPreparationTest, SlipLinesFollowTheirConcepts) {
    {
        FixturePayroll p;
        // A concept missing from the code table; an earning, a negative
        // earning, a concept of blank type; quantities 0 and null stay empty.
        p.movement({1001, "C1", 1, 1, fixtureDay(31), 15, 500, 999});
        p.movement({1001, "C1", 3, 1, fixtureDay(31), 0, -20});
        p.movement({1001, "C1", 70, 1, fixtureDay(31), {}, 0});
        p.movement({1001, "C1", 99, 1, fixtureDay(31), 3, 100, 5});
        // A new pension account after the period names the former entity; a
        // health account starting on the period's last day names its own.
        p.account(1002, "C2", "AFP", 10, 0, "", QDate(2024, 4, 1), "00012");
        p.account(1002, "C2", "EPS", 21, 0, "", fixtureDay(31), "00010");
        p.movement({1002, "C2", 50, 1, fixtureDay(31), {}, 40, 1000});
        p.movement({1002, "C2", 51, 1, fixtureDay(31), {}, 40, 1000});
        // A blank former entity names the current one; no health account or
        // an unknown entity keep the concept's own name, blanks and all.
        p.account(1003, "C3", "AFP", 10, 0, "", QDate(2024, 4, 1), "     ");
        p.movement({1003, "C3", 50, 1, fixtureDay(31), {}, 40, 1000});
        p.movement({1003, "C3", 51, 1, fixtureDay(31), {}, 40, 0});
        p.account(1004, "C4", "AFP", 77, 0, "");
        p.movement({1004, "C4", 51, 1, fixtureDay(31), {}, 40, 800});
        // Balances: without novelties the row's total; two rows of one
        // concept and sequence are reduced by both amounts; a novelty of
        // another sequence gives no balance.
        p.movement({1005, "C5", 61, 1, fixtureDay(31), {}, 250, 3000});
        p.novelty(1006, "C6", 60, 1, 3000);
        p.novelty(1006, "C6", 61, 2, 900);
        p.movement({1006, "C6", 60, 1, fixtureDay(15), {}, 250, 3250});
        p.movement({1006, "C6", 60, 1, fixtureDay(31), {}, 250, 3000});
        p.movement({1006, "C6", 61, 1, fixtureDay(31), {}, 100, 900});
        // The next employee's first row has the concept and sequence of the
        // previous employee's last row: the running sum starts again.
        p.movement({1007, "C7", 61, 1, fixtureDay(31), {}, 100, 800});
        // No balance above 0; a reduced balance below 0 is written as it is.
        p.movement({1008, "C8", 60, 1, fixtureDay(31), {}, 250, 0});
        p.movement({1008, "C8", 61, 1, fixtureDay(31), {}, 250, 100});
    }
    request();
    EXPECT_TRUE(takeMessages().isEmpty());
    expectLines(lines(), {
                             "1001|1|SUELDO BASICO[..]|0|15|500|0|-",
                             "1001|3|HORAS EXTRAS[..]|0|-|-20|0|-",
                             "1001|70|DESCUENTO VARIOS[..]|0|-|0|0|-",
                             "1001|99|-|0|-|0|0|0",
                             "1002|50|APORTE SALUD SURA|1000|-|0|40|-",
                             "1002|51|APORTE PENSION COLFONDOS|1000|-|0|40|-",
                             "1003|50|APORTE SALUD[..]|1000|-|0|40|-",
                             "1003|51|APORTE PENSION PORVENIR|0|-|0|40|-",
                             "1004|51|APORTE PENSION[..]|800|-|0|40|-",
                             "1005|61|LIBRANZA[..]|0|-|0|250|2750",
                             "1006|60|PRESTAMO EMPRESA[..]|0|-|0|250|2750",
                             "1006|60|PRESTAMO EMPRESA[..]|0|-|0|250|2500",
                             "1006|61|LIBRANZA[..]|0|-|0|100|-",
                             "1007|61|LIBRANZA[..]|0|-|0|100|700",
                             "1008|60|PRESTAMO EMPRESA[..]|0|-|0|250|-",
                             "1008|61|LIBRANZA[..]|0|-|0|250|-150",
                         });
}

// The lookups of a slip and of its balance lines follow from the report rows
// and the period, so those of many slips travel in a few requests, and each
// slip still gets its own employee, contract and balance.
TEST_F(SlipPreparationTest, TheLookupsOfManySlipsTravelInFewRequests) {
    constexpr int kSlips = 150;
    {
        FixturePayroll p;
        for (int i = 0; i < kSlips; ++i) {
            const double empleado = 3000 + i;
            const QByteArray contrato = "K" + QByteArray::number(i % 7);
            const QByteArray nombre = "NOMBRE " + QByteArray::number(i);
            p.employee(empleado, nombre.constData(), "APELLIDO", "X");
            p.contract(empleado, contrato.constData(), "PRO001", 10, 1000 + i);
            p.movement(
                {empleado, contrato.constData(), 1, 1, fixtureDay(31), 15, double(500 + i), 0});
            // A counted concept: with concepts grouped its quantity is
            // averaged over the rows counted.
            p.movement({empleado, contrato.constData(), 50, 1, fixtureDay(31), 2, 40, 0});
            p.movement({empleado, contrato.constData(), 61, 1, fixtureDay(31), {}, 100, 300 + i});
            if (i % 3 == 0)
                p.novelty(empleado, contrato.constData(), 61, 1, 1000 + i);
        }
    }
    for (const bool agrupa : {false, true}) {
        SCOPED_TRACE(agrupa ? "concepts grouped" : "concepts not grouped");
        const zx::SDCOMConnection::Traffic before = form->DCOMCnction->traffic();
        request({.agrupa = agrupa});
        const qint64 requests = form->DCOMCnction->traffic().requests - before.requests;
        EXPECT_TRUE(takeMessages().isEmpty());
        const QStringList slipTexts = slips();
        const QStringList lineTexts = lines();
        ASSERT_EQ(slipTexts.size(), kSlips);
        ASSERT_EQ(lineTexts.size(), 3 * kSlips);
        // Without the look-ahead a slip costs six lookups, a balance line
        // two and a grouped counted line one.
        EXPECT_LE(requests, kSlips / 10) << requests << " requests for " << kSlips << " slips";
        for (int i : {0, 1, 76, kSlips - 1}) {
            SCOPED_TRACE(i);
            const QString empleado = QString::number(3000 + i);
            EXPECT_TRUE(slipTexts[i].startsWith(empleado + "|K" + QString::number(i % 7) + "|10|"))
                << slipTexts[i].toStdString();
            EXPECT_TRUE(slipTexts[i].contains("|" + QString::number(1000 + i) + "|X[..]|NOMBRE " +
                                              QString::number(i) + "|APELLIDO"))
                << slipTexts[i].toStdString();
            EXPECT_EQ(lineTexts[3 * i + 1].section('|', 1, 1), "50");
            EXPECT_EQ(lineTexts[3 * i + 1].section('|', 4, 4), "2");
            // Grouped, the concept stands for the sequence, so the novelty of
            // sequence 1 is not this line's and the balance is not above 0.
            const QString saldo = i % 3 != 0 ? zx::floatToText(300 + i - 100)
                                  : agrupa   ? QStringLiteral("-")
                                             : zx::floatToText(1000 + i - 100);
            EXPECT_EQ(lineTexts[3 * i + 2].toStdString(),
                      (empleado + "|61|LIBRANZA[..]|0|-|0|100|" + saldo).toStdString());
        }
    }
}

// A slip whose balance lines alone fill more than one request: the rest of
// its lines go with the next request, each line still with its own balance.
TEST_F(SlipPreparationTest, TheBalanceLinesOfOneSlipMaySpanRequests) {
    constexpr int kLines = 460;
    {
        FixturePayroll p;
        p.employee(4000, "UNO", "SOLO", "X");
        for (int sec = 1; sec <= kLines; ++sec) {
            p.movement({4000, "K", 61, sec, fixtureDay(31), {}, 1, 1000.0 + sec});
        }
    }
    const zx::SDCOMConnection::Traffic before = form->DCOMCnction->traffic();
    request();
    const qint64 requests = form->DCOMCnction->traffic().requests - before.requests;
    EXPECT_TRUE(takeMessages().isEmpty());
    const QStringList lineTexts = lines();
    ASSERT_EQ(lineTexts.size(), kLines);
    EXPECT_LE(requests, 10) << requests << " requests for " << 2 * kLines << " balance lookups";
    for (int sec = 1; sec <= kLines; ++sec) {
        EXPECT_EQ(lineTexts[sec - 1].toStdString(),
                  ("4000|61|LIBRANZA[..]|0|-|0|1|" + zx::floatToText(999.0 + sec)).toStdString());
    }
}

TEST_F(SlipPreparationTest, BalancesAreLeftEmptyWhenNotPrinted) {
    {
        FixturePayroll p;
        p.movement({1005, "C5", 61, 1, fixtureDay(31), {}, 250, 3000});
        p.movement({1005, "C5", 99, 1, fixtureDay(31), {}, 10, 0});
    }
    request({.saldos = false});
    expectLines(lines(), {"1005|61|LIBRANZA[..]|0|-|0|250|-", "1005|99|-|0|-|0|0|0"});
}

// With concepts grouped the concept code stands for the sequence, and the
// quantities of the counted concepts are averaged over the merged rows.
TEST_F(SlipPreparationTest, GroupedConceptsAverageCountedQuantities) {
    {
        FixturePayroll p;
        for (int sec = 1; sec <= 4; ++sec) {
            p.movement({1001, "C1", 52, sec, fixtureDay(31), 7.5, 10});
        }
        p.movement({1001, "C1", 1, 1, fixtureDay(31), 10, 300});
        p.movement({1001, "C1", 1, 2, fixtureDay(31), 5, 200});
        p.novelty(1002, "C2", 60, 60, 5000);
        p.movement({1002, "C2", 60, 1, fixtureDay(15), {}, 250, 1});
        p.movement({1002, "C2", 60, 1, fixtureDay(31), {}, 250, 1});
        p.novelty(1003, "C3", 61, 1, 900);
        p.movement({1003, "C3", 61, 1, fixtureDay(31), {}, 100, 900});
    }
    request({.agrupa = true});
    EXPECT_TRUE(takeMessages().isEmpty());
    expectLines(lines(), {
                             "1001|1|SUELDO BASICO[..]|0|15|500|0|-",
                             "1001|52|FONDO SOLIDARIDAD[..]|0|7.5|0|40|-",
                             "1002|60|PRESTAMO EMPRESA[..]|0|-|0|250|4750",
                             "1002|60|PRESTAMO EMPRESA[..]|0|-|0|250|4500",
                             "1003|61|LIBRANZA[..]|0|-|0|100|-",
                         });
}

// The accumulated source reduces a balance by the row's own amount unless
// grouped rows of the concept were merged.
TEST_F(SlipPreparationTest, AccumulatedSourceReducesBalancesByTheirOwnRule) {
    const auto fill = [] {
        FixturePayroll p;
        p.movement({1001, "C1", 61, 1, fixtureDay(15), {}, 250, 3000}, "NM_ACUMU");
        p.movement({1001, "C1", 61, 1, fixtureDay(31), {}, 250, 2750}, "NM_ACUMU");
        p.novelty(1002, "C2", 60, 60, 4000);
        p.novelty(1002, "C2", 60, 1, 4000);
        p.movement({1002, "C2", 60, 1, fixtureDay(15), {}, 250, 1}, "NM_ACUMU");
        p.movement({1002, "C2", 60, 1, fixtureDay(31), {}, 250, 1}, "NM_ACUMU");
        p.movement({1003, "C3", 61, 1, fixtureDay(31), {}, 100, 900}, "NM_ACUMU");
    };
    struct Case {
        bool agrupa;
        QStringList balances;
    };
    const Case cases[] = {
        {false, {"2500", "2750", "3750", "3750", "800"}},
        {true, {"2250", "2500", "3500", "3750", "800"}},
    };
    fill();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.agrupa ? "grouped" : "not grouped");
        request({.agrupa = c.agrupa, .origen = 'A'});
        EXPECT_TRUE(takeMessages().isEmpty());
        QStringList balances;
        for (const QString& line : lines()) {
            balances << line.section(QLatin1Char('|'), 7);
        }
        // Rows of one concept come in no set order; each employee's balances
        // are compared as a set.
        std::sort(balances.begin(), balances.begin() + 2);
        std::sort(balances.begin() + 2, balances.begin() + 4);
        EXPECT_EQ(balances, c.balances);
    }
}

// The line count of the slip filter reaches 750 before the next line: the
// slip's own 751st line or the first line of the following slip.
TEST_F(SlipPreparationTest, TheSevenHundredFiftiethLineIsAnnounced) {
    struct Case {
        int first;
        int second;
        int messages;
    };
    const Case cases[] = {{751, 0, 1}, {750, 1, 1}, {749, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.first << "+" << c.second);
        {
            FixturePayroll p;
            p.exec(QStringLiteral("DELETE FROM NM_PRENO"));
            for (int sec = 1; sec <= c.first; ++sec) {
                p.movement({1001, "C1", 1, sec, fixtureDay(31), {}, 1});
            }
            for (int sec = 1; sec <= c.second; ++sec) {
                p.movement({1002, "C2", 1, sec, fixtureDay(31), {}, 1});
            }
        }
        struct Seen {
            bool visible = false;
            QString mensaje;
            QString relacion;
            int maximo = -1;
        } seen;
        // The progress window is up behind the message box.
        WatchingDialogs watch(dialogs, [&] {
            if (FrmProgress) {
                seen = {FrmProgress->isVisible(), FrmProgress->lblMensaje->text(),
                        FrmProgress->LblRelacion->text(), FrmProgress->ProgressBar1->maximum()};
            }
        });
        request();
        for (const auto& shown : dialogs->shown) {
            EXPECT_EQ(shown.buttons, unsigned(zx::ButtonOk));
        }
        const QStringList messages = takeMessages();
        EXPECT_EQ(messages.count(QStringLiteral("LLegamos a 750")), c.messages);
        EXPECT_EQ(messages.size(), c.messages);
        EXPECT_EQ(lines().size(), c.first + c.second);
        if (c.messages > 0) {
            EXPECT_TRUE(seen.visible);
            EXPECT_EQ(seen.mensaje, QStringLiteral("Generación Desprendibles de Nómina ....."));
            EXPECT_EQ(seen.relacion, QString::number(c.first + c.second));
            EXPECT_EQ(seen.maximo, c.first + c.second);
        }
        EXPECT_EQ(progressWindows(), 0);
    }
}

// The bar goes forward by thousandths of the movements at most, and shows
// the last line before its window goes.
TEST_F(SlipPreparationTest, TheProgressBarMovesForwardToTheLastLine) {
    constexpr int kPorEmpleado = 600;
    {
        FixturePayroll p;
        p.exec(QStringLiteral("DELETE FROM NM_PRENO"));
        for (int sec = 1; sec <= kPorEmpleado; ++sec) {
            p.movement({1001, "C1", 1, sec, fixtureDay(31), {}, 1});
            p.movement({1002, "C2", 1, sec, fixtureDay(31), {}, 1});
            p.movement({1002, "C3", 1, sec, fixtureDay(31), {}, 1});
            p.movement({1003, "C1", 1, sec, fixtureDay(31), {}, 1});
        }
    }
    struct BarWatch : QObject {
        std::vector<int> values;
        int maximum = -1;
        bool eventFilter(QObject* watched, QEvent* event) override {
            auto* window = qobject_cast<TFrmProgress*>(watched);
            if (event->type() == QEvent::Show && window) {
                maximum = window->ProgressBar1->maximum();
                connect(window->ProgressBar1, &QProgressBar::valueChanged, this,
                        [this](int value) { values.push_back(value); });
            }
            return false;
        }
    } watch;
    qApp->installEventFilter(&watch);
    request();
    qApp->removeEventFilter(&watch);
    EXPECT_TRUE(takeMessages().isEmpty());
    const int total = 4 * kPorEmpleado;
    ASSERT_EQ(lines().size(), total);
    EXPECT_EQ(watch.maximum, total);
    ASSERT_FALSE(watch.values.empty());
    EXPECT_TRUE(std::is_sorted(watch.values.begin(), watch.values.end()));
    EXPECT_LE(watch.values.size(), size_t(1001));
    EXPECT_EQ(watch.values.back(), total);
    EXPECT_EQ(progressWindows(), 0);
}

// A failure ends the preparation: the progress window goes, the message
// reaches the error display, and what was posted before stays.
TEST_F(SlipPreparationTest, AFailureEndsThePreparationAndReachesTheErrorDisplay) {
    struct Case {
        const char* what;
        std::function<void(FixturePayroll&)> rows;
        const char* message;
        const char* origen;
        int slips;  // a slip record is kept only once posted
    };
    const Case cases[] = {
        {"no cost centre anywhere",
         [](FixturePayroll& p) {
             p.contract(1002, "C2", "PRO001", {}, 1000);
             p.movement({1002, "C2", 1, 1, fixtureDay(31), {}, 500, {}, {}});
         },
         "Could not convert variant of type (Null) into type (Integer)", "NM_PRENO", 1},
        {"former entity that is no number",
         [](FixturePayroll& p) {
             p.account(1002, "C2", "AFP", 10, 0, "", QDate(2024, 4, 1), "AB");
             p.movement({1002, "C2", 51, 1, fixtureDay(31), {}, 40, 1000});
         },
         "is not a valid integer value", "NM_PRENO", 2},
        {"sum statement the server refuses",
         [](FixturePayroll& p) {
             p.movement({1002, "C2", 61, 1, fixtureDay(31), {}, 250, 3000});
         },
         "", "NM_ACUMU", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            FixturePayroll p;
            p.exec(QStringLiteral("DELETE FROM NM_PRENO"));
            p.exec(QStringLiteral("DELETE FROM NM_CONTR"));
            p.exec(QStringLiteral("DELETE FROM NM_CUENT"));
            p.movement({1001, "C1", 1, 1, fixtureDay(31), {}, 500});
            c.rows(p);
        }
        dialogs->shown.clear();
        request();
        if (QLatin1String(c.origen) == QLatin1String("NM_ACUMU")) {
            // Balances summed over the other table name a column the
            // selection's own table alone has.
            gStTablaOrigen = QStringLiteral("NM_ACUMU");
            module->QryNmPreno->close();
            module->QryNmPreno->setCommandText(QStringLiteral(
                "select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA"
                " AND NM_PRENO.val_acum >= 0"));
            module->QryNmPreno->paramByName(QStringLiteral("FEC_INIC")).setAsDateTime(gDtFechaIni);
            module->QryNmPreno->paramByName(QStringLiteral("FEC_FINA")).setAsDateTime(gDtFechaFin);
            module->QryNmPreno->open();
            takeMessages();
            zx::application().guard([this] { module->PrepararInformacion(); });
        }
        const QStringList messages = takeMessages();
        ASSERT_EQ(messages.size(), 1) << messages.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages[0].contains(QLatin1String(c.message))) << messages[0].toStdString();
        EXPECT_EQ(FrmProgress, nullptr);
        EXPECT_EQ(progressWindows(), 0);
        expectLines(lines(), {"1001|1|SUELDO BASICO[..]|0|-|500|0|-"});
        EXPECT_EQ(module->CdsReporte->recordCount(), c.slips);
        EXPECT_EQ(module->CdsReporte->state(), zx::DatasetState::Browse);
        EXPECT_EQ(module->CdsReporteD->state(), zx::DatasetState::Browse);
    }
}

}  // namespace

// Employee codes 0 and below make slips like any other: moving onto such a
// slip shows its own lines, whatever slip was shown before, also on a second
// run that starts from the filter the first one left.
TEST_F(SlipPreparationTest, SlipsOfEmployeeZeroOrBelowHoldTheirOwnLines) {
    {
        FixturePayroll p;
        p.movement({-4, "C1", 1, 1, fixtureDay(31), 1, 400});
        p.movement({0, "C0", 1, 1, fixtureDay(31), 1, 100});
        p.movement({0, "C0", 3, 1, fixtureDay(31), 1, 200});
        p.movement({1001, "C1", 1, 1, fixtureDay(31), 1, 900});
    }
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        request();
        EXPECT_TRUE(takeMessages().isEmpty());
        TDtmNmPlinz& m = *module;
        QStringList seen;
        for (m.CdsReporte->first(); !m.CdsReporte->eof(); m.CdsReporte->next()) {
            QStringList own;
            for (m.CdsReporteD->first(); !m.CdsReporteD->eof(); m.CdsReporteD->next()) {
                own << text(m.CdsReporteDCOD_EMPL->value()) + QLatin1Char(':') +
                           text(m.CdsReporteDVAL_ACUMD->value());
            }
            own.sort();
            seen << text(m.CdsReporteCOD_EMPL->value()) + QStringLiteral(" = ") +
                        own.join(QLatin1Char(' '));
        }
        seen.sort();
        expectLines(seen, {"-4 = -4:400", "0 = 0:100 0:200", "1001 = 1001:900"});
    }
}
