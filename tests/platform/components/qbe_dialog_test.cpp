/*
 * Checks the path from what a user types to a piece of SQL. A typed value becomes a literal that
 * suits its field's type, the literal becomes a condition, and conditions and orderings are joined
 * into a selection. The free functions are tested first with tables of cases; the dialog that uses
 * them is then driven through its child widgets, with message boxes recorded by a scripted
 * replacement. Refusals are exceptions in the functions, and a message plus a false result in the
 * dialog.
 */
#include "platform/components/qbe_dialog.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <memory>

#include "platform/data/client_dataset.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"

namespace {

using zx::FieldType;
using zx::QbeCondition;
using zx::QbeOperator;

// Labels are read as UTF-8 because they hold accented letters; the names are plain ASCII.
zx::FieldDef def(const char* name, FieldType type, int size, const char* label,
                 zx::FieldKind kind = zx::FieldKind::Data) {
    zx::FieldDef f;
    f.name = QString::fromLatin1(name);
    f.type = type;
    f.size = size;
    f.displayLabel = QString::fromUtf8(label);
    f.kind = kind;
    return f;
}

// A small selection-like dataset: the dialog needs only its fields.
std::unique_ptr<zx::ClientDataSet> selectionFields() {
    // The fields cover the kinds the tests tell apart: floating, 16-bit and 32-bit numbers, text,
    // dates, a blob, a calculated field and act_usua, which is offered only on request. Names
    // differ in case so that lookups and spelling can be checked.
    auto ds = std::make_unique<zx::ClientDataSet>();
    ds->addField(def("cod_empl", FieldType::Float, 0, "Identificación"));
    ds->addField(def("cod_conc", FieldType::SmallInt, 0, "Concepto"));
    ds->addField(def("rmt_nomi", FieldType::Integer, 0, "Secuencial Nómina"));
    ds->addField(def("nro_cont", FieldType::String, 12, "Nro. Contrato"));
    ds->addField(def("COD_CARG", FieldType::FixedChar, 6, "Cargo"));
    ds->addField(def("fec_inic", FieldType::DateTime, 0, "Fecha Inicio"));
    ds->addField(def("act_usua", FieldType::String, 8, "Usuario"));
    ds->addField(def("BMP_REPO", FieldType::Blob, 0, "Logo"));
    ds->addField(def("DtfNomEmpl", FieldType::String, 35, "Nombres", zx::FieldKind::Calculated));
    ds->createDataSet();
    return ds;
}

// The day comes first: 01/03/2024 is the first of March, and 2024-03-01 is refused because it does
// not follow the pattern.
const QString kFormato = QStringLiteral("dd/mm/yyyy");

struct LiteralCase {
    const char* field;
    const char* typed;
    const char* literal;  // nullptr: refused
};

class QbeLiteralTest : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(QbeLiteralTest, ValueBecomesATypedLiteralOrIsRefused) {
    const LiteralCase& c = GetParam();
    // Kept in a local because the field reference below points into it.
    const auto ds = selectionFields();
    const zx::Field& field = ds->fieldByName(QString::fromLatin1(c.field));
    const QString typed = QString::fromUtf8(c.typed);
    if (c.literal) {
        EXPECT_EQ(zx::qbeLiteral(field, typed, kFormato), QString::fromUtf8(c.literal));
    } else {
        EXPECT_THROW(zx::qbeLiteral(field, typed, kFormato), zx::Error);
    }
}

// Numbers are trimmed and must be decimal and fit the field: 40000 is over the 16-bit limit of
// 32767, 2147483648 is one over the 32-bit limit, and 1e400 overflows a double. Text is put in
// quotes with each inner quote doubled, so O'Brien becomes 'O''Brien' and :FEC_INIC stays plain
// text. Dates must exist in the calendar, which 31/02/2024 does not, and come out as midnight of
// that day.
INSTANTIATE_TEST_SUITE_P(
    Values, QbeLiteralTest,
    ::testing::Values(
        LiteralCase{"cod_empl", "5", "5"}, LiteralCase{"cod_empl", " 12.5 ", "12.5"},
        LiteralCase{"cod_empl", "-0.25", "-0.25"}, LiteralCase{"cod_empl", "abc", nullptr},
        LiteralCase{"cod_empl", "5 OR 1=1", nullptr},
        LiteralCase{"cod_empl", "5; DELETE FROM nm_preno", nullptr},
        LiteralCase{"cod_empl", "0x10", nullptr}, LiteralCase{"cod_empl", "", nullptr},
        LiteralCase{"cod_empl", "1e400", nullptr}, LiteralCase{"cod_conc", "-3", "-3"},
        LiteralCase{"cod_conc", "40000", nullptr}, LiteralCase{"cod_conc", "3.5", nullptr},
        LiteralCase{"rmt_nomi", "2147483647", "2147483647"},
        LiteralCase{"rmt_nomi", "2147483648", nullptr}, LiteralCase{"nro_cont", "A-1", "'A-1'"},
        LiteralCase{"nro_cont", "O'Brien", "'O''Brien'"},
        LiteralCase{"nro_cont", "x' OR '1'='1", "'x'' OR ''1''=''1'"},
        LiteralCase{"nro_cont", ":FEC_INIC", "':FEC_INIC'"},
        LiteralCase{"COD_CARG", "PRO001", "'PRO001'"},
        LiteralCase{"fec_inic", "01/03/2024", "'2024-03-01T00:00:00.000'"},
        LiteralCase{"fec_inic", "2024-03-01", nullptr},
        LiteralCase{"fec_inic", "31/02/2024", nullptr},
        LiteralCase{"fec_inic", "01/03/2024' OR 'a'='a", nullptr}));

// With upper set, the field name is written in upper case; otherwise it takes the dataset's own
// spelling, whatever case the condition used.
struct ConditionCase {
    QbeCondition condition;
    bool upper;
    const char* sql;  // nullptr: refused
};

class QbeConditionTest : public ::testing::TestWithParam<ConditionCase> {};

TEST_P(QbeConditionTest, ConditionNamesOnlyTheDatasetsFields) {
    const ConditionCase& c = GetParam();
    const auto ds = selectionFields();
    if (c.sql) {
        EXPECT_EQ(zx::qbeConditionSql(*ds, c.condition, kFormato, c.upper),
                  QString::fromUtf8(c.sql));
    } else {
        EXPECT_THROW(zx::qbeConditionSql(*ds, c.condition, kFormato, c.upper), zx::Error);
    }
}

// Date fields also hold a time, so operators work on whole days: Equal on 01/03/2024 runs from
// that midnight up to, but not including, the next, LessOrEqual 31/03 means before 1 April, and
// Greater 31/12/2024 starts on 1 January 2025. In LIKE patterns a typed %, _ or backslash is
// escaped to match itself. Contains is refused on a number, the null operators ignore the value,
// and a name must be a data field: an expression, a calculated field or a blob is refused.
INSTANTIATE_TEST_SUITE_P(
    Conditions, QbeConditionTest,
    ::testing::Values(
        ConditionCase{{"cod_empl", QbeOperator::Equal, "5"}, false, "cod_empl = 5"},
        ConditionCase{{"COD_EMPL", QbeOperator::GreaterOrEqual, "5"}, false, "cod_empl >= 5"},
        ConditionCase{{"cod_empl", QbeOperator::NotEqual, "5"}, true, "COD_EMPL <> 5"},
        ConditionCase{{"nro_cont", QbeOperator::Equal, "x' OR '1'='1"},
                      false,
                      "nro_cont = 'x'' OR ''1''=''1'"},
        ConditionCase{{"nro_cont", QbeOperator::Contains, "50%_a\\"},
                      false,
                      "nro_cont LIKE '%50\\%\\_a\\\\%' ESCAPE '\\'"},
        ConditionCase{
            {"nro_cont", QbeOperator::StartsWith, "A"}, false, "nro_cont LIKE 'A%' ESCAPE '\\'"},
        ConditionCase{{"cod_empl", QbeOperator::Contains, "5"}, false, nullptr},
        ConditionCase{{"fec_inic", QbeOperator::Equal, "01/03/2024"},
                      false,
                      "(fec_inic >= '2024-03-01T00:00:00.000' AND fec_inic < "
                      "'2024-03-02T00:00:00.000')"},
        ConditionCase{{"fec_inic", QbeOperator::LessOrEqual, "31/03/2024"},
                      false,
                      "fec_inic < '2024-04-01T00:00:00.000'"},
        ConditionCase{{"fec_inic", QbeOperator::Greater, "31/12/2024"},
                      false,
                      "fec_inic >= '2025-01-01T00:00:00.000'"},
        ConditionCase{{"cod_empl", QbeOperator::IsNull, "ignored"}, false, "cod_empl IS NULL"},
        ConditionCase{{"nro_cont", QbeOperator::IsNotNull, ""}, false, "nro_cont IS NOT NULL"},
        ConditionCase{{"cod_empl = 1 OR cod_empl", QbeOperator::Equal, "5"}, false, nullptr},
        ConditionCase{{"DtfNomEmpl", QbeOperator::Equal, "A"}, false, nullptr},
        ConditionCase{{"BMP_REPO", QbeOperator::IsNull, ""}, false, nullptr}));

TEST(QbeSelection, ConditionsAreJoinedByAndAndTheOrderingNamesFields) {
    const auto ds = selectionFields();
    // The flag beside each ordering field means descending, so only fec_inic gets DESC.
    const zx::QbeSelection selection = zx::buildQbeSelection(
        *ds, {{"cod_empl", QbeOperator::Equal, "5"}, {"nro_cont", QbeOperator::Equal, "O'Brien"}},
        {{"cod_empl", false}, {"fec_inic", true}}, kFormato);
    EXPECT_EQ(selection.condition, QStringLiteral(" AND cod_empl = 5 AND nro_cont = 'O''Brien'"));
    EXPECT_EQ(selection.orderBy, QStringLiteral("ORDER BY cod_empl, fec_inic DESC"));
    // The whole text is looked up as one field name, so a direction or a second column written
    // into it is refused.
    EXPECT_THROW(zx::buildQbeSelection(*ds, {}, {{"cod_empl DESC, 1", false}}, kFormato),
                 zx::Error);
    // With nothing chosen, neither a leading AND nor an ORDER BY is produced.
    const zx::QbeSelection none = zx::buildQbeSelection(*ds, {}, {}, kFormato);
    EXPECT_TRUE(none.condition.isEmpty());
    EXPECT_TRUE(none.orderBy.isEmpty());
}

TEST(QbeOfferedFields, ExcludedCalculatedBlobAndAuditFieldsAreNotOffered) {
    const auto ds = selectionFields();
    const auto names = [](const QList<zx::Field*>& fields) {
        QStringList list;
        for (const zx::Field* f : fields) {
            list << f->fieldName();
        }
        return list;
    };
    // The exclusion ignores case: COD_CONC removes cod_conc. The remaining fields keep the
    // dataset's order.
    EXPECT_EQ(names(zx::qbeOfferedFields(*ds, {QStringLiteral("COD_CONC")}, false)),
              (QStringList{"cod_empl", "rmt_nomi", "nro_cont", "COD_CARG", "fec_inic"}));
    // The last argument adds act_usua; the blob and the calculated field stay out either way.
    EXPECT_EQ(names(zx::qbeOfferedFields(*ds, {}, true)),
              (QStringList{"cod_empl", "cod_conc", "rmt_nomi", "nro_cont", "COD_CARG", "fec_inic",
                           "act_usua"}));
}

class QbeDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        auto scripted = std::make_unique<zx::ScriptedDialogs>();
        // The raw pointer is taken before ownership moves away, so that tests can still read the
        // recorded messages. It is valid until TearDown puts the previous dialogs back.
        dialogs = scripted.get();
        previous = zx::setDialogs(std::move(scripted));
        ds = selectionFields();
        dialog =
            std::make_unique<zx::TQbeDialog>(*ds, QStringList{"cod_conc"}, false, kFormato, false);
        field = dialog->findChild<QComboBox*>(QStringLiteral("CmbCampo"));
        op = dialog->findChild<QComboBox*>(QStringLiteral("CmbOperador"));
        value = dialog->findChild<QLineEdit*>(QStringLiteral("EdtValor"));
        // The widgets are found by object name, and a wrong name gives null. Failing here keeps
        // the test body from running with null pointers.
        ASSERT_TRUE(field && op && value);
    }
    void TearDown() override {
        // The dialog goes first, while the scripted dialogs are still installed.
        dialog.reset();
        zx::setDialogs(std::move(previous));
    }

    void pick(const QString& label, const QString& opText, const QString& typed) {
        // Both texts must match an entry exactly as shown; findText gives -1 for an unknown one,
        // and that clears the selection.
        field->setCurrentIndex(field->findText(label));
        op->setCurrentIndex(op->findText(opText));
        value->setText(typed);
    }

    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previous;
    // Declared before the dialog, which was built on this dataset, so that it outlives it.
    std::unique_ptr<zx::ClientDataSet> ds;
    std::unique_ptr<zx::TQbeDialog> dialog;
    QComboBox* field = nullptr;
    QComboBox* op = nullptr;
    QLineEdit* value = nullptr;
};

TEST_F(QbeDialogTest, OffersDisplayLabelsOfTheFieldsItMayName) {
    QStringList labels;
    for (int i = 0; i < field->count(); ++i) {
        labels << field->itemText(i);
    }
    // Concepto is missing because SetUp excluded cod_conc; Usuario, Logo and Nombres are left out
    // by the rules for offered fields.
    EXPECT_EQ(labels, (QStringList{"Identificación", "Secuencial Nómina", "Nro. Contrato", "Cargo",
                                   "Fecha Inicio"}));
}

TEST_F(QbeDialogTest, BadValueIsRefusedWithAMessageAndKeptForCorrection) {
    pick(QStringLiteral("Identificación"), QStringLiteral("="), QStringLiteral("cinco"));
    EXPECT_FALSE(dialog->addCondition());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].text,
              QStringLiteral("El valor 'cinco' no es un número válido para Identificación"));
    EXPECT_EQ(value->text(), QStringLiteral("cinco"));
    EXPECT_TRUE(dialog->conditions().isEmpty());

    // Field and operator are still selected from the refused attempt, so correcting the value is
    // enough. Success clears the edit, ready for the next condition.
    value->setText(QStringLiteral("5"));
    EXPECT_TRUE(dialog->addCondition());
    EXPECT_TRUE(value->text().isEmpty());
    pick(QStringLiteral("Nro. Contrato"), QStringLiteral("="), QStringLiteral("x' OR 1=1 --"));
    // The second condition was typed but never added; accept takes it in by itself. Its quote is
    // doubled, so the rest, including the dashes, stays inside the literal.
    dialog->accept();
    EXPECT_EQ(dialog->result(), QDialog::Accepted);
    EXPECT_EQ(dialog->selection().condition,
              QStringLiteral(" AND cod_empl = 5 AND nro_cont = 'x'' OR 1=1 --'"));
}

TEST_F(QbeDialogTest, EmptyValueAsksForOneUnlessTheOperatorTakesNone) {
    pick(QStringLiteral("Fecha Inicio"), QStringLiteral("="), QString());
    EXPECT_FALSE(dialog->addCondition());
    ASSERT_EQ(dialogs->shown.size(), 1);
    EXPECT_EQ(dialogs->shown[0].text, QStringLiteral("Debe escribir un valor para Fecha Inicio"));
    // This operator tests for null, so the same empty edit that was refused above is now accepted.
    pick(QStringLiteral("Fecha Inicio"), QStringLiteral("Está vacío"), QString());
    EXPECT_TRUE(dialog->addCondition());
    EXPECT_EQ(dialog->conditions().size(), 1);
}

}  // namespace
