/*
 * Gives each test a temporary suite root, scripted dialogs and a newly constructed base form, then
 * puts the surroundings back. SetUp replaces the environment variable and the dialogs service
 * before it constructs the form, and TearDown destroys the form before it restores them, so the
 * form lives wholly inside the replaced surroundings. The two session flags are reset on both
 * sides because they outlive the form.
 */
#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>

#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "shell/base_report_form.h"
#include "shell/session.h"

// A base form that has not run its start-up, a suite root of its own
// (VARSIL_ROOT) with a Version folder, and scripted dialogs.
class ServicesFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root.isValid());
        // Presence is kept apart from the value, since qgetenv returns an empty array both for an
        // unset variable and for one set to nothing.
        hadRoot = qEnvironmentVariableIsSet("VARSIL_ROOT");
        previousRoot = qgetenv("VARSIL_ROOT");
        qputenv("VARSIL_ROOT", QFile::encodeName(root.path()));
        ASSERT_TRUE(QDir(root.path()).mkpath("Version"));
        auto owned = std::make_unique<zx::ScriptedDialogs>();
        // Taken before ownership moves to the service; usable until TearDown puts the previous
        // dialogs back.
        dialogs = owned.get();
        previousDialogs = zx::setDialogs(std::move(owned));
        gStNomProg = QStringLiteral("WNmPlinz");
        gBoColoresCambiados = false;
        gBoAuditoria = false;
        form = std::make_unique<TfrmFormaReporte>();
    }

    void TearDown() override {
        form.reset();
        zx::setDialogs(std::move(previousDialogs));
        if (hadRoot) {
            qputenv("VARSIL_ROOT", previousRoot);
        } else {
            qunsetenv("VARSIL_ROOT");
        }
        gBoColoresCambiados = false;
        gBoAuditoria = false;
        zx::application().setCursor(zx::Cursor::Default);
    }

    QString versionPath(const QString& name) const { return root.filePath("Version/" + name); }

    static QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    static void writeAll(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }

    QTemporaryDir root;
    bool hadRoot = false;
    QByteArray previousRoot;
    zx::ScriptedDialogs* dialogs = nullptr;
    std::unique_ptr<zx::Dialogs> previousDialogs;
    std::unique_ptr<TfrmFormaReporte> form;
};
