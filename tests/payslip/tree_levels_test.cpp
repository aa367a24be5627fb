#include <QSqlError>
#include <array>

#include "tests/payslip/module_fixture.h"

namespace {

using payslip::test::ModuleFixture;
using zx::test::Backend;
using zx::test::DemoServer;

// Node identifiers of one demo movement whose tree uses levels 1 to 3.
struct TreeRow {
    qint64 rowid = 0;
    int level1Node = 0;
};

TreeRow& treeRow() {
    static TreeRow row;
    return row;
}

// Copies of that movement under contracts TREE-0 to TREE-4; %1 is the node
// of its level 1.
const char* const kTreeRows[] = {
    // The movement as it is: the three level names.
    "nro_cont = 'TREE-0'",
    // No tree: nothing is named.
    "nro_cont = 'TREE-1', cod_arbo = NULL",
    // A level code of 0 above the deepest level: that level is filtered with
    // a code nobody has, and level 1 with the row's own (level 3) node.
    "nro_cont = 'TREE-2', cod_niv2 = 0",
    // Only level 1 in use: its node is the row's own, with no parent query.
    "nro_cont = 'TREE-3', rmt_nive = %1, cod_niv2 = 0, cod_niv3 = 0",
    // The parent of level 2 is not found: level 1 falls back to the row's
    // node rather than filtering with node 0.
    "nro_cont = 'TREE-4', rmt_nive = %1, cod_niv2 = 9999, cod_niv3 = 0",
};

DemoServer& treeServer() {
    static DemoServer* server = [] {
        auto* s = new DemoServer(Backend::SQLite);
        if (!s->payroll().create()) {
            return s;
        }
        const QString name = QStringLiteral("zx-tree-levels");
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(s->payroll().sqliteFile());
            db.open();
            QSqlQuery q(db);
            q.exec(QStringLiteral("select rowid, rmt_nive, cod_niv2, cod_niv3 from nm_preno "
                                  "where cod_empr = 1 and cod_arbo = 1 and cod_niv1 <> 0 and "
                                  "cod_niv2 <> 0 and cod_niv3 <> 0 and cod_niv4 = 0 and "
                                  "substr(fec_acum, 1, 7) = '%1' order by rowid limit 1")
                       .arg(QDate::currentDate().toString(QStringLiteral("yyyy-MM"))));
            if (!q.next()) {
                return s;
            }
            TreeRow& row = treeRow();
            row.rowid = q.value(0).toLongLong();
            const int level3Node = q.value(1).toInt();
            const int code2 = q.value(2).toInt();
            const int code3 = q.value(3).toInt();
            const auto parent = [&q](int node, int code, int level) {
                q.exec(QStringLiteral("select rmt_ante from gn_anive where cod_empr = 1 and "
                                      "cod_arbo = 1 and ide_arbo = 'BI' and rmt_aniv = %1 and "
                                      "cod_nive = %2 and num_nive = %3")
                           .arg(node)
                           .arg(code)
                           .arg(level));
                return q.next() ? q.value(0).toInt() : 0;
            };
            row.level1Node = parent(parent(level3Node, code3, 3), code2, 2);
            for (const char* changes : kTreeRows) {
                q.exec(
                    QStringLiteral("insert into nm_preno select * from nm_preno where rowid = %1")
                        .arg(row.rowid));
                q.exec(QStringLiteral("update nm_preno set %1 where rowid = last_insert_rowid()")
                           .arg(QString::fromLatin1(changes).replace(
                               QLatin1String("%1"), QString::number(row.level1Node))));
            }
        }
        QSqlDatabase::removeDatabase(name);
        s->start();
        qAddPostRoutine([] { treeServer().stop(); });
        return s;
    }();
    return *server;
}

class TreeLevelsTest : public ModuleFixture {
  protected:
    DemoServer& server() override { return treeServer(); }

    void SetUp() override {
        ModuleFixture::SetUp();
        ASSERT_GT(treeRow().rowid, 0) << "the demo has no movement on a three-level tree";
        ASSERT_GT(treeRow().level1Node, 0);
        ASSERT_TRUE(selectWith(QStringLiteral("Nro. Contrato"), QStringLiteral("Comienza con"),
                               QStringLiteral("TREE-")));
        ASSERT_EQ(module->QryNmPreno->recordCount(), 5);
    }

    std::array<QString, 7> names(const char* contract) {
        std::array<QString, 7> shown;
        EXPECT_TRUE(module->QryNmPreno->locate(QStringLiteral("nro_cont"),
                                               zx::Value(QString::fromLatin1(contract))));
        const std::array<zx::Field*, 7> fields = {
            module->QryNmPrenoDtfNmbNiv1, module->QryNmPrenoDtfNmbNiv2,
            module->QryNmPrenoDtfNmbNiv3, module->QryNmPrenoDtfNmbNiv4,
            module->QryNmPrenoDtfNmbNiv5, module->QryNmPrenoDtfNmbNiv6,
            module->QryNmPrenoDtfNmbNiv7};
        for (size_t i = 0; i < fields.size(); ++i) {
            shown[i] = fields[i]->asString().trimmed();
        }
        return shown;
    }
};

TEST_F(TreeLevelsTest, LevelNamesFollowTheNodesFoundOrTheirFallbacks) {
    const std::array<QString, 7> whole = names("TREE-0");
    for (int j = 0; j < 3; ++j) {
        ASSERT_FALSE(whole[size_t(j)].isEmpty()) << "level " << j + 1;
    }
    const QString n1 = whole[0];
    const QString n3 = whole[2];
    // Levels 4 to 7 have code 0 in every copy and stay empty.
    struct Case {
        const char* contract;
        QStringList expected;
    };
    const Case cases[] = {
        {"TREE-0", {n1, whole[1], n3}}, {"TREE-1", {{}, {}, {}}}, {"TREE-2", {{}, {}, n3}},
        {"TREE-3", {n1, {}, {}}},       {"TREE-4", {n1, {}, {}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.contract);
        const std::array<QString, 7> shown = names(c.contract);
        for (size_t j = 0; j < shown.size(); ++j) {
            const QString expected = j < 3 ? c.expected[qsizetype(j)] : QString();
            EXPECT_EQ(shown[j].toStdString(), expected.toStdString()) << "level " << j + 1;
        }
    }
    EXPECT_FALSE(module->QryGnNivel->filtered());
    EXPECT_TRUE(module->QryGnNivel->filter().isEmpty());
    EXPECT_FALSE(module->QryGnAnive->active());
}

}  // namespace
