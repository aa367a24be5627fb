/*
 * Fills the calculated name fields of a selection row from the codes it carries. Some names come
 * from queries that are closed and reopened with the row's key, others from company lists already
 * open in memory, and the organisation levels are handed to two further methods. The query
 * datasets are shared by successive rows, so a result has to be read before the next reopening.
 * The current company for the queries is the application's tag, while the list searches use the
 * company stored in the row.
 */
#include "payslip/data_module.h"
#include "platform/runtime/application.h"

namespace {

// cmbEmpresaChange opens the company lists with this same tag, so queries and lists follow one
// company.
qint32 currentCompany() {
    return qint32(zx::application().tag());
}

// Closes a per-row query, gives it the company and one key, and opens it.
void reopenWithKey(zx::SClientDataSet* query, const std::function<void(zx::Param&)>& setKey) {
    // Parameters are reached by position: the company must be declared first and the key second.
    // The query is closed first so that opening it runs with the new values and not on the
    // previous row's result.
    query->close();
    query->params()[0].setAsInteger(currentCompany());
    setKey(query->params()[1]);
    query->open();
}

// A name from a company list searched in memory; the field stays null on a
// miss. The lists are open once the company change has run; before that
// there is nothing to name.
void locateName(zx::SClientDataSet* list, const QString& keyFields, zx::Field* company,
                zx::Field* code, const QString& nameField, zx::Field* target) {
    if (code->isNull() || !list->active()) {
        return;
    }
    // The values must stand in the order of keyFields, as in "cod_empr;cod_conc": company first,
    // code second.
    const zx::Value keys(
        QList<zx::Value>{zx::Value(company->asInteger()), zx::Value(code->asInteger())});
    if (list->locate(keyFields, keys)) {
        target->setAsString(list->fieldByName(nameField).asString());
    }
}

}  // namespace

// Turns the codes of one selection row into names. The dataset asks for it
// only for the rows it shows or walks.
void TDtmNmPlinz::QryNmPrenoCalcFields(zx::Dataset&) {
    // The level is found in two steps: the position code gives a level code, and that code gives
    // the level's name. Without a level code neither field has anything to show and both are
    // cleared.
    if (!QryNmPrenoCOD_CARG->isNull()) {
        reopenWithKey(QryCodNive,
                      [this](zx::Param& p) { p.setAsString(QryNmPrenoCOD_CARG->asString()); });
        if (QryCodNive->isEmpty()) {
            QryNmPrenoDtfCodNive->clear();
            QryNmPrenoDtfNmbNive->clear();
        } else {
            const QString nivel = QryCodNive->fieldByName(QStringLiteral("COD_NIVE")).asString();
            QryNmPrenoDtfCodNive->setAsString(nivel);
            // The level code was copied into a string beforehand, so this second query does not
            // depend on the first. When it finds nothing, the code stays visible beside a fixed
            // text.
            reopenWithKey(QryNomNive, [&](zx::Param& p) { p.setAsString(nivel); });
            if (QryNomNive->isEmpty()) {
                QryNmPrenoDtfNmbNive->setAsString(QStringLiteral("NOMBRE NO DEFINIDO EN VARSIL."));
            } else {
                QryNmPrenoDtfNmbNive->setAsString(
                    QryNomNive->fieldByName(QStringLiteral("NOM_NIVE")).asString());
            }
        }
    }

    // A null key and a key without a match both end in a cleared target, but the null key spares
    // the query.
    const auto lookup = [](zx::Field* key, zx::SClientDataSet* query,
                           const std::function<void(zx::Param&)>& setKey, const QString& nameField,
                           zx::Field* target) {
        if (key->isNull()) {
            target->clear();
            return;
        }
        reopenWithKey(query, setKey);
        if (query->isEmpty()) {
            target->clear();
        } else {
            target->setAsString(query->fieldByName(nameField).asString());
        }
    };
    // The setter follows the type the key field is declared with: float for COD_TERC, integer for
    // COD_GPRO and text for COD_CARG.
    lookup(
        QryNmPrenoCOD_TERC, QryTercero,
        [this](zx::Param& p) { p.setAsFloat(QryNmPrenoCOD_TERC->asFloat()); },
        QStringLiteral("NOM_TERC"), QryNmPrenoDtfNmbTerc);
    lookup(
        QryNmPrenoCOD_GPRO, QryProto,
        [this](zx::Param& p) { p.setAsInteger(QryNmPrenoCOD_GPRO->asInteger()); },
        QStringLiteral("NOM_GPRO"), QryNmPrenoDtfNmbGpro);
    lookup(
        QryNmPrenoCOD_CARG, QryCargo,
        [this](zx::Param& p) { p.setAsString(QryNmPrenoCOD_CARG->asString()); },
        QStringLiteral("NOM_CARG"), QryNmPrenoDtfNmbCarg);

    // The employee query sets its parameters by name and runs even for a null code, which is
    // searched as 0.
    QryBiEmple->close();
    QryBiEmple->paramByName(QStringLiteral("COD_EMPR")).setAsInteger(currentCompany());
    QryBiEmple->paramByName(QStringLiteral("COD_EMPL"))
        .setAsFloat(QryNmPrenocod_empl->isNull() ? 0.0 : QryNmPrenocod_empl->asFloat());
    QryBiEmple->open();
    // At the end straight after opening means no row was found. The notice is split over the name
    // and surname fields, and the internal code is blanked.
    if (QryBiEmple->eof()) {
        QryNmPrenoDtfNomEmpl->setAsString(QStringLiteral("NO EXISTE EN  "));
        QryNmPrenoDtfApeEmpl->setAsString(QStringLiteral("BASE DE DATOS "));
        QryNmPrenoDtfCodInte->setAsString(QString());
    } else {
        QryNmPrenoDtfNomEmpl->setAsString(
            QryBiEmple->fieldByName(QStringLiteral("nom_empl")).asString());
        QryNmPrenoDtfApeEmpl->setAsString(
            QryBiEmple->fieldByName(QStringLiteral("ape_empl")).asString());
        QryNmPrenoDtfCodInte->setAsString(
            QryBiEmple->fieldByName(QStringLiteral("cod_inte")).asString());
    }

    locateName(QryNmConce, QStringLiteral("cod_empr;cod_conc"), QryNmPrenocod_empr,
               QryNmPrenocod_conc, QStringLiteral("nom_conc"), QryNmPrenoDtfNomConc);
    locateName(QryNmCentp, QStringLiteral("cod_empr;cod_cenp"), QryNmPrenocod_empr,
               QryNmPrenocod_cenp, QStringLiteral("nom_cenp"), QryNmPrenoDtfCenPago);
    locateName(QryGnCcost, QStringLiteral("cod_empr;cod_ccos"), QryNmPrenocod_empr,
               QryNmPrenocod_ccos, QStringLiteral("nom_ccos"), QryNmPrenoDtfCenCosto);
    locateName(QryNmTNomi, QStringLiteral("cod_empr;cod_tnom"), QryNmPrenocod_empr,
               QryNmPrenocod_tnom, QStringLiteral("nom_tnom"), QryNmPrenoDtfClaNomi);

    // The names are blanked before the levels are resolved, so a level that gets no name shows as
    // empty. The seven node codes likewise start at 0.
    for (zx::Field* name : levelNameFields()) {
        name->setAsString(QString());
    }
    std::array<qint32, 7> nodos{};
    ObtenerNodosNivel(nodos);
    nameOrganisationLevels(nodos);
}
