/*
 * Gives each test a freshly loaded module: SetUp() installs scripted dialogs, then load() fills
 * the session globals and creates the forms, and TearDown() undoes both in reverse. The forms live
 * in process globals; form and module repeat those pointers and hold from load() to unload().
 * Tests work the form as a user would, read the error texts with takeMessages() and take expected
 * values from sql(), which reads the server's file directly.
 */
#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <QUuid>
#include <functional>
#include <memory>

#include "payslip/data_module.h"
#include "payslip/selection_form.h"
#include "platform/components/qbe_dialog.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "shell/entry_points.h"
#include "shell/session.h"
#include "tests/support/demo_server.h"

namespace payslip::test {

// Loads the module as the host's load call does (session arguments, forms,
// show) against a demo server, with scripted dialogs, and unloads it again.
class ModuleFixture : public ::testing::Test {
  protected:
    // A suite overrides this to use another server. Both the module's address and sql() go through
    // it, so they look at the same payroll; sql() needs the SQLite backend.
    virtual zx::test::DemoServer& server() {
        return zx::test::DemoServer::shared(zx::test::Backend::SQLite);
    }

    void SetUp() override {
        zx::test::DemoServer& demo = server();
        ASSERT_TRUE(demo.running()) << demo.error().toStdString();
        auto scripted = std::make_unique<zx::ScriptedDialogs>();
        // Kept as a plain pointer because the next line gives the ownership away.
        dialogs = scripted.get();
        previousDialogs = zx::setDialogs(std::move(scripted));
        load(demo.address(), QStringLiteral("CLERK"), QStringLiteral("1C"));
    }

    void TearDown() override {
        unload();
        // gtest calls TearDown() even when SetUp() stopped at its first assertion; nothing was
        // replaced then and there is nothing to put back.
        if (previousDialogs) {
            zx::setDialogs(std::move(previousDialogs));
        }
    }

    void load(const QString& address, const QString& user, const QString& permisos) {
        // These globals outlive a test, so each one is set or cleared before CrearFormas(), or a
        // value from the test before would remain.
        gStProtocolo = QStringLiteral("DCOM");
        gStDatoLogin0.clear();
        gStServidorApp = address;
        gStArgUsuario = user;
        gStArgLogin2 = QStringLiteral("demo");
        gStPermisos = permisos;
        gStCondicion.clear();
        gStCliVersion = QStringLiteral("1.0");
        gStCliDate.clear();
        gStServerGUID = QStringLiteral("{D1C703B7-6F8F-401E-81A5-8A01B16B21B8}");
        gStServerName = QStringLiteral("WNmPlinz.WNmPlinzDmr");
        CrearFormas();
        // A failed assertion leaves load() alone, before the null form is used; it does not return
        // from the caller.
        ASSERT_NE(FrmNmPlinz, nullptr);
        form = FrmNmPlinz;
        module = DtmNmPlinz;
        form->Show();
    }

    void unload() {
        LiberarModulo();
        zx::application().resetTerminated();
        form = nullptr;
        module = nullptr;
    }

    // Texts the error display showed since the last call.
    QStringList takeMessages() {
        QStringList texts;
        for (const auto& shown : dialogs->shown) {
            texts << shown.text;
        }
        dialogs->shown.clear();
        return texts;
    }

    static bool anyContains(const QStringList& texts, const QString& part) {
        for (const QString& t : texts) {
            if (t.contains(part)) {
                return true;
            }
        }
        return false;
    }

    // A query straight on the demo payroll file, to know what to expect.
    QList<QList<QVariant>> sql(const QString& statement) {
        QList<QList<QVariant>> rows;
        const QString name = QUuid::createUuid().toString();
        {
            // The inner block ends the query and the handle before removeDatabase(), which needs
            // both gone. A failed statement is reported and gives no rows.
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            db.setDatabaseName(server().payroll().sqliteFile());
            EXPECT_TRUE(db.open());
            QSqlQuery q(db);
            EXPECT_TRUE(q.exec(statement)) << statement.toStdString();
            while (q.next()) {
                QList<QVariant> row;
                for (int i = 0; i < q.record().count(); ++i) {
                    row << q.value(i);
                }
                rows << row;
            }
        }
        QSqlDatabase::removeDatabase(name);
        return rows;
    }

    struct Condition {
        QString fieldLabel;
        QString op;
        QString value;
    };

    // Clicks the selection button and, when its dialog comes up, adds the
    // conditions in it and accepts. False when no dialog came up.
    bool selectWithAll(const QList<Condition>& conditions) {
        bool shown = false;
        QTimer timer;
        // click() does not return while the modal dialog is up, so the work is done by a timer
        // that fires in the dialog's own event loop. As long as no dialog is active it tries again
        // after 10 ms; if click() returns without one, the timer dies with this call and shown
        // stays false.
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<zx::TQbeDialog*>(QApplication::activeModalWidget());
            if (!dialog) {
                timer.start(10);
                return;
            }
            shown = true;
            // The form disables itself while the dialog is up; the dialog
            // itself must stay usable.
            EXPECT_TRUE(dialog->isEnabled());
            EXPECT_FALSE(form->isEnabled());
            auto* field = dialog->findChild<QComboBox*>(QStringLiteral("CmbCampo"));
            auto* ops = dialog->findChild<QComboBox*>(QStringLiteral("CmbOperador"));
            auto* value = dialog->findChild<QLineEdit*>(QStringLiteral("EdtValor"));
            for (const Condition& c : conditions) {
                // findText() gives -1 for an unknown label, which leaves the box with no
                // selection.
                field->setCurrentIndex(field->findText(c.fieldLabel));
                ops->setCurrentIndex(ops->findText(c.op));
                value->setText(c.value);
                if (!dialog->addCondition()) {
                    // A refused condition drops those after it, but the dialog is still accepted
                    // with what it has.
                    break;
                }
            }
            dialog->accept();
            if (dialog->isVisible()) {
                // A dialog that refuses to be accepted would keep click() waiting for good, so it
                // is cancelled; the result is true all the same, since a dialog did come up.
                dialog->reject();
            }
        });
        timer.start(0);
        form->DBQbe1->click();
        return shown;
    }

    bool selectWith(const QString& fieldLabel, const QString& op, const QString& value) {
        return selectWithAll({{fieldLabel, op, value}});
    }

    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previousDialogs;
    TFrmNmPlinz* form = nullptr;
    TDtmNmPlinz* module = nullptr;
};

}  // namespace payslip::test
