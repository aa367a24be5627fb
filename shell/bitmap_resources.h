#pragma once

#include <QPixmap>
#include <QString>

// The module's bitmap resources by name. Button glyphs (NOTAS, NOTASB,
// WPFIELD, Fecha, WPQUERY, WsDivPol, WsHora, QBE, WNivel) hold two glyphs side
// by side: up and disabled. An unknown name gives a null pixmap.
QPixmap LoadBitmapResource(const QString& name);
