#include <QSet>
#include <cmath>

#include "server/demo_catalogue.h"
#include "server/demo_rows.h"
#include "server/demo_seed.h"

namespace zx::server::seeding {

namespace {

struct Dated {
    QDate from;
    QVariant value;
};

struct Contract {
    QString number;
    const PositionDef* position = nullptr;
    double contractSalary = 0;
    std::vector<Dated> salaries;   // chronological
    std::vector<Dated> positions;  // chronological
    int payrollClass = 1;          // 1 fortnightly, 2 monthly
    int workCentre = 1;
    int costCentre = 10;
    QDate hired;
    int bank = 0;  // 0: no bank account
    int branch = 0;
    QString accountNumber;
    int pensionFund = 10;
    QDate pensionFrom;
    QString formerPensionFund;
    int healthFund = 20;
    bool savingsAccount = false;
    int loanConcept = 0;  // 0: no loan
    double installment = 0;
    double balanceAfterMonth = 0;  // after the last payment of M
    bool fixedOvertime = false;
    bool fundMember = false;
};

struct Employee {
    int company = 1;
    double code = 0;
    QString givenNames, surnames, internalCode;
    int group = 1;
    int tree = 1;
    int node = 0;
    std::vector<Contract> contracts;
};

const PositionDef& position(const char* code) {
    for (const PositionDef& p : demoPositions()) {
        if (QByteArray(p.code) == code) {
            return p;
        }
    }
    throw SeedFailure(QStringLiteral("cargo %1 inexistente").arg(QString::fromLatin1(code)));
}

QVariant valueAt(const std::vector<Dated>& history, const QDate& day) {
    QVariant v;
    for (const Dated& d : history) {
        if (d.from <= day) {
            v = d.value;
        }
    }
    return v;
}

int monthsBetween(const QDate& from, const QDate& to) {
    return (to.year() - from.year()) * 12 + to.month() - from.month();
}

std::vector<Employee> fixedEmployees(const QDate& m) {
    std::vector<Employee> list;
    {
        Employee e;
        e.code = demo::kKnownEmployee;
        e.givenNames = QStringLiteral("CARLOS ANDRÉS");
        e.surnames = QStringLiteral("PÉREZ GÓMEZ");
        e.internalCode = QStringLiteral("EMP0000001");
        e.tree = 1;
        e.node = 3;
        Contract c;
        c.number = QString::fromLatin1(demo::kKnownContract);
        c.position = &position("PRO001");
        c.contractSalary = 4200000;
        c.hired = QDate(2019, 3, 1);
        c.salaries = {{c.hired, 3900000.0},
                      {m.addMonths(-6), demo::kKnownSalary},
                      {m.addMonths(1), 5000000.0}};
        c.positions = {{c.hired, QStringLiteral("PRO002")},
                       {QDate(2023, 1, 10), QStringLiteral("PRO001")},
                       {m.addMonths(1), QStringLiteral("DIR001")}};
        c.bank = 2;
        c.branch = 1;
        c.accountNumber = QStringLiteral("0012345678901");
        c.pensionFund = 10;
        c.pensionFrom = m.addMonths(1);
        c.formerPensionFund = QStringLiteral("00012");
        c.healthFund = 21;
        c.loanConcept = concepts::kPrestamo;
        c.installment = 250000;
        c.balanceAfterMonth = 3000000;
        c.fixedOvertime = true;
        e.contracts.push_back(c);
        list.push_back(e);
    }
    {
        Employee e;
        e.code = demo::kTwoContractEmployee;
        e.givenNames = QStringLiteral("MARÍA FERNANDA");
        e.surnames = QStringLiteral("RODRÍGUEZ LÓPEZ");
        e.internalCode = QStringLiteral("EMP0000002");
        e.group = 2;
        e.tree = 2;
        e.node = 13;
        Contract a;
        a.number = QStringLiteral("CT-2020-0002");
        a.position = &position("OPE001");
        a.contractSalary = 1450000;
        a.hired = QDate(2020, 6, 1);
        a.salaries = {{a.hired, 1450000.0}};
        a.positions = {{a.hired, QStringLiteral("OPE001")}};
        a.payrollClass = 2;
        a.workCentre = 2;
        a.costCentre = 20;
        a.bank = 1;
        a.branch = 2;
        a.accountNumber = QStringLiteral("230045678");
        a.pensionFund = 13;
        a.pensionFrom = a.hired;
        a.healthFund = 22;
        Contract b = a;
        b.number = QStringLiteral("CT-2023-0003");
        b.position = &position("ASI002");
        b.contractSalary = 1900000;
        b.hired = QDate(2023, 2, 1);
        b.salaries = {{b.hired, 1900000.0}};
        b.positions = {{b.hired, QStringLiteral("ASI002")}};
        b.costCentre = 30;
        b.workCentre = 1;
        b.pensionFrom = b.hired;
        e.contracts = {a, b};
        list.push_back(e);
    }
    {
        Employee e;
        e.code = demo::kLongNameEmployee;
        e.givenNames = QStringLiteral("MARIA DE LOS ANGELES ESPERANZA DEL MAR");
        e.surnames = QStringLiteral("RODRIGUEZ DE LA ESPRIELLA Y VILLAMIZAR");
        e.internalCode = QStringLiteral("EMP0000003");
        e.group = 3;
        e.tree = 3;
        e.node = 1;
        Contract c;
        c.number = QStringLiteral("CT-2021-0004");
        c.position = &position("PRO003");
        c.contractSalary = 4800000;
        c.hired = QDate(2021, 8, 17);
        c.salaries = {{c.hired, 4800000.0}};
        c.positions = {{c.hired, QStringLiteral("PRO003")}};
        c.costCentre = 50;
        c.pensionFund = 11;
        c.pensionFrom = c.hired;
        c.healthFund = 20;
        c.savingsAccount = true;
        e.contracts.push_back(c);
        list.push_back(e);
    }
    return list;
}

Employee randomEmployee(DemoRandom& r, int index, const QDate& m, QSet<qint64>& codes) {
    static const std::vector<const char*> men = {
        "JUAN",   "CARLOS", "ANDRÉS",   "LUIS",      "JORGE", "DIEGO",  "SANTIAGO",
        "MIGUEL", "JOSÉ",   "FERNANDO", "ALEJANDRO", "DAVID", "JULIÁN", "CAMILO"};
    static const std::vector<const char*> women = {
        "MARÍA", "ANA",    "LAURA",    "CAROLINA",  "PAULA",  "DIANA",   "SANDRA",
        "LUISA", "ANDREA", "CATALINA", "VALENTINA", "ÁNGELA", "NATALIA", "GLORIA"};
    static const std::vector<const char*> surnames = {
        "GARCÍA",  "RODRÍGUEZ", "MARTÍNEZ", "LÓPEZ",    "GONZÁLEZ", "HERNÁNDEZ", "PÉREZ",
        "SÁNCHEZ", "RAMÍREZ",   "TORRES",   "FLÓREZ",   "RIVERA",   "GÓMEZ",     "DÍAZ",
        "MORENO",  "MUÑOZ",     "ROJAS",    "VARGAS",   "CASTRO",   "ORTIZ",     "JIMÉNEZ",
        "SUÁREZ",  "OSPINA",    "CARDONA",  "RESTREPO", "ARANGO",   "QUINTERO",  "MEJÍA"};
    Employee e;
    qint64 code = 0;
    do {
        code = 10000000 + qint64(r.next() % 1190000000ull);
    } while (codes.contains(code));
    codes.insert(code);
    e.code = double(code);
    const auto& given = r.percent(50) ? men : women;
    QString first = QString::fromUtf8(r.pick(given));
    QString second = QString::fromUtf8(r.pick(given));
    e.givenNames = first == second ? first : first + QLatin1Char(' ') + second;
    e.surnames = QString::fromUtf8(r.pick(surnames)) + QLatin1Char(' ') +
                 QString::fromUtf8(r.pick(surnames));
    e.internalCode = QStringLiteral("EMP%1").arg(index + 1, 7, 10, QLatin1Char('0'));
    e.group = r.between(1, 3);
    e.tree = 1 + index % 3;
    e.node = r.pick(placementNodes()[std::size_t(e.tree - 1)]);

    Contract c;
    // The apprentice position stays without holders.
    const auto& positions = demoPositions();
    c.position = &positions[std::size_t(r.below(int(positions.size()) - 1))];
    const double salary =
        std::round(c.position->salary * (90 + r.below(41)) / 100.0 / 1000.0) * 1000.0;
    c.hired = r.percent(95) ? m.addMonths(-4 - r.below(120)).addDays(r.below(28))
                            : m.addMonths(-2 + r.below(2)).addDays(r.below(28));
    c.number = QStringLiteral("CT-%1-%2")
                   .arg(c.hired.year())
                   .arg((index + 1) % 10000, 4, 10, QLatin1Char('0'));
    const QDate yearStart(m.year(), 1, 1);
    if (c.hired < yearStart) {
        c.salaries = {{c.hired, std::round(salary * 0.88 / 1000.0) * 1000.0}, {yearStart, salary}};
    } else {
        c.salaries = {{c.hired, salary}};
    }
    if (r.percent(10)) {
        c.salaries.push_back({m.addMonths(1), std::round(salary * 1.05 / 1000.0) * 1000.0});
    }
    c.contractSalary = salary;
    c.positions = {{c.hired, QString::fromLatin1(c.position->code)}};
    if (r.percent(15)) {
        const PositionDef& earlier = positions[std::size_t(r.below(int(positions.size()) - 1))];
        c.positions = {{c.hired, QString::fromLatin1(earlier.code)},
                       {c.hired.addMonths(r.between(1, 3)), QString::fromLatin1(c.position->code)}};
    }
    c.payrollClass = r.percent(70) ? 1 : 2;
    c.workCentre = r.between(1, 3);
    c.costCentre = r.percent(80) ? c.position->costCentre : 10 * r.between(1, 5);
    if (r.percent(90)) {
        c.bank = r.between(1, 4);
        c.branch = c.bank <= 2 ? r.between(1, 2) : 1;
        c.accountNumber = QString::number(100000000 + qint64(r.next() % 900000000ull)) +
                          QString::number(r.between(10, 9999));
    }
    c.pensionFund = r.between(10, 13);
    c.pensionFrom = c.hired;
    if (r.percent(5)) {
        c.pensionFrom = m.addMonths(1);
        c.formerPensionFund =
            QStringLiteral("%1").arg(10 + (c.pensionFund - 9) % 4, 5, 10, QLatin1Char('0'));
    }
    c.healthFund = r.between(20, 23);
    c.savingsAccount = r.percent(10);
    if (r.percent(15)) {
        c.loanConcept = concepts::kPrestamo;
    } else if (r.percent(12)) {
        c.loanConcept = concepts::kLibranza;
    }
    if (c.loanConcept) {
        c.installment = 10000.0 * r.between(5, 40);
        c.balanceAfterMonth = c.installment * r.between(0, 30);
    }
    c.fundMember = r.percent(20);
    e.contracts.push_back(c);
    return e;
}

class MovementBuilder {
  public:
    MovementBuilder(SeedContext& c)
        : c_(c),
          preno_(c.db, "NM_PRENO", movementColumns()),
          acumu_(c.db, "NM_ACUMU", movementColumns()),
          noved_(c.db, "NM_NOVED",
                 {"cod_empr", "cod_conc", "cod_empl", "sec_conc", "nro_cont", "fec_pago",
                  "sal_nove", "val_nove", "num_cuot"}) {}

    void add(const Employee& e, const Contract& k) {
        for (int back = 3; back >= 0; --back) {
            const QDate month = c_.month.addMonths(-back);
            if (month <= k.hired) {
                continue;
            }
            addMonth(e, k, month, back);
        }
    }

    void finish() {
        preno_.finish();
        acumu_.finish();
        noved_.finish();
        c_.movements = preno_.rows() + acumu_.rows();
    }

  private:
    static QStringList movementColumns() {
        QStringList names;
        for (const ColumnDef& d : findTable(u"NM_PRENO")->columns) {
            names << QString::fromLatin1(d.name);
        }
        return names;
    }

    struct Line {
        int code;
        double quantity;
        double amount;
        double total;
        QVariant thirdParty = {};
        int instalments = 0;
        QVariant note = {};
    };

    void addMonth(const Employee& e, const Contract& k, const QDate& month, int back) {
        const int payments = k.payrollClass == 1 ? 2 : 1;
        const QDate end = lastDay(month);
        for (int j = 1; j <= payments; ++j) {
            const QDate payday =
                payments == 2 && j == 1 ? QDate(month.year(), month.month(), 15) : end;
            const QDate from =
                payments == 2 && j == 2 ? QDate(month.year(), month.month(), 16) : month;
            const double share = payments == 2 ? 0.5 : 1.0;
            const double days = 30 * share;
            const double salary = valueAt(k.salaries, payday).toDouble();
            std::vector<Line> lines;
            const double basic = std::round(salary * share);
            lines.push_back({concepts::kSueldo, days, basic, basic});
            double base = basic;
            const bool lastPayment = j == payments;
            const bool overtime = k.fixedOvertime ? lastPayment : c_.random.percent(30);
            if (overtime) {
                const int hours = k.fixedOvertime ? 10 : c_.random.between(2, 12);
                const double value = std::round(salary / 240.0 * 1.25 * hours);
                lines.push_back({concepts::kHorasExtras, double(hours), value, value});
                base += value;
            }
            if (k.position->operative && !k.fixedOvertime && c_.random.percent(15)) {
                const int hours = c_.random.between(8, 24);
                const double value = std::round(salary / 240.0 * 0.35 * hours);
                lines.push_back({concepts::kRecargoNocturno, double(hours), value, value});
                base += value;
            }
            if (salary <= 2 * kMinimumWage) {
                const double aid = std::round(kTransportAid * share);
                lines.push_back({concepts::kTransporte, days, aid, aid});
            }
            const double contribution = std::round(base * 0.04);
            lines.push_back({concepts::kSalud, days, contribution, base});
            lines.push_back({concepts::kPension, days, contribution, base});
            if (salary >= 4 * kMinimumWage) {
                lines.push_back({concepts::kSolidaridad, days, std::round(base * 0.01), base});
            }
            if (salary > 5000000) {
                const double tax = std::round((salary - 5000000) * 0.19 * share / 100.0) * 100.0;
                lines.push_back({concepts::kRetencion, 0, tax, base, kNitImpuestos});
            }
            if (k.loanConcept) {
                const int after = monthsBetween(month, c_.month) * payments + payments - j;
                const double balance = k.balanceAfterMonth + k.installment * after;
                lines.push_back(
                    {k.loanConcept, 1, k.installment, balance,
                     k.loanConcept == concepts::kLibranza ? QVariant(kNitBancolombia) : QVariant(),
                     int(balance / k.installment), QStringLiteral("CUOTA %1").arg(after + 1)});
                if (lastPayment) {
                    noved_.add({e.company, k.loanConcept, e.code, 1, k.number, midnight(payday),
                                balance, k.balanceAfterMonth + k.installment * 40,
                                int(balance / k.installment)});
                }
            }
            if (k.position->operative) {
                lines.push_back(
                    {concepts::kSindicato, 0, std::round(salary * share * 0.01), 0, kNitSindicato});
            }
            if (k.fundMember) {
                lines.push_back({63, 0, std::round(50000 * share), 0, kNitFondoEmpleados});
            }
            const int run = (month.year() * 100 + month.month()) * 10 + (payments == 2 ? j : 3);
            for (const Line& line : lines) {
                const QVariantList base = row(e, k, line, run, j, days, payday, from, month);
                if (back <= 1) {
                    preno_.add(withFlags(base, false, payday));
                }
                acumu_.add(withFlags(base, true, payday));
            }
        }
    }

    // The movement without its process flags and reserved columns.
    QVariantList row(const Employee& e, const Contract& k, const Line& line, int run, int payment,
                     double days, const QDate& payday, const QDate& from, const QDate& month) {
        const std::vector<int> path = nodePath(e.tree, e.node);
        const QVariant position = valueAt(k.positions, payday);
        QVariantList r = {
            e.company,
            run,
            e.code,
            k.number,
            valueAt(k.salaries, payday).toDouble() >= 13 * kMinimumWage ? "I" : "F",
            k.payrollClass,
            k.workCentre,
            line.code,
            1,
            line.code == concepts::kHorasExtras || line.code == concepts::kRecargoNocturno ? 1 : 0,
            line.instalments,
            "N",
            payment == 2 ? 2 : 1,
            month.month(),
            days,
            midnight(payday),
            midnight(from),
            midnight(payday),
            line.quantity,
            line.amount,
            line.total,
            days,
            line.amount,
            e.tree,
            "BI",
            k.costCentre};
        for (std::size_t level = 0; level < 7; ++level) {
            r << (level < path.size() ? path[level] : 0);
        }
        r << nodeId(e.company, e.tree, e.node) << line.note << "ADMIN" << stamp(payday, 18, 30)
          << "I" << position << e.group << line.thirdParty;
        return r;
    }

    static QVariantList withFlags(QVariantList r, bool accumulated, const QDate& payday) {
        for (int i = 1; i <= 10; ++i) {
            r << (accumulated && (i == 1 || i == 7) ? "S" : "N");
        }
        r << (accumulated ? QVariant(midnight(payday.addDays(5))) : QVariant()) << QVariant()
          << QVariant();
        r << QVariant() << QVariant() << QVariant();
        r << 0.0 << 0.0 << 0.0;
        return r;
    }

    SeedContext& c_;
    TableWriter preno_;
    TableWriter acumu_;
    TableWriter noved_;
};

}  // namespace

void seedEmployees(SeedContext& c) {
    std::vector<Employee> employees = fixedEmployees(c.month);
    QSet<qint64> codes;
    for (const Employee& e : employees) {
        codes.insert(qint64(e.code));
    }
    const int first = std::max(demo::kFixedEmployees, (c.employees * 6 + 9) / 10);
    for (int i = demo::kFixedEmployees; i < c.employees; ++i) {
        Employee e = randomEmployee(c.random, i, c.month, codes);
        e.company = i < first ? 1 : 2;
        employees.push_back(e);
    }

    TableWriter emple(c.db, "BI_EMPLE",
                      {"cod_empr", "cod_empl", "nom_empl", "ape_empl", "cod_inte"});
    TableWriter contr(c.db, "NM_CONTR",
                      {"cod_empr", "cod_empl", "nro_cont", "cod_carg", "cod_ccos", "sue_basi",
                       "tip_sala", "cod_tnom", "cod_cenp", "fec_ingr", "fec_reti"});
    TableWriter cuent(c.db, "NM_CUENT",
                      {"cod_empr", "cod_empl", "nro_cont", "cod_enti", "nro_cuen", "tip_enti",
                       "cod_sucu", "fec_inic", "ant_enti", "ant_sucu"});
    TableWriter hvint(c.db, "BI_HVINT",
                      {"cod_empr", "cod_empl", "nro_cont", "rmt_hvin", "cod_carg", "act_hora"});
    TableWriter hsuel(c.db, "NM_HSUEL",
                      {"cod_empr", "cod_empl", "nro_cont", "rmt_hsue", "fec_nove", "sue_basi"});
    MovementBuilder movements(c);
    int hvin = 0;
    int hsue = 0;
    for (const Employee& e : employees) {
        emple.add({e.company, e.code, e.givenNames, e.surnames, e.internalCode});
        for (const Contract& k : e.contracts) {
            ++c.contracts;
            contr.add({e.company, e.code, k.number, QString::fromLatin1(k.position->code),
                       k.costCentre, k.contractSalary,
                       k.contractSalary >= 13 * kMinimumWage ? "I" : "F", k.payrollClass,
                       k.workCentre, midnight(k.hired), QVariant()});
            if (k.bank) {
                cuent.add({e.company, e.code, k.number, k.bank, k.accountNumber,
                           k.bank == 4 ? "COR" : "BAN", k.branch, midnight(k.hired), QVariant(),
                           QVariant()});
            }
            cuent.add({e.company, e.code, k.number, k.pensionFund, QVariant(), "AFP", 0,
                       midnight(k.pensionFrom),
                       k.formerPensionFund.isEmpty() ? QVariant() : QVariant(k.formerPensionFund),
                       k.formerPensionFund.isEmpty() ? QVariant() : QVariant("0000000000")});
            cuent.add({e.company, e.code, k.number, k.healthFund, QVariant(), "EPS", 0,
                       midnight(k.hired), QVariant(), QVariant()});
            if (k.savingsAccount) {
                cuent.add({e.company, e.code, k.number, 30, QVariant(), "AFC", 0, midnight(k.hired),
                           QVariant(), QVariant()});
            }
            for (const Dated& p : k.positions) {
                hvint.add({e.company, e.code, k.number, ++hvin, p.value, stamp(p.from, 8, 0)});
            }
            for (const Dated& s : k.salaries) {
                hsuel.add({e.company, e.code, k.number, ++hsue, midnight(s.from), s.value});
            }
            movements.add(e, k);
        }
    }
    emple.finish();
    contr.finish();
    cuent.finish();
    hvint.finish();
    hsuel.finish();
    movements.finish();
}

}  // namespace zx::server::seeding
