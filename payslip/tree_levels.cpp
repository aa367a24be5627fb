/*
 * Resolves the seven organisation levels of the current QryNmPreno row to tree nodes and writes
 * the name of each level. ObtenerNodosNivel fills the node array from level 7 up to level 1,
 * asking QryGnAnive for parents; nameOrganisationLevels then reads that array from level 1 down
 * and looks the names up in QryGnNivel. The array must be filled before the naming, with
 * QryNmPreno on the same row for both. Level j is at index j - 1 in the array and in both field
 * lists.
 */
#include "payslip/data_module.h"
#include "platform/runtime/application.h"

std::array<zx::Field*, 7> TDtmNmPlinz::levelCodeFields() const {
    return {QryNmPrenocod_niv1, QryNmPrenocod_niv2, QryNmPrenocod_niv3, QryNmPrenocod_niv4,
            QryNmPrenocod_niv5, QryNmPrenocod_niv6, QryNmPrenocod_niv7};
}

std::array<zx::Field*, 7> TDtmNmPlinz::levelNameFields() const {
    return {QryNmPrenoDtfNmbNiv1, QryNmPrenoDtfNmbNiv2, QryNmPrenoDtfNmbNiv3, QryNmPrenoDtfNmbNiv4,
            QryNmPrenoDtfNmbNiv5, QryNmPrenoDtfNmbNiv6, QryNmPrenoDtfNmbNiv7};
}

// Walks up the tree from the deepest level in use: that level takes the
// row's own node, each level above it the parent of the node below.
void TDtmNmPlinz::ObtenerNodosNivel(std::array<qint32, 7>& pArNodos) {
    // With codes in levels 1 to 3 only and a row node of 40, levels 7 to 4 get 0, level 3 gets 40,
    // level 2 gets the parent of 40 and level 1 the parent of that one.
    const auto codes = levelCodeFields();
    const qint32 nodo = QryNmPrenormt_nive->asInteger();
    pArNodos[6] = codes[6]->asInteger() != 0 ? nodo : 0;
    for (int j = 6; j >= 1; --j) {
        const int below = j;  // index of level j + 1
        // No node has been found further down yet, so this level is tried as the deepest one: it
        // takes the row's node if it has a code, otherwise 0, and no query is made.
        if (pArNodos[below] < 1) {
            pArNodos[j - 1] = codes[j - 1]->asInteger() != 0 ? nodo : 0;
            continue;
        }
        QryGnAnive->close();
        QryGnAnive->paramByName(QStringLiteral("P_COD_EMPR"))
            .setAsInteger(qint32(zx::application().tag()));
        QryGnAnive->paramByName(QStringLiteral("P_COD_ARBO"))
            .setAsInteger(QryNmPrenocod_arbo->asInteger());
        QryGnAnive->paramByName(QStringLiteral("P_RMT_NIVE")).setAsInteger(pArNodos[below]);
        QryGnAnive->paramByName(QStringLiteral("P_COD_NIVE"))
            .setAsInteger(codes[below]->asInteger());
        QryGnAnive->paramByName(QStringLiteral("P_NUM_NIVE")).setAsInteger(j + 1);
        QryGnAnive->open();
        qint32 padre = 0;
        if (!QryGnAnive->isEmpty()) {
            const zx::Field& ante = QryGnAnive->fieldByName(QStringLiteral("RMT_ANTE"));
            padre = ante.isNull() ? 0 : ante.asInteger();
        }
        pArNodos[j - 1] = padre;
        QryGnAnive->close();
    }
}

// Names each level from the company's level list, filtered in memory; a
// level is named only while every level above it has a code.
void TDtmNmPlinz::nameOrganisationLevels(std::array<qint32, 7>& nodos) {
    if (QryNmPrenocod_arbo->isNull() || !QryGnNivel->active()) {
        return;
    }
    const auto codes = levelCodeFields();
    const auto names = levelNameFields();
    for (int j = 1; j <= 7; ++j) {
        zx::Field* code = codes[j - 1];
        // Ends the whole walk, not just this level; the names of the deeper levels are not
        // touched.
        if (code->isNull()) {
            return;
        }
        // Level 1 falls back to the row's own node when the walk up left it at zero.
        if (j == 1 && nodos[0] == 0) {
            nodos[0] = QryNmPrenormt_nive->asInteger();
        }
        QryGnNivel->setFilter(
            QStringLiteral(" (cod_arbo = ") + QString::number(QryNmPrenocod_arbo->asInteger()) +
            QStringLiteral(") AND ") + QStringLiteral(" (num_nive = %1) AND ").arg(j) +
            QStringLiteral(" (cod_nive = ") + QString::number(code->asInteger()) +
            QStringLiteral(") ") + QStringLiteral("AND (rmt_aniv = ") +
            QString::number(nodos[j - 1]) + QStringLiteral(") "));
        if (!QryGnNivel->filtered()) {
            QryGnNivel->setFiltered(true);
        }
        QryGnNivel->first();
        names[j - 1]->setAsString(
            QryGnNivel->isEmpty() ? QString()
                                  : QryGnNivel->fieldByName(QStringLiteral("nom_nive")).asString());
        // Cleared after each level so that QryGnNivel is left with its full list.
        QryGnNivel->setFilter(QString());
        QryGnNivel->setFiltered(false);
    }
}
