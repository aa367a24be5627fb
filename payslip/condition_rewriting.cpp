// Carrying the user's selection over to the report's own statements.
#include <QComboBox>

#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "payslip/slip_lines.h"
#include "platform/runtime/application.h"
#include "platform/runtime/suite_text.h"
#include "shell/query_helpers.h"

namespace {

using zx::asciiUpper;
using zx::trimControls;

// Letters, digits and the underscore belong to a word, so the AND in a name such as COD_AND_X does
// not count as a separator. The test is Unicode-wide: accented letters count too.
bool isWordCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Where the separator stands as a word of its own outside quoted literals,
// from position from on; -1 when nowhere. Splitting inside a word
// ("CANDIDATO") or a quoted value would change the conditions it joins again.
qsizetype findSeparator(const QString& text, const QString& separator, qsizetype from) {
    // An empty separator would match with zero length, and SepararCadena would then never move
    // past it. It also has no first or last character to inspect below.
    if (separator.isEmpty()) {
        return -1;
    }
    // A word boundary is demanded only at an end of the separator that is itself a word character.
    // "AND" needs one on both sides, while a comma would match directly between A and B in "A,B".
    const bool wordStart = isWordCharacter(separator.front());
    const bool wordEnd = isWordCharacter(separator.back());
    bool quoted = false;
    // The scan starts unquoted, so from must lie outside a literal. SepararCadena keeps to this by
    // resuming right after a match, and matches are found only outside quotes.
    for (qsizetype i = from; i < text.size(); ++i) {
        if (text.at(i) == QLatin1Char('\'')) {
            quoted = !quoted;  // a doubled quote inside a literal toggles twice
            continue;
        }
        if (quoted || QStringView(text).mid(i, separator.size()) != separator) {
            continue;
        }
        const qsizetype after = i + separator.size();
        const bool startsWord = !wordStart || i == 0 || !isWordCharacter(text.at(i - 1));
        const bool endsWord = !wordEnd || after >= text.size() || !isWordCharacter(text.at(after));
        if (startsWord && endsWord) {
            return i;
        }
    }
    return -1;
}

}  // namespace

// Keeps the statement up to its first ORDER BY and appends sOrderby as given, so the caller
// supplies the words ORDER BY and any space needed before them.
void TDtmNmPlinz::AddOrderBy(zx::SClientDataSet* Query, const QString& sOrderby) {
    QString text = Query->commandText();
    // Searching an upper-cased copy finds the clause in either case, while the cut is made in the
    // original text, whose case is kept.
    const qsizetype orderAt = asciiUpper(text).indexOf(QLatin1String("ORDER BY"));
    if (orderAt >= 0) {
        text.truncate(orderAt);
    }
    Query->setCommandText(text + sOrderby);
}

// Returns the conditions without the word WHERE, upper-cased and with the source table written as
// alias P. A text without WHERE is treated as conditions throughout.
QString TDtmNmPlinz::PrefijoSentencia(const QString& pStSentencia) {
    QString sentencia = pStSentencia;
    const qsizetype whereAt = asciiUpper(sentencia).indexOf(QLatin1String("WHERE"));
    if (whereAt >= 0) {
        sentencia = sentencia.mid(whereAt + 5);
    }
    QString result = asciiUpper(sentencia);
    // An empty pattern replaces nothing, as the suite's replace has it.
    if (!gStTablaOrigen.isEmpty()) {
        // Qualified columns go first: with table TAB, "TAB.X" becomes "P.X", and only then does a
        // bare "TAB" become "TAB P". In the reverse order "TAB.X" would turn into "TAB P.X".
        result.replace(gStTablaOrigen + QLatin1Char('.'), QStringLiteral("P."),
                       Qt::CaseInsensitive);
        // A sub-query on the source table gets the alias too.
        result = asciiUpper(result).replace(gStTablaOrigen, gStTablaOrigen + QStringLiteral(" P"),
                                            Qt::CaseInsensitive);
    }
    // The text is upper case by now, which the case-sensitive search for AND and for the key
    // depends on.
    QuitarCondicion(result, QStringLiteral("COD_EMPR"));
    // Qualifies a company column left over when every condition held it.
    return asciiUpper(result).replace(QStringLiteral(" COD_EMPR"), QStringLiteral(" P.COD_EMPR"),
                                      Qt::CaseInsensitive);
}

void TDtmNmPlinz::QuitarCondicion(QString& pStTexto, const QString& pStLlave) {
    QStringList piezas;
    SepararCadena(pStTexto, QStringLiteral("AND"), piezas);
    bool todasVacias = true;
    for (const QString& pieza : piezas) {
        todasVacias = todasVacias && pieza.isEmpty();
    }
    // SepararCadena returns at least one piece, so an empty text arrives here as a single empty
    // piece and is left alone.
    if (todasVacias) {
        return;
    }
    QString resultado;
    bool alguna = false;
    for (const QString& pieza : piezas) {
        const QString limpia = trimControls(pieza);
        if (limpia.contains(pStLlave)) {
            continue;
        }
        // The first kept piece goes in without a joiner, so dropping the leading condition leaves
        // no stray AND. From "COD_EMPR = 1 AND X = 2 AND Y = 3" comes "X = 2 AND Y = 3".
        resultado = alguna ? resultado + QStringLiteral(" AND ") + limpia : limpia;
        alguna = true;
    }
    if (alguna) {
        pStTexto = resultado;
    }
}

void TDtmNmPlinz::SepararCadena(const QString& pStTexto, const QString& pStSeparador,
                                QStringList& pSlLista) {
    pSlLista.clear();
    qsizetype start = 0;
    for (qsizetype at = findSeparator(pStTexto, pStSeparador, start); at >= 0;
         at = findSeparator(pStTexto, pStSeparador, start)) {
        pSlLista.append(trimControls(pStTexto.mid(start, at - start)));
        start = at + pStSeparador.size();
    }
    // The rest after the last separator is a piece too; without a separator it is the whole text.
    pSlLista.append(trimControls(pStTexto.mid(start)));
}

qint32 TDtmNmPlinz::NroRegistros(long double Empleado, const QString& Contrato, qint16 Concepto,
                                 zx::DateTime FechaInicial, zx::DateTime FechaFinal) {
    const qint32 concepto = Concepto;
    // Concepts that are not counted return 0 before the shared dataset is touched.
    if (!payslip::countedConcept(*this, concepto)) {
        return 0;
    }

    QryNmPrenoSaldo->close();
    QryNmPrenoSaldo->setCommandText(QString());
    // The statement is set before the parameters because they are looked up by the names it uses.
    QryNmPrenoSaldo->setCommandText(payslip::quantityCountStatement(*this));
    QryNmPrenoSaldo->paramByName(QStringLiteral("COD_EMPR"))
        .setAsInteger(qint32(zx::application().tag()));
    QryNmPrenoSaldo->paramByName(QStringLiteral("COD_EMPL")).setAsFloat(double(Empleado));
    QryNmPrenoSaldo->paramByName(QStringLiteral("NRO_CONT")).setAsString(Contrato);
    QryNmPrenoSaldo->paramByName(QStringLiteral("COD_CONC")).setAsInteger(concepto);
    QryNmPrenoSaldo->paramByName(QStringLiteral("FEC_INIC")).setAsDateTime(FechaInicial);
    QryNmPrenoSaldo->paramByName(QStringLiteral("FEC_FINA")).setAsDateTime(FechaFinal);
    QryNmPrenoSaldo->open();
    return qint32(QryNmPrenoSaldo->fieldByName(QStringLiteral("CAN_REGI")).asFloat());
}
