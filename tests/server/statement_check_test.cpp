/*
 * Drives the statement checker and three text helpers of RemoteMethods directly, with no server or
 * database started. prepareReadStatement takes a client's SQL and either fills a
 * PreparedStatement, whose placeholders and names belong together by position, or returns false
 * with an error text. Tables of accepted and refused statements run through it, then both
 * placeholder styles are compared. The login tests pin exact strings and positions, because the
 * format itself is the contract.
 */
#include "server/statement_check.h"

#include <gtest/gtest.h>

#include "server/remote_methods.h"

namespace zx::server {
namespace {

TEST(StatementCheck, AcceptsOneReadAndTurnsNamesIntoPlaceholders) {
    const struct {
        const char* statement;
        // Null where only acceptance and the names are compared.
        const char* text;
        // One entry per placeholder in statement order, with repeats and letter case kept: "a = :A
        // and b = :a" gives two question marks and the names A and a. Merging them would leave a
        // placeholder without its value.
        QStringList names;
    } cases[] = {
        {"select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA\r\n",
         "select * from nm_preno WHERE fec_acum BETWEEN ? AND ?\r\n",
         {"FEC_INIC", "FEC_FINA"}},
        {"SELECT a FROM t WHERE x =:COD_EMPR AND y = ':NOT_A_PARAM' -- :NOR_THIS\r\n",
         "SELECT a FROM t WHERE x =? AND y = ':NOT_A_PARAM' -- :NOR_THIS\r\n",
         {"COD_EMPR"}},
        {"select a from t where a = :A and b = :a;",
         "select a from t where a = ? and b = ?",
         {"A", "a"}},
        {"(select 1)", "(select 1)", {}},
        {"with x as (select 1 as a) select a from x",
         "with x as (select 1 as a) select a from x",
         {}},
        {"select '--it''s' , \"ODD;NAME\" from t /* ; */", nullptr, {}},
        {"select E'it\\'s; :NOT' , a from t where b = :B", nullptr, {"B"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        PreparedStatement prepared;
        QString error;
        const bool ok = prepareReadStatement(QString::fromUtf8(c.statement), &prepared, &error);
        ASSERT_TRUE(ok) << error.toStdString();
        if (c.text) {
            EXPECT_EQ(prepared.text.toStdString(), c.text);
        }
        EXPECT_EQ(prepared.parameterNames, c.names);
    }
}

TEST(StatementCheck, RefusesWritesSeveralStatementsAndServerTables) {
    // In E'\'' PostgreSQL reads the backslash and quote as one character, so the literal ends at
    // the third quote and the text after it is live SQL. Read without escapes, the literal would
    // end at the second quote and the rest would look like another string.
    const char* refused[] = {
        "delete from nm_preno",
        "UPDATE nm_preno SET val_acum = 0",
        "insert into gn_empre values (9)",
        "drop table nm_preno",
        "select 1; delete from nm_preno",
        "select 1; select 2",
        "with x as (delete from nm_preno returning *) select * from x",
        "select * from ZX_USUAR",
        "select cla_usua from \"zx_usuar\"",
        "select $$x$$",
        "select * from t where a = ?",
        "attach database 'x.db' as x",
        "pragma writable_schema = 1",
        "   ",
        " WHERE COD_EMPR =:COD_EMPR",
        "select 'unclosed",
        "SELECT E'\\''; COMMIT; BEGIN READ WRITE; DELETE FROM nm_noved; COMMIT; --'",
        "SELECT E'\\'', * FROM zx_usuar --'",
        "select * from U&\"\\007ax_usuar\"",
        "select U&'\\0041' from t",
        "SELECT cod_usua, cla_usua FROM 'zx_usuar'",
        "SELECT cla_usua FROM main.'ZX_USUAR'",
        "E'x' select 1",
    };
    for (const char* statement : refused) {
        SCOPED_TRACE(statement);
        PreparedStatement prepared;
        QString error;
        EXPECT_FALSE(prepareReadStatement(QString::fromUtf8(statement), &prepared, &error));
        // A refusal has to say why, so false with an empty error fails too.
        EXPECT_FALSE(error.isEmpty());
    }
}

TEST(StatementCheck, NumbersThePlaceholdersForPostgres) {
    PreparedStatement prepared;
    QString error;
    ASSERT_TRUE(prepareReadStatement(
        QStringLiteral("select a::text from t where x = :A and y = ':B' and z = :C"), &prepared,
        &error));
    EXPECT_EQ(prepared.text,
              QStringLiteral("select a::text from t where x = ? and y = ':B' and z = ?"));
    // Only real parameters take a number: the cast's double colon and the quoted ':B' are passed
    // over, so :C becomes $2 and not $3.
    EXPECT_EQ(prepared.numberedText,
              QStringLiteral("select a::text from t where x = $1 and y = ':B' and z = $2"));
}

TEST(LoginTexts, CommaTextQuotesWhatWouldSplit) {
    // An empty entry is written as a pair of quotes, so the number of entries survives.
    EXPECT_EQ(RemoteMethods::commaText({"1", "12"}), "1,12");
    EXPECT_EQ(RemoteMethods::commaText({"ACME S.A.", "DEL CARIBE, LTDA.", "SAY \"HI\"", ""}),
              "\"ACME S.A.\",\"DEL CARIBE, LTDA.\",\"SAY \"\"HI\"\"\",\"\"");
}

// The backslash is doubled as well, so a typed \x0a can be told from an escaped line feed.
TEST(LoginTexts, ClientTextInALogLineStaysOnOneLine) {
    EXPECT_EQ(RemoteMethods::logText(QStringLiteral("A\nB\r\\C\tD")),
              QStringLiteral("A\\x0aB\\x0d\\\\C\\x09D"));
    EXPECT_EQ(RemoteMethods::logText(QStringLiteral("CLERK")), QStringLiteral("CLERK"));
}

TEST(LoginTexts, PermissionStringPutsLetterAndFlagWhereTheClientLooks) {
    const struct {
        const char* hostArgument;  // company code and type letter, as the menu passes it
        int company;
        QChar type;
        bool allowed;
    } cases[] = {{"1C", 1, 'C', true},
                 {"12C", 12, 'C', false},
                 {"012C", 12, 'C', true},
                 {"00007A", 7, 'A', true},
                 {"105D", 105, 'D', false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hostArgument);
        const QString host = QString::fromLatin1(c.hostArgument);
        // permissionString never sees the host argument's zeros. For company 12 the letter must
        // therefore stand at index 2 for "12C" and at index 3 for "012C", with its flag five
        // places further on.
        const qsizetype p = host.indexOf(c.type) + 1;  // 1-based
        const QString permissions = RemoteMethods::permissionString(c.company, c.type, c.allowed);
        ASSERT_GE(permissions.size(), p + 5);
        EXPECT_EQ(permissions.at(p - 1), c.type);
        EXPECT_EQ(permissions.at(p + 4), c.allowed ? QChar('S') : QChar('N'));
    }
}

}  // namespace
}  // namespace zx::server
