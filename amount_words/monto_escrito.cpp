#include "amount_words/monto_escrito.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>

#include "platform/runtime/exceptions.h"
#include "platform/runtime/ini_file.h"
#include "platform/runtime/suite_paths.h"

qint16 gSmEmpresa = 0;
QString gStUnidad;
QString gStUnidades;
QString gStCentavos;
QString gStTerminal;
QString gStFormatoCentavo;
QString gArDigitos;

namespace {

const std::array<std::array<QString, 3>, 9> kNumeros = {{
    {"UN", "DIEZ", "CIEN"},
    {"DOS", "VEINTE", "DOSCIENTOS"},
    {"TRES", "TREINTA", "TRESCIENTOS"},
    {"CUATRO", "CUARENTA", "CUATROCIENTOS"},
    {"CINCO", "CINCUENTA", "QUINIENTOS"},
    {"SEIS", "SESENTA", "SEISCIENTOS"},
    {"SIETE", "SETENTA", "SETECIENTOS"},
    {"OCHO", "OCHENTA", "OCHOCIENTOS"},
    {"NUEVE", "NOVENTA", "NOVECIENTOS"},
}};

}  // namespace

// Filled before the first load too, so the words never come out blank.
std::array<std::array<QString, 3>, 9> gArNumeros = kNumeros;

namespace {

enum Lugar { kUnidad = 0, kDecena = 1, kCentena = 2 };

const QString& palabra(int digito, Lugar lugar) {
    return gArNumeros[digito - 1][lugar];
}

// Digit at 1-based place i of the text; places outside it count as 0.
int digitoEn(const QString& digitos, int i) {
    if (i < 1 || i > digitos.size()) {
        return 0;
    }
    const QChar c = digitos.at(i - 1);
    return c >= QLatin1Char('0') && c <= QLatin1Char('9') ? c.unicode() - '0' : 0;
}

// Value of group g of three digits (0 units, 1 thousands, 2 millions, ...) of
// the number held in the first n places.
int grupo(const QString& digitos, int n, int g) {
    int valor = 0;
    for (int k = 2; k >= 0; --k) {
        valor = valor * 10 + digitoEn(digitos, n - 3 * g - k);
    }
    return valor;
}

// Word written after group g, in front of the groups below it. Thousands of
// millions and of billions take "MIL" and leave the scale word to the group
// below them ("DOS MIL QUINIENTOS MILLONES"); "DE" joins a scale word to the
// currency when nothing follows it ("UN MILLON DE PESOS").
QString palabraDeGrupo(const QString& digitos, int n, int g) {
    if (g % 2 == 1) {
        if (grupo(digitos, n, g) != 0) {
            return QStringLiteral("MIL ");
        }
        if (g == 1 && n >= 7 && grupo(digitos, n, 0) == 0) {
            return QStringLiteral("DE ");
        }
        return {};
    }
    const int escala = grupo(digitos, n, g + 1) * 1000 + grupo(digitos, n, g);
    if (escala == 0) {
        return {};
    }
    if (g == 2) {
        return escala == 1 ? QStringLiteral("MILLON ") : QStringLiteral("MILLONES ");
    }
    if (g == 4) {
        return escala == 1 ? QStringLiteral("BILLON ") : QStringLiteral("BILLONES ");
    }
    return {};
}

// Nearest integer, a tie going to the even one.
qint64 redondeoPar(long double x) {
    const long double piso = std::floor(x);
    const long double resto = x - piso;
    qint64 entero = static_cast<qint64>(piso);
    if (resto > 0.5L || (resto == 0.5L && entero % 2 != 0)) {
        ++entero;
    }
    return entero;
}

QString textoCentavos(qint64 centavos) {
    if (centavos == 0) {
        return {};
    }
    if (gStFormatoCentavo == QLatin1String("$U")) {
        return QStringLiteral("CON ") + NumeroEnLetras(CargarDigitos(centavos)) + gStCentavos +
               QLatin1Char(' ');
    }
    // The format is plain text: only its first capital U is replaced, so no
    // other character of a setting can act as a formatting code.
    QString cifra = QString::number(centavos);
    const qsizetype u = gStFormatoCentavo.indexOf(QLatin1Char('U'));
    if (u >= 0) {
        cifra = QString(gStFormatoCentavo).replace(u, 1, cifra);
    }
    return QStringLiteral("CON ") + cifra + QLatin1Char(' ') + gStCentavos + QLatin1Char(' ');
}

QString textoCero() {
    return QStringLiteral("CERO ") + gStUnidades + QLatin1Char(' ') + gStTerminal;
}

}  // namespace

QString TextoOnceADiecinueve(const QString& pStNumero) {
    static const QString kOnceADiecinueve[] = {"ONCE",       "DOCE",      "TRECE",
                                               "CATORCE",    "QUINCE",    "DIECISEIS",
                                               "DIECISIETE", "DIECIOCHO", "DIECINUEVE"};
    bool ok = false;
    const int numero = pStNumero.toInt(&ok);
    if (!ok || numero < 11 || numero > 19) {
        return {};
    }
    return kOnceADiecinueve[numero - 11];
}

qint16 CargarDigitos(qint64 pValor) {
    if (pValor < 0 || static_cast<double>(pValor) >= kMontoEscritoLimite) {
        throw zx::Error(QStringLiteral("El número %1 no se puede escribir en letras: debe estar "
                                       "entre 0 y 999.999.999.999.999.")
                            .arg(pValor));
    }
    gArDigitos = QString::number(pValor);
    return static_cast<qint16>(gArDigitos.size());
}

QString NumeroEnLetras(qint16 pN) {
    const int n = std::clamp<int>(pN, 0, gArDigitos.size());
    const QString& d = gArDigitos;
    QString s;
    QString m;
    int p = 1;
    int g = 0;
    for (int j = n; j >= 1; --j) {
        s = m + s;
        const int digito = digitoEn(d, j);
        if (digito != 0) {
            if (p == 1) {
                if (j > 1 && digitoEn(d, j - 1) == 1) {
                    s = TextoOnceADiecinueve(QString::number(10 + digito)) + QLatin1Char(' ') + s;
                    --j;
                    ++p;
                } else {
                    s = palabra(digito, kUnidad) + QLatin1Char(' ') + s;
                }
            } else if (p == 2) {
                if (digitoEn(d, j + 1) != 0) {
                    s = digito == 2 ? QStringLiteral("VEINTI") + s
                                    : palabra(digito, kDecena) + QStringLiteral(" Y ") + s;
                } else {
                    s = palabra(digito, kDecena) + QLatin1Char(' ') + s;
                }
            } else if (digito == 1) {
                const bool cienExacto = digitoEn(d, j + 1) == 0 && digitoEn(d, j + 2) == 0;
                s = (cienExacto ? QStringLiteral("CIEN ") : QStringLiteral("CIENTO  ")) + s;
            } else {
                s = palabra(digito, kCentena) + QLatin1Char(' ') + s;
            }
        }
        ++p;
        if (p > 3) {
            p = 1;
            ++g;
            m = palabraDeGrupo(d, n, g);
        } else {
            m.clear();
        }
    }
    return s;
}

void CargarTextos() {
    try {
        const QString archivo = zx::mapSuitePath(QStringLiteral("c:\\Varsil\\Version\\textos.ini"));
        if (QFileInfo(archivo).isFile()) {
            const zx::IniFile ini(archivo);
            QString seccion = QStringLiteral("MONTO");
            if (gSmEmpresa != 1) {
                seccion += QString::number(gSmEmpresa);
            }
            QString unidad = ini.readString(seccion, "unidad", "PESO");
            QString unidades = ini.readString(seccion, "unidades", "PESOS");
            QString centavos = ini.readString(seccion, "Centavos", "CENTAVOS");
            QString terminal = ini.readString(seccion, "terminal", "MCTE");
            QString formato = ini.readString(seccion, "formato_centavo", "$U");
            gStUnidad = std::move(unidad);
            gStUnidades = std::move(unidades);
            gStCentavos = std::move(centavos);
            gStTerminal = std::move(terminal);
            gStFormatoCentavo = std::move(formato);
        }
    } catch (...) {
        // Should reading raise, the words of the last good read stay: the
        // amount is printed inside a report, which must go on.
    }
    gArNumeros = kNumeros;
}

QString MontoEscrito(double pDbValor) {
    CargarTextos();
    if (pDbValor == 0) {
        return textoCero();
    }
    if (!std::isfinite(pDbValor) || std::fabs(pDbValor) >= kMontoEscritoLimite) {
        throw zx::Error(QStringLiteral("El monto %1 no se puede escribir en letras: su valor "
                                       "absoluto debe ser menor que 1.000.000.000.000.000.")
                            .arg(QString::number(pDbValor, 'g', 17)));
    }
    const QString signo = pDbValor < 0 ? QStringLiteral("MENOS ") : QString();
    // In extended precision the fraction times 100 is exact, so the tie rule
    // sees the true value of the double.
    const long double valor = std::fabs(static_cast<long double>(pDbValor));
    const long double parteEntera = std::trunc(valor);
    qint64 entero = static_cast<qint64>(parteEntera);
    qint64 centavos = redondeoPar((valor - parteEntera) * 100.0L);
    // 0.996 is one peso, not "CON CIEN CENTAVOS".
    if (centavos == 100) {
        ++entero;
        centavos = 0;
    }
    // What rounds to no cents at all (a leftover of adding up the slip) is zero.
    if (entero == 0 && centavos == 0) {
        return textoCero();
    }
    const QString numero = NumeroEnLetras(CargarDigitos(entero));
    const QString& unidad = entero == 1 ? gStUnidad : gStUnidades;
    return signo + numero + unidad + QLatin1Char(' ') + textoCentavos(centavos) + QLatin1Char(' ') +
           gStTerminal + QStringLiteral(" *****");
}
