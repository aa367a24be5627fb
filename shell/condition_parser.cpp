/*
 * Tokenises the whole text into parametros first, then moves the AND condition out of that list
 * and back into condicion.
 */
#include "shell/condition_parser.h"

void ParsearCondicion(QString& condicion, QStringList& parametros) {
    parametros = QStringList();
    QString rest = condicion.trimmed();
    while (!rest.isEmpty()) {
        QString token;
        if (rest.startsWith(QLatin1Char('"'))) {
            const int close = int(rest.indexOf(QLatin1Char('"'), 1));
            // Without a closing quote the token takes the rest of the text.
            token = close < 0 ? rest.mid(1) : rest.mid(1, close - 1);
            rest = close < 0 ? QString() : rest.mid(close + 1);
        } else {
            const int blank = int(rest.indexOf(QLatin1Char(' ')));
            token = blank < 0 ? rest : rest.left(blank);
            rest = blank < 0 ? QString() : rest.mid(blank + 1);
        }
        parametros << token.trimmed();
        rest = rest.trimmed();
    }
    condicion.clear();
    // Walking backwards keeps the indices valid after takeAt and lets the earliest match be
    // written last: "AND A=1" 5 "AND B=2" leaves AND A=1 in condicion and only 5 in parametros.
    for (int i = int(parametros.size()) - 1; i >= 0; --i) {
        if (parametros.at(i).toUpper().startsWith(QLatin1String("AND"))) {
            condicion = parametros.takeAt(i);
        }
    }
}
