#pragma once

#include <QChar>
#include <QtGlobal>

#include "platform/runtime/date_time.h"

// Date arithmetic on month boundaries, as the suite's general helper unit
// has it. Results that are dates come out at midnight.

zx::DateTime PrimerDiaMes(zx::DateTime fecha);
zx::DateTime UltimoDiaMes(zx::DateTime fecha);

// Adds count units to a date: "D" days and "S" weeks keep the time of day;
// "M" months and "A"/"Y" years keep the day where the month allows it and drop
// the time. Small letters count as capitals; any other unit raises Error.
zx::DateTime SumaAFecha(qint16 cantidad, QChar unidad, zx::DateTime fecha, bool desdeDiaSiguiente);

// A month outside 1..12 is carried into the year; a day beyond the month's
// end is brought back to it. An impossible date raises ConversionError.
zx::DateTime ComponerFecha(quint16 anio, qint16 mes, quint16 dia);

bool EsBisiesto(quint16 anio);
