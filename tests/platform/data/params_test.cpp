/*
 * Covers how parameters are found in a statement, how their values outlive a change of statement,
 * and how command text is split into lines and joined again. namesInStatement() does the scanning
 * on its own; setFromStatement() builds the list and carries over values from the previous one.
 * Order matters in that second step, since the old list is the source of the kept values.
 */
#include <gtest/gtest.h>

#include "platform/data/params.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/data/record_set_fixture.h"

namespace {

struct StatementCase {
    const char* statement;
    QStringList names;
};

// A colon starts a parameter only outside single and double quotes and directly before a name. The
// doubled quote in 'it''s :NO' does not end the constant, "a::int" is a cast, and ": z" has a
// blank in between. Names keep their spelling, so :P1 and :p1 give two entries.
TEST(ParamsTest, OneParameterPerNameOutsideQuotes) {
    const StatementCase cases[] = {
        {"select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA",
         {"FEC_INIC", "FEC_FINA"}},
        {"where a = :P1 or b = :p1", {"P1", "p1"}},
        {"where a=:A and b=:B_2,:c)", {"A", "B_2", "c"}},
        {"where nom = ':NO' and x = :SI", {"SI"}},
        {"where nom = 'it''s :NO' and x = :SI", {"SI"}},
        {"select \":NO\" from t where x = :SI", {"SI"}},
        {"select a::int from t where b = :B", {"B"}},
        {"select ':' || x from t where y = : z", {}},
        {"where fec = :FEC\r\nand emp = :EMP\r\n", {"FEC", "EMP"}},
        {"no parameters", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(zx::ParamList::namesInStatement(c.statement), c.names);
    }
}

TEST(ParamsTest, SettingAStatementKeepsValuesOfKnownNames) {
    zx::ParamList params;
    params.setFromStatement("where a = :COD_EMPR and b = :FEC");
    params.paramByName("cod_empr").setAsSmallInt(3);
    params.paramByName("FEC").setKind(zx::ParamKind::Input);
    // Values are matched to names in any case, so :cod_empr and :COD_EMPR both receive the 3 along
    // with its small integer type. NUEVO starts as null, and FEC is gone because the new text does
    // not mention it.
    params.setFromStatement("where x = :cod_empr and y = :NUEVO and z = :COD_EMPR");
    // Stops the test here on a mismatch, as the next lines index into the list.
    ASSERT_EQ(params.count(), 3);
    EXPECT_EQ(params[0].name(), "cod_empr");
    EXPECT_EQ(params[0].value().toInt(), 3);
    EXPECT_EQ(params[0].dataType(), zx::FieldType::SmallInt);
    EXPECT_TRUE(params[1].isNull());
    EXPECT_EQ(params[2].value().toInt(), 3);
    EXPECT_EQ(params.findParam("fec"), nullptr);
}

TEST(ParamsTest, ParamByNameRefusesUnknownNames) {
    zx::ParamList params;
    params.setFromStatement("where a = :A");
    try {
        params.paramByName("B");
        FAIL();
    } catch (const zx::DatabaseError& e) {
        EXPECT_EQ(e.message(), "Parameter 'B' not found");
    }
}

// The type follows the last setter used, so one parameter can change from text to float to date.
TEST(ParamsTest, SettersDeclareTheType) {
    zx::Param p("X");
    p.setAsString("abc");
    EXPECT_EQ(p.dataType(), zx::FieldType::String);
    p.setAsFloat(2.5);
    EXPECT_EQ(p.dataType(), zx::FieldType::Float);
    p.setAsDateTime(zx::DateTime(45000.5));
    EXPECT_EQ(p.dataType(), zx::FieldType::DateTime);
    EXPECT_DOUBLE_EQ(p.value().toDouble(), 45000.5);
    p.clear();
    EXPECT_TRUE(p.isNull());
}

struct LinesCase {
    const char* text;
    QStringList lines;
};

// Joining ends every line with CR LF, the last one included. Splitting accepts CR LF, LF or CR,
// keeps blank lines and trailing spaces, and does not turn the final break into an extra empty
// line. That is why two lines survive the round trip as two.
TEST(ParamsTest, CommandTextAndLinesStayInStep) {
    EXPECT_EQ(zx::commandTextFromLines({"select *", "from t "}), "select *\r\nfrom t \r\n");
    EXPECT_EQ(zx::commandTextFromLines({}), "");
    const LinesCase cases[] = {
        {"select *\r\nfrom t \r\n", {"select *", "from t "}},
        {"one line", {"one line"}},
        {"a\nb\rc", {"a", "b", "c"}},
        {"a\r\n\r\nb", {"a", "", "b"}},
        {"", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(zx::linesFromCommandText(c.text), c.lines);
    }
}

}  // namespace
