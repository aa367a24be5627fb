#pragma once

#include <QString>
#include <QtGlobal>
#include <array>

// Net amounts of the pay slips written out in upper-case Spanish words, with
// the currency words of the current company from the suite's textos.ini
// (section "MONTO" for company 1, "MONTO<code>" for the others).
//
// Unit state, shared by every call and rewritten at every call; main thread
// only.

// Company whose currency words are used; the selection form writes it on
// every company change.
extern qint16 gSmEmpresa;

extern QString gStUnidad;          // singular currency word, for a whole part of one
extern QString gStUnidades;        // currency word after the number
extern QString gStCentavos;        // cents word
extern QString gStTerminal;        // closing word before the asterisks
extern QString gStFormatoCentavo;  // "$U": cents in words; else the first 'U' stands for them

// Number words by digit 1..9 (row 0 is digit 1): unit, tens and hundreds word.
extern std::array<std::array<QString, 3>, 9> gArNumeros;

// Decimal digits of the number being spelled, most significant first.
extern QString gArDigitos;

// Largest whole part that can be spelled is 999 999 999 999 999.
inline constexpr double kMontoEscritoLimite = 1e15;

// The amount in words, e.g. "UN MIL PESOS  MCTE *****". Raises zx::Error when
// the whole part is 10^15 or more (or the amount is not a number).
QString MontoEscrito(double pDbValor);

// Loads the currency words of gSmEmpresa's section and the word table. A
// missing file leaves the words as they are; nothing raises.
void CargarTextos();

// Writes the digits of a whole value below 10^15 into gArDigitos and returns
// their count ("0" for zero). Raises zx::Error outside that range.
qint16 CargarDigitos(qint64 pValor);

// Words of the number held in the first pN digits of gArDigitos, each word
// followed by one blank; empty for pN of 0.
QString NumeroEnLetras(qint16 pN);

// "ONCE" to "DIECINUEVE" for "11" to "19"; empty for any other text.
QString TextoOnceADiecinueve(const QString& pStNumero);
