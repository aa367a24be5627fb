#pragma once

#include <gtest/gtest.h>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "amount_words/monto_escrito.h"

// A suite root of its own (VARSIL_ROOT) with a Version folder, textos.ini
// written or removed per test, and the unit state as the library loads it.
class TextosFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(root_.isValid());
        hadRoot_ = qEnvironmentVariableIsSet("VARSIL_ROOT");
        previousRoot_ = qgetenv("VARSIL_ROOT");
        qputenv("VARSIL_ROOT", QFile::encodeName(root_.path()));
        ASSERT_TRUE(QDir(root_.path()).mkpath("Version"));
        gSmEmpresa = 0;
        for (QString* word :
             {&gStUnidad, &gStUnidades, &gStCentavos, &gStTerminal, &gStFormatoCentavo}) {
            word->clear();
        }
        gArDigitos.clear();
    }

    void TearDown() override {
        if (hadRoot_) {
            qputenv("VARSIL_ROOT", previousRoot_);
        } else {
            qunsetenv("VARSIL_ROOT");
        }
    }

    QString textosPath() const { return root_.filePath("Version/textos.ini"); }

    void writeTextos(const QByteArray& content) {
        QFile file(textosPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(content), content.size());
    }

    // The file as most companies have it: other sections only, so every
    // currency word takes its default.
    void writeDefaultTextos() { writeTextos("[GRILLA]\nColorFondo=16777215\n"); }

    QTemporaryDir root_;

  private:
    bool hadRoot_ = false;
    QByteArray previousRoot_;
};
