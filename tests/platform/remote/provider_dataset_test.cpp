/*
 * Checks how SClientDataSet keeps its statement, parameters and fields consistent, first without a
 * server and then against the shared SQLite one. Changing the statement rebuilds the parameter
 * list, and opening binds the listed fields to the columns that come back. Whenever an open fails,
 * the dataset must remain inactive.
 */
#include "platform/remote/provider_dataset.h"

#include <gtest/gtest.h>

#include "platform/runtime/exceptions.h"
#include "tests/support/remote_session.h"

namespace zx {
namespace {

TEST(SClientDataSet, StatementLinesAndCommandTextStayInStep) {
    SClientDataSet q;
    q.setSql({"select cod_nive", "  from bi_cargo", " where cod_empr = :PSMCOD_EMPR AND",
              "       cod_carg = :PSTCOD_CARG"});
    // Every line gets a CR LF, including the last, and leading blanks are kept. A text set through
    // setCommandText() gets no such ending, as the comparison further down shows.
    EXPECT_EQ(q.commandText(),
              "select cod_nive\r\n  from bi_cargo\r\n where cod_empr = :PSMCOD_EMPR AND\r\n"
              "       cod_carg = :PSTCOD_CARG\r\n");
    ASSERT_EQ(q.params().count(), 2);
    EXPECT_EQ(q.params()[0].name(), "PSMCOD_EMPR");
    EXPECT_EQ(q.params()[1].name(), "PSTCOD_CARG");

    q.paramByName("pstcod_carg").setAsString("PRO001");
    // The new statement drops PSMCOD_EMPR, keeps PSTCOD_CARG and adds Y. The count stays at 2, but
    // only the kept name carries its value over.
    q.setCommandText("SELECT * FROM NM_ACUMU WHERE COD_CARG = :PSTCOD_CARG AND X = :Y");
    EXPECT_EQ(q.sql(),
              QStringList{"SELECT * FROM NM_ACUMU WHERE COD_CARG = :PSTCOD_CARG AND X = :Y"});
    EXPECT_EQ(q.commandText(), "SELECT * FROM NM_ACUMU WHERE COD_CARG = :PSTCOD_CARG AND X = :Y");
    ASSERT_EQ(q.params().count(), 2);
    EXPECT_EQ(q.paramByName("PSTCOD_CARG").value().toText(), "PRO001")
        << "a kept name keeps its value";

    q.setCommandText(QString());
    EXPECT_TRUE(q.sql().isEmpty());
    EXPECT_EQ(q.params().count(), 0);
}

TEST(SClientDataSet, OpeningWithoutServerOrProviderRaisesAndStaysClosed) {
    SClientDataSet q;
    q.setObjectName("QryX");
    q.setCommandText("select 1 as a");
    EXPECT_THROW(q.open(), DatabaseError);
    EXPECT_FALSE(q.active());
}

TEST(SClientDataSet, PersistentFieldsBindByNameInAnyLetterCaseAndMissingOnesRaise) {
    test::DemoServer* server = test::sharedServerOrSkip(test::Backend::SQLite);
    ASSERT_NE(server, nullptr);
    SDCOMConnection connection;
    test::openClerkSession(connection, server->address());
    SClientDataSet q;
    q.setObjectName("QryNmCentp");
    q.setProviderName("DtsPNmCentp");
    q.setRemoteServer(&connection);
    FieldDef code;
    code.name = "COD_CENP";
    code.type = FieldType::SmallInt;
    FieldDef name;
    name.name = "Nom_Cenp";
    name.type = FieldType::FixedChar;
    name.size = 40;
    FieldDef calculated;
    calculated.name = "DtfAlgo";
    calculated.type = FieldType::String;
    calculated.size = 10;
    // The statement returns no column called DtfAlgo. Being calculated exempts the field from the
    // check that raises for a missing column.
    calculated.kind = FieldKind::Calculated;
    q.addField(code);
    q.addField(name);
    q.addField(calculated);
    q.setCommandText(
        "select cod_empr, nom_cenp, cod_cenp from nm_centp where cod_empr = :P_COD_EMPR");
    q.paramByName("P_COD_EMPR").setAsSmallInt(1);
    q.open();
    ASSERT_GT(q.recordCount(), 0);
    EXPECT_EQ(q.fieldCount(), 3) << "only the listed fields, in their order";
    // Field 0 is COD_CENP although the statement selects it third: the order of addField()
    // decides. cod_empr is selected but not listed, so it gets no field.
    EXPECT_EQ(q.field(0).value().type(), ValueType::Int16);
    EXPECT_FALSE(q.fieldByName("nom_cenp").asString().isEmpty());
    q.close();

    q.setCommandText("select cod_empr from nm_centp where cod_empr = :P_COD_EMPR");
    q.paramByName("P_COD_EMPR").setAsSmallInt(1);
    try {
        q.open();
        FAIL() << "opened without the listed columns";
    } catch (const DatabaseError& e) {
        // Both listed data columns are now absent from the statement; the message must name at
        // least COD_CENP so that the mismatch can be found.
        EXPECT_TRUE(e.message().contains("COD_CENP")) << e.what();
    }
    EXPECT_FALSE(q.active());
}

}  // namespace
}  // namespace zx
