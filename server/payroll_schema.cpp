/*
 * Keeps a description of the payroll and ZX_* tables in memory and turns it into DDL text for
 * either engine. The description is built once, on first use, and from then on lookups, CREATE
 * statements and DROP statements all walk that same constant vector, so a column added there
 * reaches all of them. Statement builders only return text. createSchema and dropSchema take the
 * dialect from the connection's driver and hand the finished list to one runner, which executes it
 * as a single transaction. Tables must be created before their indexes, and the order of the
 * catalogue is the order of the statements.
 */
#include "server/payroll_schema.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

namespace zx::server {

namespace {

// One-letter forms keep the catalogue rows short. A row reads name, kind, size, required, so
// {"cod_empl", F, 0, true} is a required float; the 0 is there only because required comes after
// size in ColumnDef.
constexpr auto S = ColumnKind::SmallInt;
constexpr auto I = ColumnKind::Integer;
constexpr auto F = ColumnKind::Float;
constexpr auto T = ColumnKind::Text;
constexpr auto X = ColumnKind::Fixed;
constexpr auto D = ColumnKind::DateTime;
constexpr auto B = ColumnKind::Blob;

// The pre-payroll and the accumulated payroll share one layout, in the order
// in which "select *" must return it.
std::vector<ColumnDef> movementColumns() {
    // Only cod_empr, cod_empl, nro_cont, cod_conc and fec_acum are required; the rest may be NULL.
    // The mixed letter case does not matter to queries: names go into the DDL unquoted, so
    // PostgreSQL folds COD_CARG to cod_carg, while SQLite keeps the spelling and matches without
    // regard to case.
    return {
        {"cod_empr", S, 0, true},  {"rmt_nomi", I},          {"cod_empl", F, 0, true},
        {"nro_cont", T, 12, true}, {"tip_sala", T, 1},       {"cod_tnom", S},
        {"cod_cenp", S},           {"cod_conc", S, 0, true}, {"sec_conc", S},
        {"cod_acum", S},           {"num_cuot", S},          {"tip_nomi", T, 1},
        {"per_acum", S},           {"mes_acum", S},          {"num_dias", F},
        {"fec_acum", D, 0, true},  {"fec_inic", D},          {"fec_fina", D},
        {"can_acum", F},           {"val_acum", F},          {"val_tota", F},
        {"num_diar", F},           {"val_real", F},          {"cod_arbo", S},
        {"ide_arbo", T, 2},        {"cod_ccos", S},          {"cod_niv1", I},
        {"cod_niv2", I},           {"cod_niv3", I},          {"cod_niv4", I},
        {"cod_niv5", I},           {"cod_niv6", I},          {"cod_niv7", I},
        {"rmt_nive", I},           {"obs_erva", T, 255},     {"act_usua", T, 8},
        {"act_hora", D},           {"act_esta", T, 1},       {"COD_CARG", X, 6},
        {"COD_GPRO", S},           {"COD_TERC", F},          {"IND_PRO1", X, 1},
        {"IND_PRO2", X, 1},        {"IND_PRO3", X, 1},       {"IND_PRO4", X, 1},
        {"IND_PRO5", X, 1},        {"IND_PRO6", X, 1},       {"IND_PRO7", X, 1},
        {"IND_PRO8", X, 1},        {"IND_PRO9", X, 1},       {"IND_PR10", X, 1},
        {"FEC_RES1", D},           {"FEC_RES2", D},          {"FEC_RES3", D},
        {"STR_RES1", X, 20},       {"STR_RES2", X, 20},      {"STR_RES3", X, 20},
        {"VAL_RES1", F},           {"VAL_RES2", F},          {"VAL_RES3", F},
    };
}

// The order of the push_back calls is the order in which tables are created and dropped. No
// foreign keys are declared, so no table depends on another one's place. Each entry gives name,
// columns, primary key and indexes, the last two being optional. Names are string literals, so the
// stored pointers stay valid for the whole run.
std::vector<TableDef> buildCatalogue() {
    std::vector<TableDef> t;
    t.push_back({"GN_EMPRE",
                 {{"cod_empr", S, 0, true},
                  {"ini_empr", X, 10, true},
                  {"nom_empr", X, 80, true},
                  {"bmp_repo", B},
                  {"nit_empr", F, 0, true},
                  {"pai_empr", S}},
                 {"cod_empr"}});
    t.push_back({"AC_NIVEL",
                 {{"cod_empr", S, 0, true},
                  {"cod_nive", X, 2, true},
                  {"nom_nive", X, 40, true},
                  {"nro_nive", S}},
                 {"cod_empr", "cod_nive"}});
    t.push_back({"BI_CARGO",
                 {{"cod_empr", S, 0, true},
                  {"cod_carg", X, 6, true},
                  {"nom_carg", X, 40, true},
                  {"gra_carg", X, 4},
                  {"esc_carg", X, 1},
                  {"sue_basi", F},
                  {"gas_repr", F},
                  {"pri_tecn", F},
                  {"pri_anti", F},
                  {"num_carg", S},
                  {"num_ocup", S},
                  {"cod_nive", X, 2}},
                 {"cod_empr", "cod_carg"}});
    t.push_back({"NM_CONCE",
                 {{"cod_empr", S, 0, true},
                  {"cod_conc", S, 0, true},
                  {"nom_conc", X, 40, true},
                  {"res_sald", X, 1},
                  {"tip_conc", X, 1},
                  {"cod_acum", S}},
                 {"cod_empr", "cod_conc"}});
    // Keyed by cod_empr alone, so a company has at most one row here.
    t.push_back({"NM_PARCO",
                 {{"cod_empr", S, 0, true}, {"cod_pens", S}, {"cod_volu", S}, {"cod_salu", S},
                  {"cod_fons", S},          {"cod_rete", S}, {"cod_vact", S}, {"cod_vacd", S},
                  {"cod_vacr", S},          {"cod_cesa", S}, {"cod_intc", S}, {"cod_inde", S},
                  {"cod_suel", S},          {"cod_con1", S}, {"cod_con2", S}, {"cod_con3", S},
                  {"cod_inte", S},          {"cod_tran", S}, {"cod_alim", S}, {"COD_CSCG", S}},
                 {"cod_empr"}});
    // Banks and social-security entities; a bank's branches are rows of the
    // same table with a branch code other than 0.
    t.push_back({"NM_ENTID",
                 {{"cod_empr", S, 0, true},
                  {"cod_enti", S, 0, true},
                  {"nom_enti", T, 100},
                  {"tip_enti", X, 3, true},
                  {"cod_sucu", S, 0, true}},
                 {"cod_empr", "tip_enti", "cod_enti", "cod_sucu"}});
    t.push_back({"GN_CCOST",
                 {{"cod_empr", S, 0, true}, {"cod_ccos", S, 0, true}, {"nom_ccos", X, 90, true}},
                 {"cod_empr", "cod_ccos"}});
    t.push_back({"NM_CENTP",
                 {{"cod_empr", S, 0, true}, {"cod_cenp", S, 0, true}, {"nom_cenp", X, 40}},
                 {"cod_empr", "cod_cenp"}});
    t.push_back({"NM_TNOMI",
                 {{"cod_empr", S, 0, true}, {"cod_tnom", S, 0, true}, {"nom_tnom", X, 40}},
                 {"cod_empr", "cod_tnom"}});
    // ide_arbo is part of the key, so the same cod_arbo may occur once under each ide_arbo; a join
    // on cod_arbo alone can multiply rows.
    t.push_back({"GN_ARBOL",
                 {{"cod_empr", S, 0, true},
                  {"cod_arbo", S, 0, true},
                  {"ide_arbo", T, 2, true},
                  {"nom_arbo", X, 40},
                  {"can_nive", S},
                  {"cap_fija", X, 1}},
                 {"cod_empr", "cod_arbo", "ide_arbo"}});
    // The names of the level codes of each level of a tree.
    t.push_back({"GN_NIVEL",
                 {{"cod_empr", S, 0, true},
                  {"cod_arbo", S, 0, true},
                  {"ide_arbo", T, 2, true},
                  {"num_nive", S, 0, true},
                  {"cod_nive", S, 0, true},
                  {"IDE_NIVE", T, 2, true},
                  {"nom_nive", X, 90, true}},
                 {"cod_empr", "cod_arbo", "ide_arbo", "num_nive", "cod_nive", "IDE_NIVE"}});
    // The nodes of a tree: rmt_aniv identifies the node, rmt_ante its parent
    // (0 for a level-1 node).
    t.push_back({"GN_ANIVE",
                 {{"cod_empr", S, 0, true},
                  {"cod_arbo", S, 0, true},
                  {"ide_arbo", T, 2, true},
                  {"num_nive", S, 0, true},
                  {"cod_nive", S, 0, true},
                  {"IDE_NIVE", T, 2, true},
                  {"rmt_aniv", I, 0, true},
                  {"rmt_ante", I}},
                 {"rmt_aniv"},
                 {{"gn_anive_arbol", {"cod_empr", "cod_arbo", "ide_arbo", "rmt_aniv"}}}});
    t.push_back({"GN_TERCE",
                 {{"cod_empr", S, 0, true}, {"cod_terc", F, 0, true}, {"nom_terc", X, 40, true}},
                 {"cod_empr", "cod_terc"}});
    t.push_back({"NM_GPROT",
                 {{"cod_empr", S, 0, true}, {"cod_gpro", S, 0, true}, {"nom_gpro", X, 40, true}},
                 {"cod_empr", "cod_gpro"}});
    // cod_empl is a float wherever it occurs in the catalogue. Joins by equality still work for
    // whole-number codes, because a double holds every whole number up to 2^53 exactly.
    t.push_back({"BI_EMPLE",
                 {{"cod_empr", S, 0, true},
                  {"cod_empl", F, 0, true},
                  {"nom_empl", T, 40, true},
                  {"ape_empl", T, 40, true},
                  {"cod_inte", X, 10}},
                 {"cod_empr", "cod_empl"}});
    // nro_cont is varchar here but fixed char in NM_CUENT and NM_NOVED. When SQLite compares two
    // columns without an explicit COLLATE, it uses the left one's collation, so trailing blanks
    // are ignored only if the fixed column stands on the left.
    t.push_back({"NM_CONTR",
                 {{"cod_empr", S, 0, true},
                  {"cod_empl", F, 0, true},
                  {"nro_cont", T, 12, true},
                  {"cod_carg", X, 6},
                  {"cod_ccos", S},
                  {"sue_basi", F},
                  {"tip_sala", T, 1},
                  {"cod_tnom", S},
                  {"cod_cenp", S},
                  {"fec_ingr", D},
                  {"fec_reti", D}},
                 {"cod_empr", "cod_empl", "nro_cont"}});
    // Accounts of a contract: bank accounts (COR, BAN) and social-security
    // affiliations (AFP, EPS, AFC), with the entity held before fec_inic.
    t.push_back({"NM_CUENT",
                 {{"cod_empr", S, 0, true},
                  {"cod_empl", F, 0, true},
                  {"nro_cont", X, 12, true},
                  {"cod_enti", S, 0, true},
                  {"nro_cuen", X, 30},
                  {"tip_enti", X, 3, true},
                  {"cod_sucu", S, 0, true},
                  {"fec_inic", D, 0, true},
                  {"ant_enti", X, 5},
                  {"ant_sucu", X, 10}},
                 {"cod_empr", "cod_empl", "nro_cont", "tip_enti", "cod_enti"}});
    // The key is rmt_hvin alone, so a contract may have several rows, and the index is what finds
    // them by contract. NM_HSUEL is built the same way.
    t.push_back({"BI_HVINT",
                 {{"cod_empr", S, 0, true},
                  {"cod_empl", F, 0, true},
                  {"nro_cont", T, 12, true},
                  {"rmt_hvin", I, 0, true},
                  {"cod_carg", X, 6},
                  {"act_hora", D}},
                 {"rmt_hvin"},
                 {{"bi_hvint_contrato", {"cod_empr", "cod_empl", "nro_cont"}}}});
    t.push_back({"NM_HSUEL",
                 {{"cod_empr", S, 0, true},
                  {"cod_empl", F, 0, true},
                  {"nro_cont", T, 12, true},
                  {"rmt_hsue", I, 0, true},
                  {"fec_nove", D},
                  {"sue_basi", F}},
                 {"rmt_hsue"},
                 {{"nm_hsuel_contrato", {"cod_empr", "cod_empl", "nro_cont"}}}});
    // Novelties: loans and other balance items of a contract, with the
    // balance left after the payment of fec_pago.
    t.push_back({"NM_NOVED",
                 {{"cod_empr", S, 0, true},
                  {"cod_conc", S, 0, true},
                  {"cod_empl", F, 0, true},
                  {"sec_conc", S, 0, true},
                  {"nro_cont", X, 12, true},
                  {"fec_pago", D, 0, true},
                  {"sal_nove", F},
                  {"val_nove", F},
                  {"num_cuot", S}},
                 {"cod_empr", "cod_empl", "nro_cont", "cod_conc", "sec_conc", "fec_pago"}});
    // The empty braces stand for no primary key and put the next list into indexes. Without a key
    // the engine accepts repeated movements, so a load that runs twice doubles the rows. One index
    // serves searches by company and date, the other by contract and concept.
    t.push_back({"NM_PRENO",
                 movementColumns(),
                 {},
                 {{"nm_preno_fecha", {"cod_empr", "fec_acum"}},
                  {"nm_preno_contrato", {"cod_empr", "cod_empl", "nro_cont", "cod_conc"}}}});
    // Same shape as NM_PRENO, but the index names must differ: they share one namespace per schema
    // on PostgreSQL and per database on SQLite.
    t.push_back({"NM_ACUMU",
                 movementColumns(),
                 {},
                 {{"nm_acumu_fecha", {"cod_empr", "fec_acum"}},
                  {"nm_acumu_contrato", {"cod_empr", "cod_empl", "nro_cont", "cod_conc"}}}});

    // The ZX_ prefix is what makes isServerTable put this table and those below into the server's
    // schema, so a new server table needs it too. cla_usua is varchar, so PostgreSQL returns the
    // hash without the padding a fixed column would add.
    t.push_back({"ZX_USUAR",
                 {{"cod_usua", T, 20, true},
                  {"nom_usua", T, 80, true},
                  {"cla_usua", T, 128, true},
                  {"tip_usua", X, 1, true},
                  {"blo_usua", X, 1, true},
                  {"men_bloq", T, 255},
                  {"ing_menu", X, 1, true}},
                 {"cod_usua"}});
    t.push_back({"ZX_USEMP",
                 {{"cod_usua", T, 20, true}, {"cod_empr", S, 0, true}},
                 {"cod_usua", "cod_empr"}});
    // The key allows one row per user and module, so a right is changed by updating that row; a
    // second insert fails.
    t.push_back({"ZX_DEREC",
                 {{"cod_usua", T, 20, true}, {"cod_prog", T, 20, true}, {"acc_prog", X, 1, true}},
                 {"cod_usua", "cod_prog"}});
    // rmt_nota is a plain integer, so an insert has to supply it: PostgreSQL refuses a row without
    // it. SQLite would fill it in by itself, because a lone integer primary key is its rowid.
    t.push_back({"ZX_NOTAS",
                 {{"rmt_nota", I, 0, true},
                  {"nom_form", T, 40, true},
                  {"cod_usua", T, 20},
                  {"tex_nota", T, 2000},
                  {"fec_nota", D}},
                 {"rmt_nota"},
                 {{"zx_notas_forma", {"nom_form"}}}});
    // The primary key list stays empty because typeText already writes "primary key" into the
    // Identity column's type. Naming rmt_sali here as well would give the table two primary keys,
    // which both engines refuse.
    t.push_back({"ZX_SALID",
                 {{"rmt_sali", ColumnKind::Identity, 0, true},
                  {"cod_usua", T, 20},
                  {"cod_prog", T, 20},
                  {"cod_empr", S},
                  {"fec_sali", D}}});
    return t;
}

// Gives the type part of a column definition; "not null" is added by createTableStatements. For
// instance {"cod_carg", X, 6} becomes "char(6)" on PostgreSQL and "char(6) collate rtrim" on
// SQLite.
QString typeText(const ColumnDef& c, Dialect d) {
    const bool pg = d == Dialect::PostgreSQL;
    switch (c.kind) {
        case ColumnKind::SmallInt:
            return QStringLiteral("smallint");
        case ColumnKind::Integer:
            return QStringLiteral("integer");
        case ColumnKind::Float:
            return pg ? QStringLiteral("double precision") : QStringLiteral("double");
        case ColumnKind::Text:
            // SQLite parses the length but does not enforce it, so an overlong value that
            // PostgreSQL refuses is stored there.
            return QStringLiteral("varchar(%1)").arg(c.size);
        case ColumnKind::Fixed:
            return pg ? QStringLiteral("char(%1)").arg(c.size)
                      : QStringLiteral("char(%1) collate rtrim").arg(c.size);
        case ColumnKind::DateTime:
            // On SQLite this name gives the column numeric affinity, but ISO date text does not
            // look like a number and is therefore kept as text.
            return QStringLiteral("timestamp");
        case ColumnKind::Blob:
            return pg ? QStringLiteral("bytea") : QStringLiteral("blob");
        case ColumnKind::Identity:
            // "by default" lets an insert on PostgreSQL give its own number. SQLite allows
            // autoincrement only on a column declared exactly "integer primary key", and with it
            // does not reuse the numbers of deleted rows.
            return pg ? QStringLiteral("integer generated by default as identity primary key")
                      : QStringLiteral("integer primary key autoincrement");
    }
    // Every kind returns inside the switch. There is no default label, so a compiler that checks
    // enum switches can point out a new kind without a type text.
    return {};
}

// Column list for keys and indexes: {"cod_empr", "cod_conc"} becomes "cod_empr, cod_conc".
QString joined(const std::vector<const char*>& names) {
    QStringList list;
    for (const char* n : names) {
        list << QString::fromLatin1(n);
    }
    return list.join(QStringLiteral(", "));
}

// Runs the statements in order, all or nothing; this works for DDL because both engines can roll
// back CREATE and DROP. The connection must not be inside a transaction already. An empty list
// succeeds and changes nothing, and error may be null.
bool runAll(QSqlDatabase& db, const QStringList& statements, QString* error) {
    if (!db.transaction()) {
        if (error) {
            *error = db.lastError().text();
        }
        return false;
    }
    QSqlQuery q(db);
    for (const QString& s : statements) {
        if (!q.exec(s)) {
            // The message is taken before the rollback and starts with the failed statement, since
            // the engine's text alone may not show which table it was.
            if (error) {
                *error = s + QStringLiteral(": ") + q.lastError().text();
            }
            // Releases the query's statement first, so that nothing of it is still open on the
            // connection when the transaction ends.
            q.finish();
            db.rollback();
            return false;
        }
    }
    q.finish();
    if (!db.commit()) {
        if (error) {
            *error = db.lastError().text();
        }
        // A failed commit can leave the transaction open, for example when another SQLite
        // connection holds a lock; the rollback returns the connection to a usable state.
        db.rollback();
        return false;
    }
    return true;
}

}  // namespace

// Built on the first call; C++ guarantees that threads arriving together wait for one
// construction. The vector is never changed afterwards, so pointers returned by findTable and
// columnType stay valid and can be shared between threads.
const std::vector<TableDef>& payrollTables() {
    static const std::vector<TableDef> tables = buildCatalogue();
    return tables;
}

// Expects the bare name: "zx_usuar" finds ZX_USUAR, but "zx.zx_usuar" finds nothing, because the
// catalogue stores names without a schema.
const TableDef* findTable(QStringView table) {
    for (const TableDef& t : payrollTables()) {
        if (table.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0) {
            return &t;
        }
    }
    return nullptr;
}

// An unknown table and an unknown column both give nullptr, so the caller cannot tell them apart.
// The column must come without a table alias or quotes.
const ColumnDef* columnType(QStringView table, QStringView column) {
    const TableDef* t = findTable(table);
    if (!t) {
        return nullptr;
    }
    for (const ColumnDef& c : t->columns) {
        if (column.compare(QLatin1String(c.name), Qt::CaseInsensitive) == 0) {
            return &c;
        }
    }
    return nullptr;
}

// Everything that is not exactly "QPSQL" counts as SQLite, including a connection without a
// driver.
Dialect dialectOf(const QSqlDatabase& db) {
    return db.driverName() == QLatin1String("QPSQL") ? Dialect::PostgreSQL : Dialect::SQLite;
}

bool isServerTable(const TableDef& table) {
    return qstrnicmp(table.name, "ZX_", 3) == 0;
}

// ZX_USUAR becomes "zx.ZX_USUAR" on PostgreSQL and stays "ZX_USUAR" on SQLite. Payroll tables are
// never qualified, so on PostgreSQL the session's search path decides where they are created and
// found.
QString qualifiedName(const TableDef& table, Dialect dialect) {
    const QString name = QString::fromLatin1(table.name);
    if (dialect == Dialect::PostgreSQL && isServerTable(table))
        return QLatin1String(kServerSchema) + QLatin1Char('.') + name;
    return name;
}

// A known name comes back in the catalogue's spelling; a name outside the catalogue comes back
// unchanged, without a schema even if it starts with ZX_.
QString qualifiedName(const char* table, Dialect dialect) {
    const TableDef* t = findTable(QString::fromLatin1(table));
    return t ? qualifiedName(*t, dialect) : QString::fromLatin1(table);
}

// The schema comes first because the ZX_* tables are created inside it. It may already exist,
// since dropStatements leaves it in place; the tables have no such allowance, so creating over an
// existing one fails.
QStringList createTableStatements(Dialect dialect) {
    QStringList out;
    if (dialect == Dialect::PostgreSQL)
        out << QStringLiteral("create schema if not exists %1").arg(QLatin1String(kServerSchema));
    for (const TableDef& t : payrollTables()) {
        QStringList parts;
        for (const ColumnDef& c : t.columns) {
            QString line = QString::fromLatin1(c.name) + QLatin1Char(' ') + typeText(c, dialect);
            // An Identity column is already a primary key, which rules out NULL, so the clause is
            // left off.
            if (c.required && c.kind != ColumnKind::Identity) {
                line += QStringLiteral(" not null");
            }
            parts << line;
        }
        // Skipped for the two movement tables, which have no key, and for ZX_SALID, whose key is
        // part of its column type.
        if (!t.primaryKey.empty()) {
            parts << QStringLiteral("primary key (%1)").arg(joined(t.primaryKey));
        }
        // Both values go into one arg call, which replaces them in a single pass, so nothing
        // inside the first can be taken for a placeholder. ZX_USEMP on PostgreSQL gives "create
        // table zx.ZX_USEMP" with two "not null" columns and "primary key (cod_usua, cod_empr)".
        out << QStringLiteral("create table %1 (\n  %2\n)")
                   .arg(qualifiedName(t, dialect), parts.join(QStringLiteral(",\n  ")));
    }
    return out;
}

QStringList createIndexStatements(Dialect dialect) {
    QStringList out;
    for (const TableDef& t : payrollTables()) {
        for (const IndexDef& i : t.indexes) {
            // Only the table is qualified: PostgreSQL puts an index into its table's schema and
            // does not accept a schema in the index name here.
            out << QStringLiteral("create index %1 on %2 (%3)")
                       .arg(QString::fromLatin1(i.name), qualifiedName(t, dialect),
                            joined(i.columns));
        }
    }
    return out;
}

QStringList createStatements(Dialect dialect) {
    return createTableStatements(dialect) + createIndexStatements(dialect);
}

// Needs a database without any of these tables: one that exists already makes its statement fail
// and undoes the whole run.
bool createSchema(QSqlDatabase& db, QString* error) {
    return runAll(db, createStatements(dialectOf(db)), error);
}

// Leaves out tables that are not there, because one failing DROP would undo the whole transaction
// in dropSchema. Indexes have no statements of their own, since they go with their table.
QStringList dropStatements(const QSqlDatabase& db) {
    const QStringList existing = db.tables();
    QStringList statements;
    for (const TableDef& t : payrollTables()) {
        const QString name = qualifiedName(t, dialectOf(db));
        // Letter case is ignored because PostgreSQL reports the unquoted names in lower case. Its
        // Qt driver lists tables outside public with their schema, so "zx.zx_usuar" matches the
        // qualified "zx.ZX_USUAR".
        if (existing.contains(name, Qt::CaseInsensitive)) {
            statements << QStringLiteral("drop table %1").arg(name);
        }
    }
    return statements;
}

// Succeeds on a database that has none of the tables, since the list is then empty.
bool dropSchema(QSqlDatabase& db, QString* error) {
    return runAll(db, dropStatements(db), error);
}

}  // namespace zx::server
