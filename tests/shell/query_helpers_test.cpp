/*
 * Checks that ObtenerWhere cuts the condition out of a statement, given either as text or as a
 * dataset's command lines.
 */
#include <gtest/gtest.h>

#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "shell/query_helpers.h"

namespace {

struct WhereCase {
    const char* statement;
    const char* condition;
};

TEST(QueryHelpersTest, CutsTheConditionOutOfTheStatement) {
    // The cut runs from WHERE to ORDER BY, or to GROUP BY if there is no ORDER BY, so a GROUP BY
    // before an ORDER BY stays in the result. Letter case does not matter, and blanks before the
    // cut are kept. A WHERE behind ORDER BY gives an empty text.
    const WhereCase cases[] = {
        {"select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA",
         "WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA"},
        {"select * from t WHERE a = 1 ORDER BY b", "WHERE a = 1 "},
        {"select * from t where a = 1 order by b", "where a = 1 "},
        {"select a, sum(b) from t Where a > 0 GROUP BY a", "Where a > 0 "},
        {"select a from t WHERE a > 0 GROUP BY a ORDER BY a", "WHERE a > 0 GROUP BY a "},
        {"select * from t\r\nWHERE a = 1\r\n", "WHERE a = 1\r\n"},
        {"select * from t", ""},
        {"select * from t ORDER BY x WHERE", ""},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.statement);
        EXPECT_EQ(ObtenerWhere(QString::fromUtf8(c.statement)), QString::fromUtf8(c.condition));
    }
}

TEST(QueryHelpersTest, ReadsTheDatasetsCommandText) {
    zx::SClientDataSet query;
    // The lines are joined with CR LF, so the condition keeps the line end that stood before ORDER
    // BY.
    query.setSql({"select * from nm_preno", "WHERE cod_empr = :EMPRESA", "ORDER BY cod_empl"});
    EXPECT_EQ(ObtenerWhere(query), "WHERE cod_empr = :EMPRESA\r\n");
}

}  // namespace
