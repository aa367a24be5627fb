/*
 * Checks how AbrirQuery opens a provider dataset from a list of values: when it keeps the open
 * data, when it opens again, and how values become parameters. The parameterised tests run against
 * a demo server for each backend, on datasets built by makeDataset. The plain tests have no
 * connection and look at the parameters alone. OpenCounter tells a rewind from a reopen by
 * counting the opened signals, and ParametrosIguales is tested directly at the end.
 */
#include "shell/open_query.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/runtime/exceptions.h"
#include "tests/support/remote_session.h"

namespace {

using zx::FieldType;
using zx::ParamKind;
using zx::Value;
using zx::test::Backend;

// A whole number well below 2^53 is exact in a double, so the tests may compare it with plain
// equality.
constexpr double kKnownEmployee = 1020304050.0;

// One entry describes one :NAME marker, in the order in which the markers stand in the SQL.
struct ParamSpec {
    FieldType type;
    ParamKind kind;
};

// A provider dataset as the data module's resource defines it.
std::unique_ptr<zx::SClientDataSet> makeDataset(zx::SDCOMConnection* connection, const char* name,
                                                const char* provider, const QStringList& lines,
                                                const QList<ParamSpec>& declared) {
    auto dataset = std::make_unique<zx::SClientDataSet>();
    dataset->setObjectName(QString::fromLatin1(name));
    dataset->setProviderName(QString::fromLatin1(provider));
    dataset->setRemoteServer(connection);
    // The text has to be set before the loop: the parameters come from its :NAME markers, and the
    // loop indexes them. The declared list must therefore not be longer than the number of
    // markers.
    dataset->setSql(lines);
    for (int i = 0; i < declared.size(); ++i) {
        dataset->params()[i].setDataType(declared[i].type);
        dataset->params()[i].setKind(declared[i].kind);
    }
    return dataset;
}

// Parameter 1 is the company as a small integer and parameter 2 the employee as a float, so a list
// of values has to be given in that order.
std::unique_ptr<zx::SClientDataSet> biEmple(zx::SDCOMConnection* connection) {
    return makeDataset(
        connection, "QryBiEmple", "DtsPBiEmple",
        {"SELECT nom_empl,ape_empl,cod_inte FROM BI_EMPLE ", " WHERE COD_EMPR =:COD_EMPR",
         "      AND COD_EMPL =:COD_EMPL"},
        {{FieldType::SmallInt, ParamKind::Input}, {FieldType::Float, ParamKind::Input}});
}

// Has a third parameter, the contract number as text, which the test below leaves unassigned on
// purpose.
std::unique_ptr<zx::SClientDataSet> nmCuent(zx::SDCOMConnection* connection) {
    return makeDataset(
        connection, "QryNmCuent", "DtsPNmCuent",
        {"select cod_empr, cod_empl, nro_cont,cod_enti,nro_cuen, tip_enti, cod_sucu  ",
         "from nm_cuent  ", "where  cod_empr = :COD_EMPR ",
         " AND (tip_enti = 'COR' OR tip_enti = 'BAN')", " AND COD_EMPL = :COD_EMPL",
         " AND NRO_CONT = :NRO_CONT"},
        {{FieldType::SmallInt, ParamKind::Input},
         {FieldType::Float, ParamKind::Input},
         {FieldType::String, ParamKind::Input}});
}

// Counts the round trips: every real open emits opened().
struct OpenCounter {
    // The lambda holds the counter's address, so the counter must not be moved and has to live for
    // as long as the dataset may be opened.
    explicit OpenCounter(zx::SClientDataSet& dataset) {
        QObject::connect(&dataset, &zx::Dataset::opened, [this] { ++opens; });
    }
    int opens = 0;
};

// The datasets are locals of the test bodies, so they are destroyed before the connection they
// point to.
class AbrirQueryTest : public ::testing::TestWithParam<Backend> {
  protected:
    void SetUp() override {
        // A missing PostgreSQL skips the test here unless it is required; then the set-up goes on
        // to the server step.
        if (zx::test::postgresMissing(GetParam()) && !zx::test::postgresRequired()) {
            GTEST_SKIP() << "PostgreSQL case skipped: ZX_TEST_PG is not set";
        }
        zx::test::DemoServer* server = zx::test::sharedServerOrSkip(GetParam());
        ASSERT_NE(server, nullptr);
        zx::test::openClerkSession(connection, server->address());
    }
    zx::SDCOMConnection connection;
};

TEST_P(AbrirQueryTest, EqualValuesKeepTheOpenDatasetAndRewindIt) {
    // The parameter's type is left undeclared, so it takes the type of the value, and the
    // comparison later meets an integer 1 with a float 1.
    auto contracts =
        makeDataset(&connection, "QryNmCuent2", "DtsPNmConce",
                    {"select cod_conc, nom_conc from nm_conce where cod_empr = :P_COD_EMPR",
                     "order by cod_conc"},
                    {{FieldType::Unknown, ParamKind::Input}});
    OpenCounter counter(*contracts);
    AbrirQuery(contracts.get(), {Value(5.0)});  // company 5 has no concepts
    EXPECT_EQ(counter.opens, 1);
    AbrirQuery(contracts.get(), {Value(1)});
    ASSERT_EQ(counter.opens, 2);
    ASSERT_GT(contracts->recordCount(), 1);
    const Value firstConcept = contracts->field(0).value();
    // Moving to the last record makes the rewind visible. The check for more than one record
    // matters here, since with a single one the last would also be the first.
    contracts->last();
    AbrirQuery(contracts.get(), {Value(1.0)});  // the float 1 equals the integer 1
    EXPECT_EQ(counter.opens, 2) << "reopened although the values were equal";
    EXPECT_EQ(contracts->recNo(), 1);
    EXPECT_TRUE(contracts->field(0).value().equals(firstConcept));
}

// The count goes 1, 2, 3: neither the empty list nor the two nulls count as equal, so both open
// again. Nothing is assigned from them, so employee 1020304050 stays in parameter 2 and the same
// name comes back.
TEST_P(AbrirQueryTest, EmptyAndNullValuesForceAReopenButKeepTheParameters) {
    auto employee = biEmple(&connection);
    OpenCounter counter(*employee);
    AbrirQuery(employee.get(), {Value(1), Value(kKnownEmployee)});
    ASSERT_EQ(employee->recordCount(), 1);
    const QString name = employee->field(0).asString();
    AbrirQuery(employee.get(), {});
    EXPECT_EQ(counter.opens, 2) << "an empty array compares false";
    AbrirQuery(employee.get(), {Value::null(), Value()});
    EXPECT_EQ(counter.opens, 3) << "a null value alone forces the reopen";
    EXPECT_EQ(employee->params()[1].value().toDouble(), kKnownEmployee);
    EXPECT_EQ(employee->field(0).asString(), name);
    EXPECT_TRUE(employee->active());
}

// Positions in the message count from 1: two values for three parameters leave number 3 open, and
// an empty list on a new dataset stops at number 1.
TEST_P(AbrirQueryTest, AnUnassignedInputParameterIsRefusedByPosition) {
    auto accounts = nmCuent(&connection);
    try {
        AbrirQuery(accounts.get(), {Value(1), Value(kKnownEmployee)});
        FAIL() << "opened with parameter 3 unassigned";
    } catch (const zx::Error& e) {
        EXPECT_EQ(e.message(), "No se ha asignado el parámetro 3 de la consulta QryNmCuent");
        EXPECT_EQ(e.kind(), zx::ErrorKind::General);
    }
    EXPECT_FALSE(accounts->active());
    // The first value was already converted to the declared small integer when the third parameter
    // was refused, so a refusal does not undo the assignments.
    EXPECT_EQ(accounts->params()[0].value().type(), zx::ValueType::Int16)
        << "assigned before the check";
    // A value set directly on the parameter satisfies the check too, so the same two-value call
    // now opens.
    accounts->params()[2].setAsString("CT-2019-0001");
    AbrirQuery(accounts.get(), {Value(1), Value(kKnownEmployee)});
    EXPECT_TRUE(accounts->active());
    EXPECT_EQ(accounts->fieldByName("nro_cuen").asString().trimmed(), "0012345678901");

    auto closed = biEmple(&connection);
    try {
        AbrirQuery(closed.get(), {});
        FAIL();
    } catch (const zx::Error& e) {
        EXPECT_EQ(e.message(), "No se ha asignado el parámetro 1 de la consulta QryBiEmple");
    }
}

// An input parameter without a value is refused, but one of unknown kind goes to the server as
// NULL. In SQL a comparison with NULL is not true for any row, so the dataset opens with no
// records.
TEST_P(AbrirQueryTest, AParameterOfUnspecifiedKindIsNotChecked) {
    auto concepts = makeDataset(&connection, "QryNmConce", "DtsPNmConce",
                                {"select cod_conc from nm_conce where cod_empr = :P_COD_EMPR"},
                                {{FieldType::SmallInt, ParamKind::Unknown}});
    EXPECT_NO_THROW(AbrirQuery(concepts.get(), {}));
    EXPECT_TRUE(concepts->active());
    EXPECT_EQ(concepts->recordCount(), 0);  // compared with NULL
}

TEST_P(AbrirQueryTest, AValueThatDoesNotConvertLeavesTheDatasetClosed) {
    auto employee = biEmple(&connection);
    // Format 'f' with no decimals gives "1020304050"; the default format would shorten it to
    // "1.0203e+09" and lose digits.
    AbrirQuery(employee.get(), {Value("1"), Value(QString::number(kKnownEmployee, 'f', 0))});
    EXPECT_EQ(employee->params()[0].value().type(), zx::ValueType::Int16);
    EXPECT_EQ(employee->params()[1].value().toDouble(), kKnownEmployee);
    ASSERT_EQ(employee->recordCount(), 1);
    // The dataset is open at this point. "uno" cannot become a small integer, and the conversion
    // error must leave the dataset closed rather than showing the old record.
    EXPECT_THROW(AbrirQuery(employee.get(), {Value("uno")}), zx::ConversionError);
    EXPECT_FALSE(employee->active());
}

INSTANTIATE_TEST_SUITE_P(Backends, AbrirQueryTest, ::testing::ValuesIn(zx::test::allBackends()),
                         [](const auto& info) {
                             return zx::test::backendName(info.param).toStdString();
                         });

// Assignment follows the declared type, else the value's own type. With no
// server behind the dataset the open fails after the assignment.
TEST(AbrirQueryAssignment, FollowsTheDeclaredTypeThenTheValuesType) {
    // With a declared type the stored type follows the declaration; with Unknown it follows the
    // value. The 64-bit row uses 2^40, which would not fit into 32 bits, so a narrowing would
    // show.
    const struct {
        const char* label;
        FieldType declared;
        Value value;
        zx::ValueType expected;
    } cases[] = {
        {"text to string", FieldType::String, Value(12), zx::ValueType::Text},
        {"text 12 to integer", FieldType::Integer, Value("12"), zx::ValueType::Int32},
        {"float to small integer", FieldType::SmallInt, Value(7.0), zx::ValueType::Int16},
        {"integer to float", FieldType::Float, Value(3), zx::ValueType::Double},
        {"date-time to date", FieldType::Date, Value(zx::DateTime(45000.5)),
         zx::ValueType::DateTime},
        {"undeclared small integer", FieldType::Unknown, Value::fromInt16(4), zx::ValueType::Int16},
        {"undeclared text", FieldType::Unknown, Value("x"), zx::ValueType::Text},
        {"undeclared 64-bit stays", FieldType::Unknown, Value(qint64(1) << 40),
         zx::ValueType::Int64},
        {"undeclared boolean stays", FieldType::Unknown, Value(true), zx::ValueType::Boolean},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto dataset = makeDataset(nullptr, "QryX", "DtsPX", {"select a from t where a = :A"},
                                   {{c.declared, ParamKind::Input}});
        EXPECT_THROW(AbrirQuery(dataset.get(), {c.value}), zx::DatabaseError);
        EXPECT_EQ(dataset->params()[0].value().type(), c.expected);
        // equals() works across types: the text "12" stored as the integer 12 still has to match
        // the value that was passed in.
        EXPECT_TRUE(dataset->params()[0].value().equals(c.value));
    }
}

// With A = 5.0 and B = "12", the list {5} matches because B is not looked at, while {5, "13"}
// fails on the second value. An empty list gives false although nothing differs, and a null does
// not match 5.
TEST(ParametrosIguales, ComparesAsVariantsUpToTheGivenValues) {
    auto dataset =
        makeDataset(nullptr, "QryX", "DtsPX", {"select a from t where a = :A and b = :B"},
                    {{FieldType::Float, ParamKind::Input}, {FieldType::String, ParamKind::Input}});
    dataset->params()[0].setAsFloat(5);
    dataset->params()[1].setAsString("12");
    EXPECT_FALSE(ParametrosIguales(dataset.get(), {}));
    EXPECT_TRUE(ParametrosIguales(dataset.get(), {Value(5)}));
    EXPECT_TRUE(ParametrosIguales(dataset.get(), {Value(5), Value("12")}));
    EXPECT_FALSE(ParametrosIguales(dataset.get(), {Value(5), Value("13")}));
    EXPECT_FALSE(ParametrosIguales(dataset.get(), {Value::null(), Value("12")}));
    EXPECT_FALSE(ParametrosIguales(dataset.get(), {Value(6)}));
}

}  // namespace
