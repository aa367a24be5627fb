/*
 * Builds the pay-slip data module and ties its parts together. The constructor has the datasets
 * defined first, then stores pointers to their fields, creates the report components, hooks the
 * dataset events and ends with DataModuleCreate. The connection comes later through setConnection,
 * which finds the provider datasets among the module's child objects. AbrirQuerysDesprendible
 * reopens the two account datasets with keys read from the current QryReportes record. The globals
 * that hold the report's period and source are defined here as well, and TablaUsada turns the
 * source letter into a word.
 */
#include "payslip/data_module.h"

#include "platform/remote/dcom_connection.h"
#include "platform/runtime/application.h"
#include "platform/runtime/exceptions.h"
#include "shell/open_query.h"

zx::DateTime gDtFechaIni;
zx::DateTime gDtFechaFin;
// PrefijoSentencia replaces this table name with the alias P. While it is empty, that step is
// skipped and the conditions keep their table names.
QString gStTablaOrigen;
// 'A' or 'P', as TablaUsada reads it. Until it is assigned it holds the null character, which
// matches neither.
QChar gChOrigen;

// Set by CrearFormas once the constructor has returned, so code that runs during construction must
// use this and not the global. The destructor sets it back to null.
TDtmNmPlinz* DtmNmPlinz = nullptr;

namespace {

// One row of a binding table: which pointer member of the module to fill, and the field name to
// fill it from.
struct FieldMember {
    // A pointer to member names a slot in the class, not in one object, so the tables can be
    // written without an instance.
    zx::Field* TDtmNmPlinz::*member;
    const char* name;
};

// Fills the listed members with the addresses of the dataset's own fields. The module does not own
// them, and they stay valid only as long as the dataset keeps those field objects. The dataset
// must already have its fields when this runs.
void bind(TDtmNmPlinz& module, zx::Dataset& dataset, std::initializer_list<FieldMember> members) {
    for (const FieldMember& m : members) {
        // fieldByName returns a reference, so its address is taken, and the member selected by the
        // row is assigned on this module.
        module.*(m.member) = &dataset.fieldByName(QString::fromLatin1(m.name));
    }
}

}  // namespace

// The order of the steps matters. The define calls must have set the dataset pointers before
// bindFieldMembers, the report aliases and the event hooks use them.
TDtmNmPlinz::TDtmNmPlinz(QObject* parent) : QObject(parent) {
    setObjectName(QStringLiteral("DtmNmPlinz"));
    defineSelectionDatasets();
    defineCompanyLookups();
    definePerRecordDatasets();
    defineUnusedDatasets();
    defineSlipRecordSets();
    // Dereferences QryNmPreno, QryGnEmpre, QryNmParco, CdsReporte and CdsReporteD, which are null
    // until the define calls above have run.
    bindFieldMembers();

    frxRPlinz = std::make_unique<zx::report::Report>(QStringLiteral("frxRPlinz"));
    frxRPlinPage = std::make_unique<zx::report::Report>(QStringLiteral("frxRPlinPage"));
    frxReport1 = std::make_unique<zx::report::Report>(QStringLiteral("frxReport1"));
    frxReport2 = std::make_unique<zx::report::Report>(QStringLiteral("frxReport2"));
    // These three are second names for datasets the module already holds, not copies: moving the
    // record in CdsReporte moves it for frxDBReporte too.
    frxDBReporte = CdsReporte;
    frxDBDReporteD = CdsReporteD;
    frxDBGnEmpre = QryGnEmpre;

    // The handlers capture this, so the datasets must not raise these events once the module is
    // gone.
    QryNmPreno->beforeOpen = [this](zx::Dataset& dataset) { QryNmPrenoBeforeOpen(dataset); };
    QryNmPreno->onCalcFields = [this](zx::Dataset& dataset) { QryNmPrenoCalcFields(dataset); };
    CdsReporte->afterScroll = [this](zx::Dataset& dataset) { CdsReporteAfterScroll(dataset); };
    // Runs last so that it finds the fields bound, the reports created and the events hooked.
    DataModuleCreate(this);
}

TDtmNmPlinz::~TDtmNmPlinz() {
    // The comparison keeps the global intact when some other instance is destroyed; only the
    // instance it points at clears it.
    if (DtmNmPlinz == this) {
        DtmNmPlinz = nullptr;
    }
}

// A new persistent field needs two changes: a member in the class and a row here. Without the row
// the member stays null and fails at its first use. Each row must name a field of the dataset its
// table is bound to, because the compiler checks the member but not the text.
void TDtmNmPlinz::bindFieldMembers() {
    // Level codes and level names alternate here, cod_niv1 with DtfNmbNiv1 up to cod_niv7 with
    // DtfNmbNiv7. A swapped pair would still compile, since all members have the same type.
    bind(*this, *QryNmPreno,
         {
             {&TDtmNmPlinz::QryNmPrenocod_empr, "cod_empr"},
             {&TDtmNmPlinz::QryNmPrenormt_nomi, "rmt_nomi"},
             {&TDtmNmPlinz::QryNmPrenocod_empl, "cod_empl"},
             {&TDtmNmPlinz::QryNmPrenonro_cont, "nro_cont"},
             {&TDtmNmPlinz::QryNmPrenotip_sala, "tip_sala"},
             {&TDtmNmPlinz::QryNmPrenocod_tnom, "cod_tnom"},
             {&TDtmNmPlinz::QryNmPrenocod_cenp, "cod_cenp"},
             {&TDtmNmPlinz::QryNmPrenocod_conc, "cod_conc"},
             {&TDtmNmPlinz::QryNmPrenosec_conc, "sec_conc"},
             {&TDtmNmPlinz::QryNmPrenocod_acum, "cod_acum"},
             {&TDtmNmPlinz::QryNmPrenonum_cuot, "num_cuot"},
             {&TDtmNmPlinz::QryNmPrenotip_nomi, "tip_nomi"},
             {&TDtmNmPlinz::QryNmPrenoper_acum, "per_acum"},
             {&TDtmNmPlinz::QryNmPrenomes_acum, "mes_acum"},
             {&TDtmNmPlinz::QryNmPrenonum_dias, "num_dias"},
             {&TDtmNmPlinz::QryNmPrenofec_acum, "fec_acum"},
             {&TDtmNmPlinz::QryNmPrenofec_inic, "fec_inic"},
             {&TDtmNmPlinz::QryNmPrenofec_fina, "fec_fina"},
             {&TDtmNmPlinz::QryNmPrenocan_acum, "can_acum"},
             {&TDtmNmPlinz::QryNmPrenoval_acum, "val_acum"},
             {&TDtmNmPlinz::QryNmPrenoval_tota, "val_tota"},
             {&TDtmNmPlinz::QryNmPrenonum_diar, "num_diar"},
             {&TDtmNmPlinz::QryNmPrenoval_real, "val_real"},
             {&TDtmNmPlinz::QryNmPrenocod_arbo, "cod_arbo"},
             {&TDtmNmPlinz::QryNmPrenoide_arbo, "ide_arbo"},
             {&TDtmNmPlinz::QryNmPrenocod_ccos, "cod_ccos"},
             {&TDtmNmPlinz::QryNmPrenocod_niv1, "cod_niv1"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbNiv1, "DtfNmbNiv1"},
             {&TDtmNmPlinz::QryNmPrenocod_niv2, "cod_niv2"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbNiv2, "DtfNmbNiv2"},
             {&TDtmNmPlinz::QryNmPrenocod_niv3, "cod_niv3"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbNiv3, "DtfNmbNiv3"},
             {&TDtmNmPlinz::QryNmPrenocod_niv4, "cod_niv4"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbNiv4, "DtfNmbNiv4"},
             {&TDtmNmPlinz::QryNmPrenocod_niv5, "cod_niv5"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbNiv5, "DtfNmbNiv5"},
             {&TDtmNmPlinz::QryNmPrenocod_niv6, "cod_niv6"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbNiv6, "DtfNmbNiv6"},
             {&TDtmNmPlinz::QryNmPrenocod_niv7, "cod_niv7"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbNiv7, "DtfNmbNiv7"},
             {&TDtmNmPlinz::QryNmPrenormt_nive, "rmt_nive"},
             {&TDtmNmPlinz::QryNmPrenoobs_erva, "obs_erva"},
             {&TDtmNmPlinz::QryNmPrenoact_usua, "act_usua"},
             {&TDtmNmPlinz::QryNmPrenoact_hora, "act_hora"},
             {&TDtmNmPlinz::QryNmPrenoact_esta, "act_esta"},
             {&TDtmNmPlinz::QryNmPrenoCOD_CARG, "COD_CARG"},
             {&TDtmNmPlinz::QryNmPrenoCOD_GPRO, "COD_GPRO"},
             {&TDtmNmPlinz::QryNmPrenoCOD_TERC, "COD_TERC"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO1, "IND_PRO1"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO2, "IND_PRO2"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO3, "IND_PRO3"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO4, "IND_PRO4"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO5, "IND_PRO5"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO6, "IND_PRO6"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO7, "IND_PRO7"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO8, "IND_PRO8"},
             {&TDtmNmPlinz::QryNmPrenoIND_PRO9, "IND_PRO9"},
             {&TDtmNmPlinz::QryNmPrenoIND_PR10, "IND_PR10"},
             {&TDtmNmPlinz::QryNmPrenoFEC_RES1, "FEC_RES1"},
             {&TDtmNmPlinz::QryNmPrenoFEC_RES2, "FEC_RES2"},
             {&TDtmNmPlinz::QryNmPrenoFEC_RES3, "FEC_RES3"},
             {&TDtmNmPlinz::QryNmPrenoSTR_RES1, "STR_RES1"},
             {&TDtmNmPlinz::QryNmPrenoSTR_RES2, "STR_RES2"},
             {&TDtmNmPlinz::QryNmPrenoSTR_RES3, "STR_RES3"},
             {&TDtmNmPlinz::QryNmPrenoVAL_RES1, "VAL_RES1"},
             {&TDtmNmPlinz::QryNmPrenoVAL_RES2, "VAL_RES2"},
             {&TDtmNmPlinz::QryNmPrenoVAL_RES3, "VAL_RES3"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbEmpresa, "DtfNmbEmpresa"},
             {&TDtmNmPlinz::QryNmPrenoDtfNomEmpl, "DtfNomEmpl"},
             {&TDtmNmPlinz::QryNmPrenoDtfCodInte, "DtfCodInte"},
             {&TDtmNmPlinz::QryNmPrenoDtfApeEmpl, "DtfApeEmpl"},
             {&TDtmNmPlinz::QryNmPrenoDtfNomConc, "DtfNomConc"},
             {&TDtmNmPlinz::QryNmPrenoDtfCenPago, "DtfCenPago"},
             {&TDtmNmPlinz::QryNmPrenoDtfCenCosto, "DtfCenCosto"},
             {&TDtmNmPlinz::QryNmPrenoDtfClaNomi, "DtfClaNomi"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbCarg, "DtfNmbCarg"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbGpro, "DtfNmbGpro"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbTerc, "DtfNmbTerc"},
             {&TDtmNmPlinz::QryNmPrenoDtfCodNive, "DtfCodNive"},
             {&TDtmNmPlinz::QryNmPrenoDtfNmbNive, "DtfNmbNive"},
         });
    // The same dataset is handed to the layouts as frxDBGnEmpre, so these pointers and the printed
    // company data share one current record.
    bind(*this, *QryGnEmpre,
         {
             {&TDtmNmPlinz::QryGnEmpreCOD_EMPR, "COD_EMPR"},
             {&TDtmNmPlinz::QryGnEmpreINI_EMPR, "INI_EMPR"},
             {&TDtmNmPlinz::QryGnEmpreNOM_EMPR, "NOM_EMPR"},
             {&TDtmNmPlinz::QryGnEmpreBMP_REPO, "BMP_REPO"},
             {&TDtmNmPlinz::QryGnEmpreNIT_EMPR, "NIT_EMPR"},
             {&TDtmNmPlinz::QryGnEmprePAI_EMPR, "PAI_EMPR"},
         });
    bind(*this, *QryNmParco,
         {
             {&TDtmNmPlinz::QryNmParcocod_empr, "cod_empr"},
             {&TDtmNmPlinz::QryNmParcocod_pens, "cod_pens"},
             {&TDtmNmPlinz::QryNmParcocod_volu, "cod_volu"},
             {&TDtmNmPlinz::QryNmParcocod_salu, "cod_salu"},
             {&TDtmNmPlinz::QryNmParcocod_fons, "cod_fons"},
             {&TDtmNmPlinz::QryNmParcocod_rete, "cod_rete"},
             {&TDtmNmPlinz::QryNmParcocod_vact, "cod_vact"},
             {&TDtmNmPlinz::QryNmParcocod_vacd, "cod_vacd"},
             {&TDtmNmPlinz::QryNmParcocod_vacr, "cod_vacr"},
             {&TDtmNmPlinz::QryNmParcocod_cesa, "cod_cesa"},
             {&TDtmNmPlinz::QryNmParcocod_intc, "cod_intc"},
             {&TDtmNmPlinz::QryNmParcocod_inde, "cod_inde"},
             {&TDtmNmPlinz::QryNmParcocod_suel, "cod_suel"},
             {&TDtmNmPlinz::QryNmParcocod_con1, "cod_con1"},
             {&TDtmNmPlinz::QryNmParcocod_con2, "cod_con2"},
             {&TDtmNmPlinz::QryNmParcocod_con3, "cod_con3"},
             {&TDtmNmPlinz::QryNmParcocod_inte, "cod_inte"},
             {&TDtmNmPlinz::QryNmParcocod_tran, "cod_tran"},
             {&TDtmNmPlinz::QryNmParcocod_alim, "cod_alim"},
             {&TDtmNmPlinz::QryNmParcoCOD_CSCG, "COD_CSCG"},
         });
    // CdsReporte and CdsReporteD have COD_EMPR, COD_EMPL and NRO_CONT in common: company, employee
    // and contract tell which slip a line belongs to.
    bind(*this, *CdsReporte,
         {
             {&TDtmNmPlinz::CdsReporteCOD_EMPR, "COD_EMPR"},
             {&TDtmNmPlinz::CdsReporteCOD_EMPL, "COD_EMPL"},
             {&TDtmNmPlinz::CdsReporteNRO_CONT, "NRO_CONT"},
             {&TDtmNmPlinz::CdsReporteCOD_CCOS, "COD_CCOS"},
             {&TDtmNmPlinz::CdsReporteNOM_CCOS, "NOM_CCOS"},
             {&TDtmNmPlinz::CdsReporteCOD_CARG, "COD_CARG"},
             {&TDtmNmPlinz::CdsReporteNOM_CARG, "NOM_CARG"},
             {&TDtmNmPlinz::CdsReporteSUE_BASI, "SUE_BASI"},
             {&TDtmNmPlinz::CdsReporteCOD_INTE, "COD_INTE"},
             {&TDtmNmPlinz::CdsReporteNOM_EMPL, "NOM_EMPL"},
             {&TDtmNmPlinz::CdsReporteAPE_EMPL, "APE_EMPL"},
             {&TDtmNmPlinz::CdsReporteNRO_CUEN, "NRO_CUEN"},
             {&TDtmNmPlinz::CdsReporteNOM_CUEN, "NOM_CUEN"},
             {&TDtmNmPlinz::CdsReporteNOM_SUCU, "NOM_SUCU"},
         });
    bind(*this, *CdsReporteD,
         {
             {&TDtmNmPlinz::CdsReporteDCOD_EMPR, "COD_EMPR"},
             {&TDtmNmPlinz::CdsReporteDCOD_EMPL, "COD_EMPL"},
             {&TDtmNmPlinz::CdsReporteDNRO_CONT, "NRO_CONT"},
             {&TDtmNmPlinz::CdsReporteDCOD_CONC, "COD_CONC"},
             {&TDtmNmPlinz::CdsReporteDNOM_CONC, "NOM_CONC"},
             {&TDtmNmPlinz::CdsReporteDVAL_TOTA, "VAL_TOTA"},
             {&TDtmNmPlinz::CdsReporteDCAN_ACUM, "CAN_ACUM"},
             {&TDtmNmPlinz::CdsReporteDVAL_ACUMD, "VAL_ACUMD"},
             {&TDtmNmPlinz::CdsReporteDVAL_ACUMC, "VAL_ACUMC"},
             {&TDtmNmPlinz::CdsReporteDFEC_ACUM, "FEC_ACUM"},
             {&TDtmNmPlinz::CdsReporteDVAL_SALD, "VAL_SALD"},
         });
}

// Only direct children of the module are returned, so a dataset must have the module itself as its
// parent to be found. One nested under another object is left out.
QList<zx::SClientDataSet*> TDtmNmPlinz::providerDatasets() const {
    return findChildren<zx::SClientDataSet*>(QString(), Qt::FindDirectChildrenOnly);
}

// No list has to be kept up to date: a new provider dataset is covered once it is a child of the
// module. One added after this call needs its connection set separately.
void TDtmNmPlinz::setConnection(zx::SDCOMConnection* connection) {
    for (zx::SClientDataSet* dataset : providerDatasets()) {
        dataset->setRemoteServer(connection);
    }
}

void TDtmNmPlinz::QryNmPrenoBeforeOpen(zx::Dataset&) {}

// For any source other than 'A' or 'P' the argument is left as it was, so the caller should give
// it a sensible value beforehand.
void TDtmNmPlinz::TablaUsada(QString& pStTblUsada) {
    if (gChOrigen == QLatin1Char('A')) {
        pStTblUsada = QStringLiteral("Acumulados");
    } else if (gChOrigen == QLatin1Char('P')) {
        pStTblUsada = QStringLiteral("Prenomina");
    }
}

// QryReportes must be open and on the wanted record, as the employee and contract are read from it
// at the moment of the call. Calling it again after moving to another record refreshes both
// datasets.
void TDtmNmPlinz::AbrirQuerysDesprendible() {
    // One routine serves both datasets, so they get the same keys and differ only in the prefix of
    // the error message.
    const auto reopen = [this](zx::SClientDataSet* dataset, const QString& prefix) {
        try {
            // Closed first, so that the dataset is opened afresh with the new keys and does not
            // keep the previous employee's rows.
            dataset->close();
            // The values are passed by position, not by name: company, employee, contract. The
            // company is the application's tag, as in NroRegistros.
            AbrirQuery(dataset, {zx::Value(qint32(zx::application().tag())),
                                 zx::Value(QryReportes->fieldByName("cod_empl").asFloat()),
                                 zx::Value(QryReportes->fieldByName("nro_cont").asString())});
        } catch (const std::exception& error) {
            // The suite's own errors carry their message as a QString, which is used directly; for
            // other standard exceptions what() is read as UTF-8. Anything not derived from
            // std::exception passes through without a prefix.
            const auto* ours = dynamic_cast<const zx::Error*>(&error);
            // Whatever the cause, the caller receives a zx::Error, so a handler for that one type
            // is enough, but the original exception type is lost.
            throw zx::Error(prefix + (ours ? ours->message() : QString::fromUtf8(error.what())));
        }
    };
    // The 0 or 1 in the prefix tells which of the two openings failed. A failure here leaves
    // QryNmCuent2 untouched, because the exception ends the method before the second call.
    reopen(QryNmCuent, QStringLiteral("Problemas al abrir NmCuent 0 "));
    reopen(QryNmCuent2, QStringLiteral("Problemas al abrir NmCuent 1 "));
}
