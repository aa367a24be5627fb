#include <QBuffer>
#include <QImage>
#include <tuple>

#include "server/demo_catalogue.h"
#include "server/demo_rows.h"

namespace zx::server::seeding {

const std::vector<PositionDef>& demoPositions() {
    static const std::vector<PositionDef> positions = {
        {"GER001", "GERENTE GENERAL", "01", "G1", 14000000, 10, false},
        {"DIR001", "DIRECTOR FINANCIERO", "01", "D1", 9500000, 10, false},
        {"PRO001", "PROFESIONAL DE NÓMINA", "02", "P2", 4200000, 10, false},
        {"PRO002", "INGENIERO DE PROCESOS", "02", "P2", 5200000, 20, false},
        {"PRO003", "ANALISTA DE SISTEMAS", "02", "P1", 4800000, 50, false},
        {"TEC001", "TÉCNICO DE MANTENIMIENTO", "03", "T2", 2600000, 20, true},
        {"TEC002", "TÉCNICO CONTABLE", "03", "T1", 2300000, 10, false},
        {"ASI001", "AUXILIAR ADMINISTRATIVO", "04", "A2", 1750000, 10, false},
        {"ASI002", "ASESOR COMERCIAL", "04", "A1", 1900000, 30, false},
        {"OPE001", "OPERARIO DE PRODUCCIÓN", "05", "O1", 1450000, 20, true},
        {"OPE002", "CONDUCTOR DE REPARTO", "05", "O2", 1600000, 40, true},
        // Its level is missing from the level table on purpose.
        {"AUX999", "APRENDIZ SENA", "06", "X1", 1300000, 20, true},
    };
    return positions;
}

const std::vector<TreeNodeDef>& demoTreeNodes() {
    static const std::vector<TreeNodeDef> nodes = {
        {1, 0, 1, 1, -1, "GERENCIA GENERAL"},
        {1, 1, 2, 10, 0, "GERENCIA ADMINISTRATIVA"},
        {1, 2, 2, 20, 0, "GERENCIA DE OPERACIONES"},
        {1, 3, 3, 101, 1, "TALENTO HUMANO"},
        {1, 4, 3, 102, 1, "CONTABILIDAD Y TESORERÍA"},
        {1, 5, 3, 201, 2, "PRODUCCIÓN"},
        {1, 6, 3, 202, 2, "MANTENIMIENTO"},
        {2, 0, 1, 1, -1, "COLOMBIA"},
        {2, 1, 2, 1, 0, "REGIÓN ANDINA"},
        {2, 2, 2, 2, 0, "REGIÓN CARIBE"},
        {2, 3, 3, 11, 1, "CUNDINAMARCA"},
        {2, 4, 3, 15, 1, "ANTIOQUIA"},
        {2, 5, 3, 21, 2, "ATLÁNTICO"},
        {2, 6, 4, 31, 3, "BOGOTÁ D.C."},
        {2, 7, 4, 32, 4, "MEDELLÍN"},
        {2, 8, 4, 33, 5, "BARRANQUILLA"},
        {2, 9, 5, 41, 6, "LOCALIDAD DE CHAPINERO"},
        {2, 10, 5, 42, 7, "COMUNA EL POBLADO"},
        {2, 11, 6, 51, 9, "SEDE CALLE 72"},
        {2, 12, 6, 52, 10, "SEDE MILLA DE ORO"},
        {2, 13, 7, 61, 11, "PISO 5 - NÓMINA Y PRESTACIONES"},
        {2, 14, 7, 62, 12, "PISO 2 - ATENCIÓN AL CLIENTE"},
        {3, 0, 1, 1, -1, "ÁREA COMERCIAL"},
        {3, 1, 1, 2, -1, "ÁREA TÉCNICA"},
        {3, 2, 1, 3, -1, "ÁREA DE APOYO"},
        {4, 0, 1, 1, -1, "ACTIVOS"},
        {4, 1, 2, 11, 0, "DISPONIBLE"},
    };
    return nodes;
}

const std::vector<std::vector<int>>& placementNodes() {
    static const std::vector<std::vector<int>> nodes = {{3, 4, 5, 6, 2}, {13, 14, 8}, {0, 1, 2}};
    return nodes;
}

int nodeId(int company, int tree, int index) {
    return company * 1000 + tree * 100 + index;
}

namespace {

const TreeNodeDef& node(int tree, int index) {
    for (const TreeNodeDef& n : demoTreeNodes()) {
        if (n.tree == tree && n.index == index) {
            return n;
        }
    }
    throw SeedFailure(QStringLiteral("nodo %1/%2 inexistente").arg(tree).arg(index));
}

const char* treeKind(int tree) {
    return tree == 4 ? "CO" : "BI";
}

// A small banner: a diagonal blend in the company's colours with a disc.
QByteArray drawLogo(QRgb from, QRgb to) {
    QImage image(160, 60, QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double t = double(x + y) / double(image.width() + image.height());
            auto mix = [t](int a, int b) { return int(a + (b - a) * t); };
            QRgb colour = qRgb(mix(qRed(from), qRed(to)), mix(qGreen(from), qGreen(to)),
                               mix(qBlue(from), qBlue(to)));
            const int dx = x - 30;
            const int dy = y - 30;
            if (dx * dx + dy * dy <= 20 * 20) {
                colour = qRgb(255, 255, 255);
            }
            image.setPixel(x, y, colour);
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!image.save(&buffer, "BMP")) {
        throw SeedFailure(QStringLiteral("no se pudo dibujar el logo"));
    }
    return bytes;
}

void seedCodeTables(SeedContext& c, int company) {
    const QVariant e = company;

    TableWriter levels(c.db, "AC_NIVEL", {"cod_empr", "cod_nive", "nom_nive", "nro_nive"});
    levels.add({e, "01", "DIRECTIVO", 1});
    levels.add({e, "02", "PROFESIONAL", 2});
    levels.add({e, "03", "TÉCNICO", 3});
    levels.add({e, "04", "ASISTENCIAL", 4});
    levels.add({e, "05", "OPERATIVO", 5});
    levels.finish();

    TableWriter positions(c.db, "BI_CARGO",
                          {"cod_empr", "cod_carg", "nom_carg", "gra_carg", "esc_carg", "sue_basi",
                           "gas_repr", "pri_tecn", "pri_anti", "num_carg", "num_ocup", "cod_nive"});
    for (const PositionDef& p : demoPositions()) {
        const bool top = QByteArray(p.level) == "01";
        positions.add({e, p.code, QString::fromUtf8(p.name), p.grade, top ? "A" : "B", p.salary,
                       top ? p.salary * 0.1 : 0.0, 0.0, 0.0, top ? 1 : 20, 0, p.level});
    }
    positions.finish();

    struct Concept {
        int code;
        const char* name;
        const char* balance;
        const char* type;
    };
    const std::vector<Concept> concepts = {
        {1, "SUELDO BÁSICO", "N", "I"},
        {2, "AUXILIO DE TRANSPORTE", "N", "I"},
        {3, "HORAS EXTRAS DIURNAS", "N", "I"},
        {4, "RECARGO NOCTURNO", "N", "I"},
        {5, "BONIFICACIÓN POR DESEMPEÑO", "N", "I"},
        {6, "AUXILIO DE ALIMENTACIÓN", "N", "I"},
        {20, "VACACIONES DISFRUTADAS", "N", "I"},
        {21, "VACACIONES EN DINERO", "N", "I"},
        {22, "REINTEGRO DE VACACIONES", "N", "D"},
        {30, "CESANTÍAS", "N", "I"},
        {31, "INTERESES SOBRE CESANTÍAS", "N", "I"},
        {32, "INDEMNIZACIÓN", "N", "I"},
        {50, "APORTE SALUD", "N", "D"},
        {51, "APORTE PENSIÓN", "N", "D"},
        {52, "FONDO DE SOLIDARIDAD PENSIONAL", "N", "D"},
        {53, "RETENCIÓN EN LA FUENTE", "N", "D"},
        {54, "APORTE VOLUNTARIO A PENSIÓN", "N", "D"},
        {60, "PRÉSTAMO EMPRESA", "S", "D"},
        {61, "LIBRANZA BANCARIA", "S", "D"},
        {62, "CUOTA SINDICAL", "N", "D"},
        {63, "FONDO DE EMPLEADOS", "N", "D"},
        {80, "CONTRIBUCIÓN SOLIDARIA", "N", "D"},
    };
    TableWriter conce(c.db, "NM_CONCE",
                      {"cod_empr", "cod_conc", "nom_conc", "res_sald", "tip_conc", "cod_acum"});
    for (const Concept& k : concepts) {
        conce.add({e, k.code, QString::fromUtf8(k.name), k.balance, k.type,
                   k.code == 3 || k.code == 4 ? 1 : 0});
    }
    conce.finish();

    TableWriter parco(
        c.db, "NM_PARCO",
        {"cod_empr", "cod_pens", "cod_volu", "cod_salu", "cod_fons", "cod_rete", "cod_vact",
         "cod_vacd", "cod_vacr", "cod_cesa", "cod_intc", "cod_inde", "cod_suel", "cod_con1",
         "cod_con2", "cod_con3", "cod_inte", "cod_tran", "cod_alim", "COD_CSCG"});
    parco.add({e, 51, 54, 50, 52, 53, 20, 21, 22, 30, 31, 32, 1, 3, 4, 5, 0, 2, 6, 80});
    parco.finish();

    TableWriter entid(c.db, "NM_ENTID",
                      {"cod_empr", "cod_enti", "nom_enti", "tip_enti", "cod_sucu"});
    const std::vector<std::tuple<int, const char*, const char*, int>> entities = {
        {1, "BANCO DE BOGOTÁ", "BAN", 0},
        {1, "BANCO DE BOGOTÁ - OFICINA CHAPINERO", "BAN", 1},
        {1, "BANCO DE BOGOTÁ - OFICINA CENTRO INTERNACIONAL", "BAN", 2},
        {2, "BANCOLOMBIA", "BAN", 0},
        {2, "BANCOLOMBIA - SUCURSAL UNICENTRO", "BAN", 1},
        {2, "BANCOLOMBIA - SUCURSAL CALI NORTE", "BAN", 2},
        {3, "BANCO DAVIVIENDA", "BAN", 0},
        {3, "BANCO DAVIVIENDA - OFICINA EL POBLADO", "BAN", 1},
        {4, "CORPORACIÓN DE AHORRO Y VIVIENDA COLPATRIA", "COR", 0},
        {4, "COLPATRIA - OFICINA BARRANQUILLA", "COR", 1},
        {10, "PORVENIR", "AFP", 0},
        {11, "PROTECCIÓN", "AFP", 0},
        {12, "COLFONDOS", "AFP", 0},
        {13, "COLPENSIONES", "AFP", 0},
        {20, "EPS SANITAS", "EPS", 0},
        {21, "EPS SURA", "EPS", 0},
        {22, "NUEVA EPS", "EPS", 0},
        {23, "COMPENSAR EPS", "EPS", 0},
        {30, "AFC BANCOLOMBIA", "AFC", 0},
    };
    for (const auto& [code, name, type, branch] : entities) {
        entid.add({e, code, QString::fromUtf8(name), type, branch});
    }
    entid.finish();

    TableWriter ccost(c.db, "GN_CCOST", {"cod_empr", "cod_ccos", "nom_ccos"});
    ccost.add({e, 10, "ADMINISTRACIÓN Y FINANZAS"});
    ccost.add({e, 20, "PRODUCCIÓN"});
    ccost.add({e, 30, "VENTAS Y MERCADEO"});
    ccost.add({e, 40, "LOGÍSTICA Y DISTRIBUCIÓN"});
    ccost.add(
        {e, 50, "INVESTIGACIÓN, DESARROLLO E INNOVACIÓN DE PRODUCTOS Y PROCESOS INDUSTRIALES"});
    ccost.finish();

    TableWriter centp(c.db, "NM_CENTP", {"cod_empr", "cod_cenp", "nom_cenp"});
    centp.add({e, 1, company == 1 ? "SEDE PRINCIPAL BOGOTÁ" : "SEDE PRINCIPAL BARRANQUILLA"});
    centp.add({e, 2, company == 1 ? "PLANTA YUMBO" : "BODEGA CARTAGENA"});
    centp.add({e, 3, "OFICINA MEDELLÍN"});
    centp.finish();

    TableWriter tnomi(c.db, "NM_TNOMI", {"cod_empr", "cod_tnom", "nom_tnom"});
    tnomi.add({e, 1, "NÓMINA QUINCENAL"});
    tnomi.add({e, 2, "NÓMINA MENSUAL"});
    tnomi.finish();

    TableWriter terce(c.db, "GN_TERCE", {"cod_empr", "cod_terc", "nom_terc"});
    terce.add({e, kNitBancolombia, "BANCOLOMBIA S.A."});
    terce.add({e, kNitFondoEmpleados, "FONDO DE EMPLEADOS FEVALLE"});
    terce.add({e, kNitSindicato, "SINDICATO DE TRABAJADORES INDUSTRIALES"});
    terce.add({e, kNitImpuestos, "DIAN - IMPUESTOS Y ADUANAS NACIONALES"});
    terce.finish();

    TableWriter gprot(c.db, "NM_GPROT", {"cod_empr", "cod_gpro", "nom_gpro"});
    gprot.add({e, 1, "PROTOTIPO ADMINISTRATIVO"});
    gprot.add({e, 2, "PROTOTIPO OPERATIVO"});
    gprot.add({e, 3, "PROTOTIPO COMERCIAL"});
    gprot.finish();

    TableWriter arbol(c.db, "GN_ARBOL",
                      {"cod_empr", "cod_arbo", "ide_arbo", "nom_arbo", "can_nive", "cap_fija"});
    arbol.add({e, 1, "BI", "ESTRUCTURA ORGANIZACIONAL", 3, "S"});
    arbol.add({e, 2, "BI", "ESTRUCTURA GEOGRÁFICA", 7, "N"});
    arbol.add({e, 3, "BI", "ÁREAS FUNCIONALES", 1, "N"});
    arbol.add({e, 4, "CO", "ESTRUCTURA CONTABLE", 2, "N"});
    arbol.finish();

    TableWriter nivel(
        c.db, "GN_NIVEL",
        {"cod_empr", "cod_arbo", "ide_arbo", "num_nive", "cod_nive", "IDE_NIVE", "nom_nive"});
    TableWriter anive(c.db, "GN_ANIVE",
                      {"cod_empr", "cod_arbo", "ide_arbo", "num_nive", "cod_nive", "IDE_NIVE",
                       "rmt_aniv", "rmt_ante"});
    for (const TreeNodeDef& n : demoTreeNodes()) {
        const char* kind = treeKind(n.tree);
        nivel.add({e, n.tree, kind, n.level, n.code, kind, QString::fromUtf8(n.name)});
        anive.add({e, n.tree, kind, n.level, n.code, kind, nodeId(company, n.tree, n.index),
                   n.parent < 0 ? 0 : nodeId(company, n.tree, n.parent)});
    }
    nivel.finish();
    anive.finish();
}

}  // namespace

std::vector<int> nodePath(int tree, int index) {
    std::vector<int> codes;
    for (int i = index; i >= 0; i = node(tree, i).parent) {
        codes.insert(codes.begin(), node(tree, i).code);
    }
    return codes;
}

void seedCompanies(SeedContext& c) {
    TableWriter empre(c.db, "GN_EMPRE",
                      {"cod_empr", "ini_empr", "nom_empr", "bmp_repo", "nit_empr", "pai_empr"});
    empre.add({1, "INANVA", "INDUSTRIAS ANDINAS DEL VALLE S.A.",
               drawLogo(qRgb(0, 70, 140), qRgb(0, 160, 120)), 890123456.0, 170});
    empre.add({2, "COMCAR", "COMERCIALIZADORA DEL CARIBE, LTDA.",
               drawLogo(qRgb(200, 90, 0), qRgb(240, 200, 40)), 900456789.0, 170});
    empre.finish();
    seedCodeTables(c, 1);
    seedCodeTables(c, 2);
}

}  // namespace zx::server::seeding
