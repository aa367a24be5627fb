#pragma once

#include <QString>
#include <QStringList>

// Cuts the host's condition text into tokens (blanks separate them; a token
// in double quotes may hold blanks) and keeps in condicion the first token in
// text order that begins with AND in any letter case, or empty; the other
// tokens go to parametros in their order.
void ParsearCondicion(QString& condicion, QStringList& parametros);
