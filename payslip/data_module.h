/*
 * Gives the selection form and the report code one place to reach the slip's datasets, their
 * fields and the print components. The dataset and field pointers are null by default and are
 * filled during construction, the field pointers from tables that pair each member with a field
 * name. Provider datasets get their connection afterwards through setConnection, while the two
 * slip record sets are of another type and are not declared as provider datasets. The private
 * helpers split conditions, handle the organisation levels and define the datasets. The period and
 * source of the report are globals outside the class, so they are shared by the whole process.
 */
#pragma once

#include <QChar>
#include <QObject>
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

#include "platform/data/client_dataset.h"
#include "platform/data/field.h"
#include "platform/data/value.h"
#include "platform/remote/dcom_connection.h"
#include "platform/remote/provider_dataset.h"
#include "platform/report/pdf_export.h"
#include "platform/report/report.h"
#include "platform/report/rtf_export.h"
#include "platform/runtime/date_time.h"

// The pay-slip data module: every dataset of the report, the report
// components and the routines that work on them. One instance, DtmNmPlinz,
// created before the selection form and freed after it.
class TDtmNmPlinz : public QObject {
    Q_OBJECT
  public:
    // Leaves the provider datasets without the form's connection; setConnection has to follow
    // before they can fetch data through it.
    explicit TDtmNmPlinz(QObject* parent = nullptr);
    // Also resets the global DtmNmPlinz when it points at this instance, so code that runs later
    // can test it for null.
    ~TDtmNmPlinz() override;

    // Points every provider dataset at the selection form's connection; the
    // form does not exist yet while the data module is built.
    void setConnection(zx::SDCOMConnection* connection);

    // Provider datasets, in the order of the catalogue.
    zx::SClientDataSet* QryNmPreno = nullptr;
    // Its current record supplies cod_empl and nro_cont to AbrirQuerysDesprendible, so moving it
    // decides whose accounts are opened.
    zx::SClientDataSet* QryReportes = nullptr;
    // Working dataset of NroRegistros, which closes it and replaces its statement on each counted
    // call. Do not keep rows or a position in it across such a call.
    zx::SClientDataSet* QryNmPrenoSaldo = nullptr;
    // Also reachable as frxDBGnEmpre, the name under which the layouts print the company.
    zx::SClientDataSet* QryGnEmpre = nullptr;
    zx::SClientDataSet* QryBiCargo = nullptr;
    zx::SClientDataSet* QryNmConce = nullptr;
    zx::SClientDataSet* QryNmParco = nullptr;
    zx::SClientDataSet* QryNmEntid = nullptr;
    zx::SClientDataSet* QryNmEntid2 = nullptr;
    zx::SClientDataSet* QryNmSucur = nullptr;
    zx::SClientDataSet* QryGnCcost = nullptr;
    zx::SClientDataSet* QryNmCentp = nullptr;
    zx::SClientDataSet* QryNmTNomi = nullptr;
    zx::SClientDataSet* QryGnArbol = nullptr;
    zx::SClientDataSet* QryGnNivel = nullptr;
    zx::SClientDataSet* QryCodNive = nullptr;
    zx::SClientDataSet* QryNomNive = nullptr;
    zx::SClientDataSet* QryTercero = nullptr;
    zx::SClientDataSet* QryCargo = nullptr;
    zx::SClientDataSet* QryProto = nullptr;
    zx::SClientDataSet* QryBiEmple = nullptr;
    zx::SClientDataSet* QryGnAnive = nullptr;
    // Reopened together with QryNmCuent2 by AbrirQuerysDesprendible, using the same company,
    // employee and contract.
    zx::SClientDataSet* QryNmCuent = nullptr;
    zx::SClientDataSet* QryNmCuent2 = nullptr;
    zx::SClientDataSet* QryBiHvint = nullptr;
    zx::SClientDataSet* QryNmContrSalar = nullptr;
    zx::SClientDataSet* QryNmHsuel = nullptr;
    zx::SClientDataSet* QryNmNoved = nullptr;
    zx::SClientDataSet* QryReporteSustituto = nullptr;
    zx::SClientDataSet* QryNmConfec = nullptr;
    zx::SClientDataSet* QryReportesCont = nullptr;
    zx::SClientDataSet* QryNmEncar = nullptr;
    zx::SClientDataSet* QryHsuel = nullptr;
    zx::SClientDataSet* QryNmDiasn = nullptr;
    zx::SClientDataSet* QryNmContr = nullptr;

    // The slip records and slip lines, open and empty from creation.
    zx::ClientDataSet* CdsReporte = nullptr;
    // Holds the lines of the slips in CdsReporte. Its fields repeat the company, employee and
    // contract codes, so a line can be matched to its slip.
    zx::ClientDataSet* CdsReporteD = nullptr;

    // Persistent fields of the selection dataset, in field order.
    zx::Field* QryNmPrenocod_empr = nullptr;
    zx::Field* QryNmPrenormt_nomi = nullptr;
    zx::Field* QryNmPrenocod_empl = nullptr;
    zx::Field* QryNmPrenonro_cont = nullptr;
    zx::Field* QryNmPrenotip_sala = nullptr;
    zx::Field* QryNmPrenocod_tnom = nullptr;
    zx::Field* QryNmPrenocod_cenp = nullptr;
    zx::Field* QryNmPrenocod_conc = nullptr;
    zx::Field* QryNmPrenosec_conc = nullptr;
    zx::Field* QryNmPrenocod_acum = nullptr;
    zx::Field* QryNmPrenonum_cuot = nullptr;
    zx::Field* QryNmPrenotip_nomi = nullptr;
    zx::Field* QryNmPrenoper_acum = nullptr;
    zx::Field* QryNmPrenomes_acum = nullptr;
    zx::Field* QryNmPrenonum_dias = nullptr;
    zx::Field* QryNmPrenofec_acum = nullptr;
    zx::Field* QryNmPrenofec_inic = nullptr;
    zx::Field* QryNmPrenofec_fina = nullptr;
    zx::Field* QryNmPrenocan_acum = nullptr;
    zx::Field* QryNmPrenoval_acum = nullptr;
    zx::Field* QryNmPrenoval_tota = nullptr;
    zx::Field* QryNmPrenonum_diar = nullptr;
    zx::Field* QryNmPrenoval_real = nullptr;
    zx::Field* QryNmPrenocod_arbo = nullptr;
    zx::Field* QryNmPrenoide_arbo = nullptr;
    zx::Field* QryNmPrenocod_ccos = nullptr;
    zx::Field* QryNmPrenocod_niv1 = nullptr;
    // The name that goes with cod_niv1. The same code and name pair repeats up to level 7, and
    // that seven is also the length of the level arrays further down.
    zx::Field* QryNmPrenoDtfNmbNiv1 = nullptr;
    zx::Field* QryNmPrenocod_niv2 = nullptr;
    zx::Field* QryNmPrenoDtfNmbNiv2 = nullptr;
    zx::Field* QryNmPrenocod_niv3 = nullptr;
    zx::Field* QryNmPrenoDtfNmbNiv3 = nullptr;
    zx::Field* QryNmPrenocod_niv4 = nullptr;
    zx::Field* QryNmPrenoDtfNmbNiv4 = nullptr;
    zx::Field* QryNmPrenocod_niv5 = nullptr;
    zx::Field* QryNmPrenoDtfNmbNiv5 = nullptr;
    zx::Field* QryNmPrenocod_niv6 = nullptr;
    zx::Field* QryNmPrenoDtfNmbNiv6 = nullptr;
    zx::Field* QryNmPrenocod_niv7 = nullptr;
    zx::Field* QryNmPrenoDtfNmbNiv7 = nullptr;
    zx::Field* QryNmPrenormt_nive = nullptr;
    zx::Field* QryNmPrenoobs_erva = nullptr;
    zx::Field* QryNmPrenoact_usua = nullptr;
    zx::Field* QryNmPrenoact_hora = nullptr;
    zx::Field* QryNmPrenoact_esta = nullptr;
    zx::Field* QryNmPrenoCOD_CARG = nullptr;
    zx::Field* QryNmPrenoCOD_GPRO = nullptr;
    zx::Field* QryNmPrenoCOD_TERC = nullptr;
    zx::Field* QryNmPrenoIND_PRO1 = nullptr;
    zx::Field* QryNmPrenoIND_PRO2 = nullptr;
    zx::Field* QryNmPrenoIND_PRO3 = nullptr;
    zx::Field* QryNmPrenoIND_PRO4 = nullptr;
    zx::Field* QryNmPrenoIND_PRO5 = nullptr;
    zx::Field* QryNmPrenoIND_PRO6 = nullptr;
    zx::Field* QryNmPrenoIND_PRO7 = nullptr;
    zx::Field* QryNmPrenoIND_PRO8 = nullptr;
    zx::Field* QryNmPrenoIND_PRO9 = nullptr;
    // The field is called IND_PR10, without the O of the nine before it. A name built as "IND_PRO"
    // plus the number would be wrong for the tenth.
    zx::Field* QryNmPrenoIND_PR10 = nullptr;
    zx::Field* QryNmPrenoFEC_RES1 = nullptr;
    zx::Field* QryNmPrenoFEC_RES2 = nullptr;
    zx::Field* QryNmPrenoFEC_RES3 = nullptr;
    zx::Field* QryNmPrenoSTR_RES1 = nullptr;
    zx::Field* QryNmPrenoSTR_RES2 = nullptr;
    zx::Field* QryNmPrenoSTR_RES3 = nullptr;
    zx::Field* QryNmPrenoVAL_RES1 = nullptr;
    zx::Field* QryNmPrenoVAL_RES2 = nullptr;
    zx::Field* QryNmPrenoVAL_RES3 = nullptr;
    // The Dtf members are bound by name exactly like the table columns, so QryNmPreno must define
    // fields with these names before bindFieldMembers runs.
    zx::Field* QryNmPrenoDtfNmbEmpresa = nullptr;
    zx::Field* QryNmPrenoDtfNomEmpl = nullptr;
    zx::Field* QryNmPrenoDtfCodInte = nullptr;
    zx::Field* QryNmPrenoDtfApeEmpl = nullptr;
    zx::Field* QryNmPrenoDtfNomConc = nullptr;
    zx::Field* QryNmPrenoDtfCenPago = nullptr;
    zx::Field* QryNmPrenoDtfCenCosto = nullptr;
    zx::Field* QryNmPrenoDtfClaNomi = nullptr;
    zx::Field* QryNmPrenoDtfNmbCarg = nullptr;
    zx::Field* QryNmPrenoDtfNmbGpro = nullptr;
    zx::Field* QryNmPrenoDtfNmbTerc = nullptr;
    zx::Field* QryNmPrenoDtfCodNive = nullptr;
    zx::Field* QryNmPrenoDtfNmbNive = nullptr;

    // Company record.
    zx::Field* QryGnEmpreCOD_EMPR = nullptr;
    zx::Field* QryGnEmpreINI_EMPR = nullptr;
    zx::Field* QryGnEmpreNOM_EMPR = nullptr;
    zx::Field* QryGnEmpreBMP_REPO = nullptr;
    zx::Field* QryGnEmpreNIT_EMPR = nullptr;
    zx::Field* QryGnEmprePAI_EMPR = nullptr;

    // Payroll parameters of the company.
    zx::Field* QryNmParcocod_empr = nullptr;
    zx::Field* QryNmParcocod_pens = nullptr;
    zx::Field* QryNmParcocod_volu = nullptr;
    zx::Field* QryNmParcocod_salu = nullptr;
    zx::Field* QryNmParcocod_fons = nullptr;
    zx::Field* QryNmParcocod_rete = nullptr;
    zx::Field* QryNmParcocod_vact = nullptr;
    zx::Field* QryNmParcocod_vacd = nullptr;
    zx::Field* QryNmParcocod_vacr = nullptr;
    zx::Field* QryNmParcocod_cesa = nullptr;
    zx::Field* QryNmParcocod_intc = nullptr;
    zx::Field* QryNmParcocod_inde = nullptr;
    zx::Field* QryNmParcocod_suel = nullptr;
    zx::Field* QryNmParcocod_con1 = nullptr;
    zx::Field* QryNmParcocod_con2 = nullptr;
    zx::Field* QryNmParcocod_con3 = nullptr;
    zx::Field* QryNmParcocod_inte = nullptr;
    zx::Field* QryNmParcocod_tran = nullptr;
    zx::Field* QryNmParcocod_alim = nullptr;
    zx::Field* QryNmParcoCOD_CSCG = nullptr;

    // Slip records.
    zx::Field* CdsReporteCOD_EMPR = nullptr;
    zx::Field* CdsReporteCOD_EMPL = nullptr;
    zx::Field* CdsReporteNRO_CONT = nullptr;
    zx::Field* CdsReporteCOD_CCOS = nullptr;
    zx::Field* CdsReporteNOM_CCOS = nullptr;
    zx::Field* CdsReporteCOD_CARG = nullptr;
    zx::Field* CdsReporteNOM_CARG = nullptr;
    zx::Field* CdsReporteSUE_BASI = nullptr;
    zx::Field* CdsReporteCOD_INTE = nullptr;
    zx::Field* CdsReporteNOM_EMPL = nullptr;
    zx::Field* CdsReporteAPE_EMPL = nullptr;
    zx::Field* CdsReporteNRO_CUEN = nullptr;
    zx::Field* CdsReporteNOM_CUEN = nullptr;
    zx::Field* CdsReporteNOM_SUCU = nullptr;

    // Slip lines.
    zx::Field* CdsReporteDCOD_EMPR = nullptr;
    zx::Field* CdsReporteDCOD_EMPL = nullptr;
    zx::Field* CdsReporteDNRO_CONT = nullptr;
    zx::Field* CdsReporteDCOD_CONC = nullptr;
    zx::Field* CdsReporteDNOM_CONC = nullptr;
    zx::Field* CdsReporteDVAL_TOTA = nullptr;
    zx::Field* CdsReporteDCAN_ACUM = nullptr;
    zx::Field* CdsReporteDVAL_ACUMD = nullptr;
    zx::Field* CdsReporteDVAL_ACUMC = nullptr;
    zx::Field* CdsReporteDFEC_ACUM = nullptr;
    zx::Field* CdsReporteDVAL_SALD = nullptr;

    // Report components: the two layouts (their definitions are built into
    // them), two that nothing uses, the datasets the layouts print from and
    // the export settings. The spreadsheet export has no settings of its own.
    std::unique_ptr<zx::report::Report> frxRPlinz;
    // Has its own pair of handlers, frxRPlinPageGetValue and frxRPlinPageUserFunction, beside
    // those of frxRPlinz. A value that both layouts print has to be available through both pairs.
    std::unique_ptr<zx::report::Report> frxRPlinPage;
    std::unique_ptr<zx::report::Report> frxReport1;
    std::unique_ptr<zx::report::Report> frxReport2;
    // Plain pointer to CdsReporte, set in the constructor. It owns nothing and must not be
    // deleted.
    zx::Dataset* frxDBReporte = nullptr;
    // The same arrangement for the slip lines in CdsReporteD.
    zx::Dataset* frxDBDReporteD = nullptr;
    // Points at QryGnEmpre, which is a provider dataset, unlike the two above, and so depends on
    // setConnection for its data.
    zx::Dataset* frxDBGnEmpre = nullptr;
    // Held by value, so the settings exist as long as the module and keep their changes from one
    // export to the next.
    zx::report::PdfSettings frxPDFExport1;
    zx::report::RtfSettings frxRTFExport1;

    // Event handlers, bound by the constructor.
    void QryNmPrenoBeforeOpen(zx::Dataset& DataSet);
    // Hooked to the calculated-fields event of QryNmPreno. Such an event can fire many times while
    // records are read, so work added here is repeated for record after record.
    void QryNmPrenoCalcFields(zx::Dataset& DataSet);
    // Runs after the current record of CdsReporte changes, including moves made by code. A loop
    // over the slips therefore triggers it at each step.
    void CdsReporteAfterScroll(zx::Dataset& DataSet);
    // Value is passed by reference: the handler answers by assigning to it, not by returning
    // something.
    void frxRPlinzGetValue(const QString& VarName, zx::Value& Value);
    // Here the answer is the return value. ObtenerFuncion has the same signature, apart from its
    // name.
    zx::Value frxRPlinzUserFunction(const QString& MethodName, zx::Value& Params);
    // Called directly by the constructor as its last step, with the module itself as Sender. The
    // global DtmNmPlinz is not yet set at that point.
    void DataModuleCreate(QObject* Sender);
    void frxRPlinPageGetValue(const QString& VarName, zx::Value& Value);
    zx::Value frxRPlinPageUserFunction(const QString& MethodName, zx::Value& Params);

    // Changes only the statement of Query and does not open it. An empty sOrderby removes an
    // existing ordering.
    void AddOrderBy(zx::SClientDataSet* Query, const QString& sOrderby);
    double CalculaSaldo(double lCodEmpl, qint32 lCodConc, qint32 lSecCon);
    // Works on a copy, so the caller's statement is unchanged. The result depends on
    // gStTablaOrigen, which must be set before the call if the alias is wanted.
    QString PrefijoSentencia(const QString& pStSentencia);
    // Writes "Acumulados" or "Prenomina" into its argument, depending on gChOrigen.
    void TablaUsada(QString& pStTblUsada);
    // Throws zx::Error with a prefix naming the account dataset that could not be opened.
    void AbrirQuerysDesprendible();
    // Counts the records of one employee, contract and concept in a period. A result of 0 can mean
    // that there are none or that the concept is not one that is counted.
    qint32 NroRegistros(long double Empleado, const QString& Contrato, qint16 Concepto,
                        zx::DateTime FechaInicial, zx::DateTime FechaFinal);
    void PrepararInformacion();
    double gTotalDevengo(const QString& pTipoConcepto);
    zx::Value ObtenerFuncion(const QString& MethodName, zx::Value& Params);

    // This flag and the values below are state kept between calls. The initial values are given
    // once, at construction, so a second report starts from whatever the first one left unless
    // they are reset.
    bool gBoSaldo = false;
    bool gBoAgrupa = false;
    qint32 gCodConc = 0;
    qint32 gSecConc = 0;
    // Wider than the double totals below on platforms where long double has extra precision;
    // copying it into one of them rounds it.
    long double gExValTota = 0;
    double gDoDevengo = 0;
    double gDoDescuento = 0;

  private:
    // Edits the text in place. If every condition contains the key, the text stays as it was, so
    // the caller cannot assume that the key is gone.
    void QuitarCondicion(QString& pStTexto, const QString& pStLlave);
    // Empties the list before filling it, so pieces from an earlier call do not mix in. The order
    // of the text is kept, which lets QuitarCondicion join the pieces again.
    void SepararCadena(const QString& pStTexto, const QString& pStSeparador, QStringList& pSlLista);
    // The array type fixes the length at seven, one place per organisation level, so a call with
    // another size does not compile.
    void ObtenerNodosNivel(std::array<qint32, 7>& pArNodos);

    void nameOrganisationLevels(std::array<qint32, 7>& nodos);
    // Returned by value, but the elements point at the module's own fields. Should match
    // levelNameFields position by position, so that one index serves both the code and the name of
    // a level.
    std::array<zx::Field*, 7> levelCodeFields() const;
    std::array<zx::Field*, 7> levelNameFields() const;

    // The five define methods run in the constructor, in this order, before any field is bound. A
    // dataset whose fields are bound must be created in one of them.
    void defineSelectionDatasets();
    void defineCompanyLookups();
    void definePerRecordDatasets();
    void defineUnusedDatasets();
    void defineSlipRecordSets();
    // Must follow the define methods, since it looks up fields in datasets they create.
    void bindFieldMembers();
    // Searches the child objects anew on each call, so the result shows the datasets that exist at
    // that moment.
    QList<zx::SClientDataSet*> providerDatasets() const;
};

// Period and source of the report, shared by the selection form and the data
// module.
extern zx::DateTime gDtFechaIni;
// Like gDtFechaIni, it belongs to no instance: a change made by the form is seen at once by the
// data module, without a call between them.
extern zx::DateTime gDtFechaFin;
// Read by PrefijoSentencia at each call, so changing it between two calls gives them different
// aliases.
extern QString gStTablaOrigen;
// Chooses the word TablaUsada returns. It should change together with gStTablaOrigen, as both
// describe the source of the report.
extern QChar gChOrigen;

// Null before CrearFormas has run and again after the module is destroyed, so code outside that
// span must check it before use.
extern TDtmNmPlinz* DtmNmPlinz;
