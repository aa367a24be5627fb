/*
 * Keeps a fixed table of provider names in lower case, each mapped to its own statement or to an
 * empty string. Both lookups lower the name they are given before they search, so the case a
 * client uses makes no difference. The table is built on first use and only read afterwards.
 */
#include "server/provider_catalogue.h"

#include <QHash>

namespace zx::server {

namespace {

// The function-local static is initialised once, even when several threads arrive together, and
// the const reference lets them all read it without a lock.
const QHash<QString, QString>& providers() {
    static const QHash<QString, QString> table = [] {
        QHash<QString, QString> t;
        for (const char* name : {"DtsPGnUempr",
                                 "DtsPNmPreno",
                                 "DtsPReportes",
                                 "DtsPNmPrenoSaldo",
                                 "DtsPBiCargo",
                                 "DtsPNmConce",
                                 "DtsPNmParco",
                                 "DtsPNmEntid",
                                 "DtsPNmEntid2",
                                 "DtsPNmSucur",
                                 "DtsPGnCcost",
                                 "DtsPNmCentp",
                                 "DtsPNmTNomi",
                                 "DtsPGnArbol",
                                 "DtsPGnNivel",
                                 "DtsPCodNive",
                                 "DtsPNomNive",
                                 "DtsPTercero",
                                 "DtsPCargo",
                                 "DtsPProto",
                                 "DtsPBiEmple",
                                 "DtsPGnAnive",
                                 "DtsPNmCuent",
                                 "DtsPNmCuent2",
                                 "DtsPBiHvint",
                                 "DtsPNmContrSalar",
                                 "DtsPNmHsuel",
                                 "DtsPNmNoved",
                                 "DtsPReporteSustituto",
                                 "DtsPNmConfec",
                                 "DtsPReportesCont",
                                 "DtsPNmEncar",
                                 "DtsPHsuel",
                                 "DtsPNmDiasn",
                                 "DtsPNmContr",
                                 "DtsPPermiso",
                                 "DtsPError"}) {
            // An empty value marks a name that is known but has no statement of its own.
            t.insert(QString::fromLatin1(name).toLower(), QString());
        }
        // This key is written in lower case by hand, because this insert does not pass through
        // toLower(); a capital letter in it would make the entry unreachable.
        t.insert(
            QStringLiteral("dtsgnempre"),
            QStringLiteral("SELECT COD_EMPR, INI_EMPR, NOM_EMPR, BMP_REPO, NIT_EMPR, PAI_EMPR \r\n"
                           "FROM GN_EMPRE \r\n"
                           "WHERE (COD_EMPR = :PSM_COD_EMPR)\r\n"));
        return t;
    }();
    return table;
}

}  // namespace

bool isKnownProvider(const QString& name) {
    return providers().contains(name.toLower());
}

// Gives an empty string both for a provider without a statement and for an unknown name, so a
// caller that must tell them apart asks isKnownProvider() first, as openProvider() does.
QString providerStatement(const QString& name) {
    return providers().value(name.toLower());
}

}  // namespace zx::server
