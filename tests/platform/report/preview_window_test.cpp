/*
 * Drives the preview window through its named actions and reads back its page index, labels, files
 * and errors. The fixture shows a three-page report and puts scripted dialogs and an error list in
 * place of the application's own, so a test can answer a file dialog beforehand and see what an
 * action reported. Exported and printed files are opened again from a temporary folder to check
 * their content.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "platform/runtime/application.h"
#include "platform/runtime/dialogs.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

using testing::makeSlips;
using testing::SlipLayout;

class Preview : public ::testing::Test {
  protected:
    void SetUp() override {
        auto scripted = std::make_unique<ScriptedDialogs>();
        // The plain pointer has to be taken before the move, which empties scripted. It serves the
        // tests while these dialogs are installed, that is until TearDown.
        dialogs_ = scripted.get();
        previousDialogs_ = setDialogs(std::move(scripted));
        // The handler captures the fixture, so TearDown has to clear it before the fixture goes
        // away.
        application().setOnException([this](const std::exception& e) { errors_ << e.what(); });
        data_ = makeSlips({3, 3, 3});
        layout_ = std::make_unique<SlipLayout>(data_);
        // With a new page for each slip, page n holds the lines Ln.1 to Ln.3. The page counts and
        // searches below rest on this.
        layout_->group->setStartNewPage(true);
        // Has to be set before showReport, which runs it on the new window. The title check in the
        // first test shows that it ran.
        layout_->report.onPreview = [](PreviewWindow& w) { w.setWindowTitle("Nómina"); };
        window_ = layout_->report.showReport();
        ASSERT_NE(window_, nullptr);
    }

    void TearDown() override {
        // The window goes first, while the report it shows is still alive in layout_. If SetUp
        // stopped early the pointer is null and the delete does nothing.
        delete window_;
        application().setOnException({});
        setDialogs(std::move(previousDialogs_));
    }

    // Actions are found by object name, so renaming one breaks its tests. A missing name fails the
    // test, but ASSERT leaves only this helper and the caller goes on.
    void trigger(const char* name) {
        auto* action = window_->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(action, nullptr) << name;
        action->trigger();
    }

    QString pageLabel() const {
        return window_->findChild<QLabel*>(QStringLiteral("LblPage"))->text();
    }

    ScriptedDialogs* dialogs_ = nullptr;
    std::unique_ptr<Dialogs> previousDialogs_;
    QStringList errors_;
    testing::SlipData data_;
    // Declared after data_ so that it is destroyed before it: the report was given plain pointers
    // to the data sets in data_.
    std::unique_ptr<SlipLayout> layout_;
    PreviewWindow* window_ = nullptr;
    QTemporaryDir dir_;
};

TEST_F(Preview, OpensAtFullSizeOnTheFirstPageAndNavigates) {
    EXPECT_TRUE(window_->isVisible());
    EXPECT_EQ(window_->windowTitle(), "Nómina");
    EXPECT_DOUBLE_EQ(window_->zoom(), 1.0);
    EXPECT_EQ(pageLabel(), "1 / 3");
    // Pages count from 0 here and from 1 in the label. Going past an end changes nothing: the
    // third ActNext stays on 2, and ActPrior after ActFirst stays on 0.
    struct Step {
        const char* action;
        int page;
    } steps[] = {{"ActNext", 1},  {"ActNext", 2},  {"ActNext", 2}, {"ActPrior", 1},
                 {"ActFirst", 0}, {"ActPrior", 0}, {"ActLast", 2}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        trigger(s.action);
        EXPECT_EQ(window_->pageIndex(), s.page);
    }
    EXPECT_EQ(pageLabel(), "3 / 3");
    trigger("ActZoomIn");
    EXPECT_DOUBLE_EQ(window_->zoom(), 1.25);
    trigger("ActZoom100");
    EXPECT_DOUBLE_EQ(window_->zoom(), 1.0);

    // The page is painted: something dark on white.
    auto* view = window_->findChild<QWidget*>(QStringLiteral("PageView"));
    ASSERT_NE(view, nullptr);
    const QImage shot = view->grab().toImage();
    bool dark = false;
    // Looks at every second pixel both ways and stops at the first one with a grey value under
    // 100.
    for (int y = 0; y < shot.height() && !dark; y += 2)
        for (int x = 0; x < shot.width() && !dark; x += 2)
            dark = qGray(shot.pixel(x, y)) < 100;
    EXPECT_TRUE(dark);
}

TEST_F(Preview, FindsTextOnTheFollowingPages) {
    auto* edit = window_->findChild<QLineEdit*>(QStringLiteral("EdtFind"));
    ASSERT_NE(edit, nullptr);
    // Lower case on purpose: the page prints "L2.3", so the search has to ignore case.
    edit->setText(QStringLiteral("l2.3"));
    trigger("ActFind");
    EXPECT_EQ(window_->pageIndex(), 1);
    EXPECT_FALSE(window_->foundRect().isEmpty());
    edit->setText(QStringLiteral("L1.1"));  // behind the current page
    trigger("ActFind");
    // The search runs forward without wrapping round to page 0, so the page stays where it was.
    EXPECT_EQ(window_->pageIndex(), 1);
    EXPECT_FALSE(window_->find(QStringLiteral("ninguno")));
    // Repeating a search moves to the next hit.
    window_->setPageIndex(0);
    EXPECT_TRUE(window_->find(QStringLiteral("Slip")));
    EXPECT_EQ(window_->pageIndex(), 0);
    // "Slip" stands once on each page, in the group header, so the second hit is on the next page.
    EXPECT_TRUE(window_->find(QStringLiteral("Slip")));
    EXPECT_EQ(window_->pageIndex(), 1);
}

TEST_F(Preview, ExportsThroughTheFileDialogAndACancelDoesNothing) {
    struct Case {
        const char* action;
        const char* file;
        // The bytes the file has to begin with. An xlsx file is a ZIP package, hence PK.
        QByteArray magic;
    } cases[] = {{"ActExportPdf", "a.pdf", "%PDF"},
                 {"ActExportXlsx", "a.xlsx", "PK"},
                 {"ActExportRtf", "a.rtf", "{\\rtf1"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        const QString path = dir_.filePath(QString::fromLatin1(c.file));
        // One answer for each of the two triggers: the first saves to path, the second stands for
        // a cancelled dialog.
        dialogs_->fileAnswers = {path, std::nullopt};
        trigger(c.action);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().startsWith(c.magic));
        file.close();
        // Without this the file of the first export would still be there and the check after the
        // cancel would fail.
        QFile::remove(path);
        trigger(c.action);  // cancelled
        EXPECT_FALSE(QFile::exists(path));
    }
    EXPECT_TRUE(errors_.isEmpty()) << errors_.join('\n').toStdString();
    ASSERT_FALSE(dialogs_->shown.isEmpty());
    EXPECT_EQ(dialogs_->shown.front().kind, "saveFile");
}

TEST_F(Preview, FailedExportIsReportedAndTheWindowStaysUsable) {
    // The temporary folder is new and has no such subfolder, so the dialog succeeds and the
    // writing fails.
    dialogs_->fileAnswers = {dir_.filePath(QStringLiteral("no/folder/a.pdf"))};
    trigger("ActExportPdf");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_TRUE(errors_.front().contains("no/folder/a.pdf"));
    trigger("ActNext");
    EXPECT_EQ(window_->pageIndex(), 1);
}

TEST_F(Preview, PrintsEveryPageThroughThePainterRoutine) {
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString path = dir_.filePath(QStringLiteral("printed.pdf"));
    printer.setOutputFileName(path);
    window_->print(&printer);
    // Needs pdfinfo and pdftotext on the machine. If one cannot be started, waitForFinished
    // returns false and the test fails. The spaces in the expected text follow the column layout
    // of pdfinfo.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    ASSERT_TRUE(info.waitForFinished());
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput())
                    .contains(QStringLiteral("Pages:           3")));
    QProcess text;
    text.start(QStringLiteral("pdftotext"), {path, QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished());
    // L3.2 is on the last page, so finding it shows that the pages carry their text up to the end.
    EXPECT_TRUE(QString::fromUtf8(text.readAllStandardOutput()).contains(QStringLiteral("L3.2")));
}

TEST_F(Preview, PrintWithoutADefaultPrinterIsReported) {
    // With a default printer the error below cannot come up, so the test is skipped there.
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this machine has a default printer";
    trigger("ActPrint");
    ASSERT_EQ(errors_.size(), 1);
    EXPECT_EQ(errors_.front(), "No hay una impresora predeterminada");
}

}  // namespace
}  // namespace zx::report
