/*
 * Month and year steps are reduced to ComponerFecha, which normalises the month and clips the day
 * before encoding; the first and last day of a month build on the same path.
 */
#include "shell/date_helpers.h"

#include "platform/runtime/exceptions.h"

zx::DateTime PrimerDiaMes(zx::DateTime fecha) {
    int year, month, day;
    fecha.decodeDate(year, month, day);
    return zx::DateTime::encodeDate(year, month, 1);
}

zx::DateTime UltimoDiaMes(zx::DateTime fecha) {
    // One day before the first of the next month: 31 January 2023 steps to 28 February, goes back
    // to 1 February, and less one day gives 31 January.
    return PrimerDiaMes(SumaAFecha(1, QLatin1Char('m'), fecha, false)) - 1.0;
}

zx::DateTime SumaAFecha(qint16 cantidad, QChar unidad, zx::DateTime fecha, bool desdeDiaSiguiente) {
    // The shift comes before the unit is applied, so a month or year step starts from the
    // following day.
    if (desdeDiaSiguiente) {
        fecha = fecha + 1.0;
    }
    const char unit = unidad.toLatin1();
    const char upper = unit >= 'a' && unit <= 'z' ? char(unit - 'a' + 'A') : unit;
    int year, month, day;
    switch (upper) {
        case 'D':
            return fecha + double(cantidad);
        case 'S':
            return fecha + 7.0 * cantidad;
        case 'M':
            fecha.decodeDate(year, month, day);
            return ComponerFecha(quint16(year), qint16(month + cantidad), quint16(day));
        case 'A':
        case 'Y':
            fecha.decodeDate(year, month, day);
            return ComponerFecha(quint16(year + cantidad), qint16(month), quint16(day));
        default:
            throw zx::Error(QStringLiteral("Unidad de Tiempo inválida para la función SumaAFecha"));
    }
}

zx::DateTime ComponerFecha(quint16 anio, qint16 mes, quint16 dia) {
    // The direction is fixed before the loop, and month 0 counts backwards: month 0 of 2024
    // becomes December 2023, month 14 of 2023 becomes February 2024.
    const int step = mes == 0 ? -1 : (mes > 0 ? 1 : -1);
    while (mes < 1 || mes > 12) {
        anio = quint16(anio + step);
        mes = qint16(mes - 12 * step);
    }
    // Needs the year already carried, since the leap test depends on it. Days above 31 are not
    // clipped and reach encodeDate as they are.
    if (mes == 2 && dia >= 29 && dia <= 31) {
        dia = EsBisiesto(anio) ? 29 : 28;
    } else if ((mes == 4 || mes == 6 || mes == 9 || mes == 11) && dia == 31) {
        dia = 30;
    }
    return zx::DateTime::encodeDate(anio, mes, dia);
}

bool EsBisiesto(quint16 anio) {
    return anio % 4 == 0 && (anio % 100 != 0 || anio % 400 == 0);
}
