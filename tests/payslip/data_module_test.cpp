/*
 * Fixes the state of a newly created TDtmNmPlinz: its data sets, command texts, parameters, fields
 * and slip record sets, checked without a server. The fixture builds a fresh module for each test,
 * and most checks loop over a table of expected rows and fetch the data set by its object name.
 * The last two tests call the module's own code instead: TablaUsada, which depends on the global
 * gChOrigen, and the before-open handler of the selection.
 */
#include <gtest/gtest.h>

#include <memory>

#include "payslip/data_module.h"
#include "platform/remote/dcom_connection.h"

namespace {

using zx::FieldType;
using zx::ParamKind;

class DataModuleTest : public ::testing::Test {
  protected:
    void SetUp() override { module = std::make_unique<TDtmNmPlinz>(); }

    // The search goes by object name among the module's children, so the names in the tables below
    // must match those names exactly. The module owns the result, and the reference is good only
    // as long as the module lives.
    zx::SClientDataSet& dataset(const QString& name) {
        auto* found = module->findChild<zx::SClientDataSet*>(name);
        EXPECT_NE(found, nullptr) << name.toStdString();
        return *found;
    }

    std::unique_ptr<TDtmNmPlinz> module;
};

struct CatalogueCase {
    const char* name;
    const char* provider;
    int params;
    const char* filter;
};

// The filter texts are compared letter by letter, including their uneven case and spacing, such as
// "COD_EMPR >0" beside "COD_EMPR>0". QryGnEmpre is the one row whose provider name lacks the P
// after Dts.
const CatalogueCase kCatalogue[] = {
    {"QryNmPreno", "DtsPNmPreno", 2, "cod_empl > 0"},
    {"QryReportes", "DtsPReportes", 0, "cod_empl > 0"},
    {"QryNmPrenoSaldo", "DtsPNmPrenoSaldo", 0, ""},
    {"QryGnEmpre", "DtsGnEmpre", 1, ""},
    {"QryBiCargo", "DtsPBiCargo", 1, "cod_carg > 0"},
    {"QryNmConce", "DtsPNmConce", 1, ""},
    {"QryNmParco", "DtsPNmParco", 1, "cod_empr > 0"},
    {"QryNmEntid", "DtsPNmEntid", 1, "COD_EMPR >0"},
    {"QryNmEntid2", "DtsPNmEntid2", 1, "COD_EMPR >0"},
    {"QryNmSucur", "DtsPNmSucur", 1, ""},
    {"QryGnCcost", "DtsPGnCcost", 1, ""},
    {"QryNmCentp", "DtsPNmCentp", 1, ""},
    {"QryNmTNomi", "DtsPNmTNomi", 1, "cod_empr > 0"},
    {"QryGnArbol", "DtsPGnArbol", 1, "cod_empr > 0"},
    {"QryGnNivel", "DtsPGnNivel", 1, ""},
    {"QryCodNive", "DtsPCodNive", 2, ""},
    {"QryNomNive", "DtsPNomNive", 2, ""},
    {"QryTercero", "DtsPTercero", 2, ""},
    {"QryCargo", "DtsPCargo", 2, ""},
    {"QryProto", "DtsPProto", 2, ""},
    {"QryBiEmple", "DtsPBiEmple", 2, ""},
    {"QryGnAnive", "DtsPGnAnive", 5, ""},
    {"QryNmCuent", "DtsPNmCuent", 3, ""},
    {"QryNmCuent2", "DtsPNmCuent2", 3, "COD_EMPR>0"},
    {"QryBiHvint", "DtsPBiHvint", 4, ""},
    {"QryNmContrSalar", "DtsPNmContrSalar", 3, ""},
    {"QryNmHsuel", "DtsPNmHsuel", 4, ""},
    {"QryNmNoved", "DtsPNmNoved", 5, ""},
    {"QryReporteSustituto", "DtsPReporteSustituto", 0, "cod_empl > 0"},
    {"QryNmConfec", "DtsPNmConfec", 0, ""},
    {"QryReportesCont", "DtsPReportesCont", 0, "cod_empl > 0"},
    {"QryNmEncar", "DtsPNmEncar", 0, ""},
    {"QryHsuel", "DtsPHsuel", 0, ""},
    {"QryNmDiasn", "DtsPNmDiasn", 0, "cod_empr > 0"},
    {"QryNmContr", "DtsPNmContr", 0, "cod_empl > 0"},
};

TEST_F(DataModuleTest, CatalogueHoldsEveryProviderClosedWithItsStoredFilterOff) {
    // 35 is also the number of rows in the table, so a data set added to the module without a row
    // of its own is noticed here.
    EXPECT_EQ(module->findChildren<zx::SClientDataSet*>().size(), 35);
    for (const CatalogueCase& c : kCatalogue) {
        SCOPED_TRACE(c.name);
        zx::SClientDataSet& ds = dataset(QString::fromLatin1(c.name));
        EXPECT_EQ(ds.providerName(), QString::fromLatin1(c.provider));
        EXPECT_EQ(ds.params().count(), c.params);
        EXPECT_EQ(ds.filter(), QString::fromLatin1(c.filter));
        // The filter text is stored but switched off, so it hides no rows until filtered is turned
        // on.
        EXPECT_FALSE(ds.filtered());
        EXPECT_FALSE(ds.active());
        EXPECT_EQ(ds.Company, 0);
        EXPECT_FALSE(ds.SAuditFields);
    }
}

TEST_F(DataModuleTest, EveryProviderUsesTheConnectionItIsGiven) {
    zx::SDCOMConnection connection;
    module->setConnection(&connection);
    for (const CatalogueCase& c : kCatalogue) {
        SCOPED_TRACE(c.name);
        // Only the address is compared, so the connection never has to be opened.
        EXPECT_EQ(dataset(QString::fromLatin1(c.name)).remoteServer(), &connection);
    }
}

struct StatementCase {
    const char* dataset;
    QString commandText;
};

const QString CRLF = QStringLiteral("\r\n");

TEST_F(DataModuleTest, CommandTextsAreTheLinesEachEndedByALineBreak) {
    // Blanks at line ends and empty last lines count. QryGnCcost ends in two breaks, which is one
    // empty line, and QryNmEntid2 ends with a line of a single blank. The last two rows have no
    // text at creation; NroRegistros, for one, writes the statement of QryNmPrenoSaldo when it is
    // called.
    const StatementCase cases[] = {
        {"QryNmPreno",
         "select * from nm_preno WHERE fec_acum BETWEEN :FEC_INIC AND :FEC_FINA" + CRLF},
        {"QryGnEmpre", "SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR " + CRLF +
                           "FROM GN_EMPRE " + CRLF + "WHERE (COD_EMPR = :PSM_COD_EMPR)" + CRLF},
        {"QryGnCcost", "select  cod_empr,cod_ccos,nom_ccos" + CRLF + "from     gn_ccost" + CRLF +
                           "where  cod_empr = :P_COD_EMPR" + CRLF + CRLF},
        {"QryCargo", "select nom_carg" + CRLF + "  from bi_cargo" + CRLF +
                         " where cod_empr = :PSMCOD_EMPR AND" + CRLF +
                         "       cod_carg = :PSTCOD_CARG  " + CRLF},
        {"QryNmEntid2", "select cod_empr, cod_enti, nom_enti, tip_enti" + CRLF + "from nm_entid" +
                            CRLF + "where cod_empr = :P_COD_EMPR" + CRLF + "AND cod_sucu = 0" +
                            CRLF + "AND (tip_enti in ('AFP', 'EPS', 'AFC'))" + CRLF + " " + CRLF},
        {"QryBiEmple", "SELECT nom_empl,ape_empl,cod_inte FROM BI_EMPLE " + CRLF +
                           " WHERE COD_EMPR =:COD_EMPR" + CRLF + "      AND COD_EMPL =:COD_EMPL" +
                           CRLF},
        {"QryReportes", QString()},
        {"QryNmPrenoSaldo", QString()},
    };
    for (const StatementCase& c : cases) {
        SCOPED_TRACE(c.dataset);
        EXPECT_EQ(dataset(QString::fromLatin1(c.dataset)).commandText(), c.commandText);
    }
}

TEST_F(DataModuleTest, PayrollParametersStatementEndsWithTenLineBreaks) {
    const QString text = dataset(QStringLiteral("QryNmParco")).commandText();
    EXPECT_TRUE(text.endsWith(QStringLiteral("where  cod_empr = :P_COD_EMPR") + CRLF.repeated(10)));
    // The first of the ten breaks ends the where line and the other nine are empty lines, so 15
    // lines leave six for the statement itself.
    EXPECT_EQ(dataset(QStringLiteral("QryNmParco")).sql().size(), 15);
}

// A stored value of {} stands for a parameter without a value, which differs from one that holds
// zero or an empty string.
struct ParamCase {
    const char* dataset;
    int index;
    const char* name;
    FieldType type;
    ParamKind kind;
    zx::Value stored;
};

TEST_F(DataModuleTest, ParametersCarryNameTypeKindAndStoredValue) {
    const ParamCase cases[] = {
        {"QryNmPreno", 0, "FEC_INIC", FieldType::DateTime, ParamKind::Input, {}},
        {"QryNmPreno", 1, "FEC_FINA", FieldType::DateTime, ParamKind::Input, {}},
        {"QryGnEmpre", 0, "PSM_COD_EMPR", FieldType::SmallInt, ParamKind::Unknown,
         zx::Value::fromInt16(0)},
        {"QryNmSucur", 0, "P_COD_EMPR", FieldType::SmallInt, ParamKind::Input, {}},
        {"QryGnNivel", 0, "P_COD_EMPR", FieldType::SmallInt, ParamKind::Input, {}},
        {"QryGnArbol", 0, "P_COD_EMPR", FieldType::SmallInt, ParamKind::Unknown, {}},
        {"QryTercero", 1, "PFLCOD_TERC", FieldType::Float, ParamKind::Input, {}},
        {"QryBiEmple", 1, "COD_EMPL", FieldType::Float, ParamKind::Input, zx::Value(0.0)},
        {"QryGnAnive", 2, "P_RMT_NIVE", FieldType::Integer, ParamKind::Input, {}},
        {"QryNmCuent", 2, "NRO_CONT", FieldType::String, ParamKind::Input, zx::Value(QString())},
        {"QryNmCuent2", 0, "P_COD_EMPR", FieldType::SmallInt, ParamKind::Unknown, {}},
        {"QryBiHvint", 3, "pFecFina", FieldType::Date, ParamKind::Input, {}},
        {"QryNmHsuel", 3, "FEC_NOVE", FieldType::DateTime, ParamKind::Input,
         zx::Value(zx::DateTime(0))},
        {"QryNmNoved", 4, "FEC_PAGOF", FieldType::DateTime, ParamKind::Input,
         zx::Value(zx::DateTime(0))},
    };
    for (const ParamCase& c : cases) {
        SCOPED_TRACE(std::string(c.dataset) + " " + c.name);
        // The parameter is fetched by position and its name is checked afterwards, so the table
        // fixes the order of the parameters as well.
        const zx::Param& p = dataset(QString::fromLatin1(c.dataset)).params()[c.index];
        EXPECT_EQ(p.name(), QString::fromLatin1(c.name));
        EXPECT_EQ(p.dataType(), c.type);
        EXPECT_EQ(p.kind(), c.kind);
        // The type is compared in every row, the content only where a value is expected. COD_EMPL
        // of QryBiEmple must hold 0.0, while PFLCOD_TERC of QryTercero, also a Float, must hold
        // nothing.
        EXPECT_EQ(p.value().type(), c.stored.type());
        if (!c.stored.isEmpty()) {
            EXPECT_TRUE(p.value().equals(c.stored));
        }
    }
}

// The size is the length of a text field; the number and date fields in the table have 0.
struct FieldCase {
    const char* name;
    FieldType type;
    int size;
    bool calculated;
    const char* label;
};

TEST_F(DataModuleTest, SelectionHasItsEightyFieldsWithTypesSizesAndLabels) {
    zx::SClientDataSet& preno = *module->QryNmPreno;
    // The total includes the calculated fields counted below: 20 of the 80 are calculated and the
    // other 60 are not.
    ASSERT_EQ(preno.fieldCount(), 80);
    int calculated = 0;
    for (int i = 0; i < preno.fieldCount(); ++i) {
        calculated += preno.field(i).isCalculated() ? 1 : 0;
    }
    EXPECT_EQ(calculated, 20);

    // The labels are expected as they are stored, with the trailing blank of "Valor " and the
    // spelling "Protoitpos"; a tidied label in the module would fail here.
    const FieldCase cases[] = {
        {"cod_empr", FieldType::SmallInt, 0, false, "Código Empresa"},
        {"cod_empl", FieldType::Float, 0, false, "Identificación"},
        {"nro_cont", FieldType::String, 12, false, "Nro. Contrato"},
        {"val_acum", FieldType::Float, 0, false, "Valor "},
        {"fec_acum", FieldType::DateTime, 0, false, "Fecha Acumula"},
        {"COD_CARG", FieldType::FixedChar, 6, false, "Cargo"},
        {"obs_erva", FieldType::String, 255, false, "Observaciones"},
        {"DtfNmbNiv7", FieldType::String, 90, true, "Descripción Niv. 7"},
        {"DtfNomEmpl", FieldType::String, 35, true, "Nombres"},
        {"DtfNomConc", FieldType::String, 40, true, "Nombre Concepto "},
        {"DtfNmbGpro", FieldType::String, 40, true, "Nombre Grupo Protoitpos"},
        {"DtfCodNive", FieldType::String, 2, true, "Código de Nivel de Cargo"},
    };
    for (const FieldCase& c : cases) {
        SCOPED_TRACE(c.name);
        const zx::Field& f = preno.fieldByName(QString::fromLatin1(c.name));
        // Comparing the name again fixes its letter case, such as COD_CARG in capitals beside
        // cod_empr.
        EXPECT_EQ(f.fieldName(), QString::fromLatin1(c.name));
        EXPECT_EQ(f.dataType(), c.type);
        EXPECT_EQ(f.size(), c.size);
        EXPECT_EQ(f.isCalculated(), c.calculated);
        EXPECT_EQ(f.displayLabel(), QString::fromUtf8(c.label));
    }
    // The module's member and the lookup by name must give the same Field object, so that a change
    // made through one is seen through the other.
    EXPECT_EQ(module->QryNmPrenoval_tota, &preno.fieldByName(QStringLiteral("val_tota")));
    EXPECT_FALSE(module->QryNmPrenoval_tota->displayFormat().isEmpty());
}

// Unlike the data sets of the catalogue, which start closed, these two are active as soon as the
// module exists. Their fields are already defined although no row has been added.
TEST_F(DataModuleTest, SlipRecordSetsAreOpenAndEmptyFromCreation) {
    EXPECT_TRUE(module->CdsReporte->active());
    EXPECT_TRUE(module->CdsReporteD->active());
    EXPECT_EQ(module->CdsReporte->recordCount(), 0);
    EXPECT_EQ(module->CdsReporte->fieldCount(), 14);
    EXPECT_EQ(module->CdsReporteD->fieldCount(), 11);
    EXPECT_EQ(module->CdsReporteNOM_SUCU->size(), 100);
    EXPECT_EQ(module->CdsReporteDVAL_ACUMC->dataType(), FieldType::Float);
    EXPECT_FALSE(module->CdsReporteD->filtered());
}

TEST_F(DataModuleTest, TablaUsadaNamesTheSourceAndLeavesOtherLettersAlone) {
    const struct {
        QChar origen;
        const char* before;
        const char* after;
    } cases[] = {
        {QLatin1Char('A'), "x", "Acumulados"},
        {QLatin1Char('P'), "x", "Prenomina"},
        {QLatin1Char('a'), "x", "x"},
        {QChar(), "sin cambio", "sin cambio"},
    };
    // The global is put back after the loop, since other code in the process reads the same
    // letter.
    const QChar saved = gChOrigen;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.before);
        gChOrigen = c.origen;
        QString text = QString::fromLatin1(c.before);
        // The text is passed by reference and serves as input and result. With "x" before the
        // call, 'A' must turn it into "Acumulados", while the lower-case 'a' must leave "x" in
        // place.
        module->TablaUsada(text);
        EXPECT_EQ(text, QString::fromLatin1(c.after));
    }
    gChOrigen = saved;
}

TEST_F(DataModuleTest, SelectionBeforeOpenDoesNothing) {
    const QString before = module->QryNmPreno->commandText();
    // The handler is called directly, because really opening the data set would need a server. It
    // must neither rewrite the command text nor open the data set itself.
    module->QryNmPrenoBeforeOpen(*module->QryNmPreno);
    EXPECT_EQ(module->QryNmPreno->commandText(), before);
    EXPECT_FALSE(module->QryNmPreno->active());
}

}  // namespace
