/*
 * Checks how the query button rewrites its dataset's SQL statement. The button keeps a base
 * statement and builds each new command text from it, so conditions replace one another instead of
 * piling up. A click runs the OnClick handler, then the selection dialog, which is a callback
 * here.
 */
#include "platform/components/qbe_button.h"

#include <gtest/gtest.h>

#include "platform/remote/provider_dataset.h"
#include "platform/runtime/exceptions.h"

namespace {

const QString kSelection =
    QStringLiteral("select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA");

TEST(QbeButtonTest, ConditionGoesBeforeTheOrderingOrAtTheEnd) {
    // A condition arrives with its leading AND. Where the statement has no WHERE, that AND is
    // replaced: "SELECT * FROM T" with " AND 1=0 " ends in "WHERE 1=0 ". Keywords match in either
    // case, and an empty condition changes nothing. The comparison is exact, so the double space
    // before an inserted condition counts: the space that preceded ORDER BY stays.
    const struct {
        const char* statement;
        const char* condition;
        const char* expected;
    } cases[] = {
        {"SELECT * FROM T WHERE A = 1", " AND 1=0 ", "SELECT * FROM T WHERE A = 1 AND 1=0 "},
        {"SELECT * FROM T WHERE A = 1 ORDER BY B", " AND C = 2",
         "SELECT * FROM T WHERE A = 1  AND C = 2 ORDER BY B"},
        {"SELECT * FROM T", " AND 1=0 ", "SELECT * FROM T WHERE 1=0 "},
        {"select * from t order by b", " and c = 2", "select * from t  WHERE c = 2 order by b"},
        {"SELECT * FROM T", "", "SELECT * FROM T"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(zx::TWSDBQbe::insertCondition(QString::fromLatin1(c.statement),
                                                QString::fromLatin1(c.condition)),
                  QString::fromLatin1(c.expected));
    }
}

class QbeButtonFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        dataset.setCommandText(kSelection);
        button.SetDataset(&dataset);
    }
    // Declared before the button, which was given its address, so that it is destroyed after it.
    zx::SClientDataSet dataset;
    zx::TWSDBQbe button;
};

TEST_F(QbeButtonFixture, WqueryWorksOnTheBaseStatementAndLeavesAClosedDatasetClosed) {
    button.Wquery(QStringLiteral(" AND 1=0 "));
    EXPECT_TRUE(dataset.commandText().contains(QStringLiteral(":FEC_FINA AND 1=0 ")));
    // Starting from the current text instead of the base would leave 1=0 in the statement twice.
    button.Wquery(QStringLiteral(" AND 1=0 "));
    EXPECT_EQ(dataset.commandText().count(QStringLiteral("1=0")), 1);
    EXPECT_FALSE(dataset.active());
    EXPECT_EQ(dataset.params().count(), 2);
}

TEST_F(QbeButtonFixture, InicializarTakesANewStatementButNotItsOwn) {
    button.Wquery(QStringLiteral(" AND 1=0 "));
    // The dataset now holds the text Wquery wrote. Taking that as the new base would make 1=0
    // permanent, so the base has to stay as it was while the audit flag is still updated.
    button.Inicializar(true);
    EXPECT_TRUE(button.auditoria());
    EXPECT_FALSE(button.statementBase().contains(QStringLiteral("1=0")));

    dataset.setCommandText(
        QStringLiteral("SELECT * FROM NM_ACUMU WHERE FEC_ACUM BETWEEN "
                       ":FEC_INIC AND :FEC_FINA"));
    button.Inicializar(false);
    EXPECT_TRUE(button.statementBase().contains(QStringLiteral("NM_ACUMU")));
    EXPECT_FALSE(button.auditoria());
}

TEST_F(QbeButtonFixture, CompanyConditionIsQualifiedWithTheStatementsTable) {
    // The table name comes from the statement, in upper case, and the company must convert to a
    // number. An empty company gives no condition, and "1 OR 1=1" raises an error instead of
    // reaching the SQL.
    button.Empresa = QStringLiteral("1");
    EXPECT_EQ(button.companyCondition(), QStringLiteral(" AND NM_PRENO.COD_EMPR = 1"));
    button.Empresa.clear();
    EXPECT_EQ(button.companyCondition(), QString());
    button.Empresa = QStringLiteral("1 OR 1=1");
    EXPECT_THROW(button.companyCondition(), zx::ConversionError);
}

TEST_F(QbeButtonFixture, ClickRunsOnClickFirstAndStopsWhenItRaises) {
    const QString before = dataset.commandText();
    QStringList calls;
    button.OnClick = [&](QObject*) {
        calls << QStringLiteral("OnClick");
        throw zx::Error(QStringLiteral("Debe seleccionar el rango de fechas"));
    };
    button.runSelectionDialog = [&](zx::TWSDBQbe&) -> std::optional<zx::QbeSelection> {
        calls << QStringLiteral("dialog");
        // No selection stands for a cancelled dialog.
        return std::nullopt;
    };
    // The exception leaves Click before the dialog step, so the handler can veto the selection.
    EXPECT_THROW(button.Click(), zx::Error);
    EXPECT_EQ(calls, QStringList{QStringLiteral("OnClick")});

    button.OnClick = [&](QObject*) { calls << QStringLiteral("OnClick"); };
    button.Click();
    // The list was not cleared: its first entry is from the click that raised.
    EXPECT_EQ(calls, (QStringList{QStringLiteral("OnClick"), QStringLiteral("OnClick"),
                                  QStringLiteral("dialog")}));
    EXPECT_EQ(dataset.commandText(), before);  // the dialog was cancelled
}

}  // namespace
