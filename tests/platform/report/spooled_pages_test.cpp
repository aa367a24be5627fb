/*
 * Runs the same slips through two equal report layouts, one with its pages in memory and one
 * allowed a single resident page, and checks that pages read back from the file match in content,
 * text, RTF, PDF and preview. SetUp points TMPDIR at a folder of the test's own before any report
 * runs, so that pageFiles() can count the page files this process holds open. The later tests
 * follow the life of that file: through a closed preview, a new run under an open preview, and a
 * folder where no file can be made.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>

#include "platform/report/pdf_export.h"
#include "platform/report/preview_window.h"
#include "platform/report/report.h"
#include "platform/report/rtf_export.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

using testing::makeSlips;
using testing::SlipData;
using testing::SlipLayout;

// Each count is asserted before the loop that indexes both lists, since a shorter b would be read
// past its end. A failed ASSERT leaves only this helper; the calling test goes on.
void expectSamePage(const PreparedPage& a, const PreparedPage& b) {
    EXPECT_EQ(a.size, b.size);
    EXPECT_EQ(a.finished, b.finished);
    ASSERT_EQ(a.ops.size(), b.ops.size());
    for (size_t i = 0; i < a.ops.size(); ++i) {
        SCOPED_TRACE(i);
        const DrawOp& x = a.ops[i];
        const DrawOp& y = b.ops[i];
        EXPECT_EQ(x.kind, y.kind);
        EXPECT_EQ(x.hAlign, y.hAlign);
        EXPECT_EQ(x.vAlign, y.vAlign);
        EXPECT_EQ(x.clip, y.clip);
        EXPECT_EQ(x.wrap, y.wrap);
        EXPECT_EQ(x.direct, y.direct);
        EXPECT_EQ(x.frame, y.frame);
        EXPECT_EQ(x.ownRules, y.ownRules);
        EXPECT_EQ(x.font, y.font);
        EXPECT_EQ(x.image, y.image);
        EXPECT_EQ(x.rect, y.rect);  // bit for bit: the file keeps doubles
        EXPECT_EQ(x.textOrigin, y.textOrigin);
        EXPECT_EQ(x.text, y.text);
    }
    ASSERT_EQ(a.bands.size(), b.bands.size());
    for (size_t i = 0; i < a.bands.size(); ++i) {
        EXPECT_EQ(a.bands[i].name, b.bands[i].name);
        EXPECT_EQ(a.bands[i].top, b.bands[i].top);
        EXPECT_EQ(a.bands[i].height, b.bands[i].height);
    }
    ASSERT_EQ(a.rules.size(), b.rules.size());
    for (size_t i = 0; i < a.rules.size(); ++i) {
        EXPECT_EQ(a.rules[i].line, b.rules[i].line);
        EXPECT_EQ(a.rules[i].width, b.rules[i].width);
    }
}

// A program that cannot start, runs longer than 60 seconds or exits with a nonzero code yields a
// marker such as "<pdfinfo failed>", so a check for expected words in the output fails.
QString run(const QString& program, const QStringList& args) {
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed>").arg(program);
    return QString::fromUtf8(process.readAllStandardOutput());
}

// Slips of many lines, each slip on pages of its own and headed by a logo
// and a boxed title; the temporary folder is one of the test's own, so that
// the page files can be seen.
class SpooledPages : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(tmp_.isValid());
        ASSERT_TRUE(out_.isValid());
        previousTmp_ = qgetenv("TMPDIR");
        qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
        kept_ = slips();
        spooled_ = slips();
        keptLayout_ = layout(kept_);
        spooledLayout_ = layout(spooled_);
        // Set before the report runs: page 0 then stays in memory and pages 1 to 6 go to the file.
        spooledLayout_->report.prepared().setResidentPages(1);
    }

    // The environment belongs to the whole process, so the folder set here would otherwise reach
    // tests outside this fixture.
    void TearDown() override { qputenv("TMPDIR", previousTmp_); }

    static SlipData slips() { return makeSlips({70, 3, 40, 130}); }

    static std::unique_ptr<SlipLayout> layout(SlipData& data) {
        auto l = std::make_unique<SlipLayout>(data);
        testing::headWithLogo(data, *l);
        return l;
    }

    // Files of the temporary folder this process holds open: the page file
    // has no name in the folder while it is open.
    QStringList pageFiles() const {
        QStringList open;
        // The links under /proc hold resolved paths, so the folder is resolved too. The closing
        // slash keeps a sibling whose name merely begins the same way from matching.
        const QString folder = QDir(tmp_.path()).canonicalPath() + QLatin1Char('/');
        for (const QFileInfo& fd :
             QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::System | QDir::Files)) {
            const QString target = fd.symLinkTarget();
            if (target.startsWith(folder))
                open << target;
        }
        return open;
    }

    // Members are destroyed in reverse order: the layouts first, then the slips they were given by
    // reference, and the folders last.
    QTemporaryDir tmp_;
    QTemporaryDir out_;
    QByteArray previousTmp_;
    SlipData kept_, spooled_;
    std::unique_ptr<SlipLayout> keptLayout_, spooledLayout_;
};

TEST_F(SpooledPages, PagesBeyondTheResidentOnesComeBackFromTheFileAsTheyWere) {
    keptLayout_->report.prepare();
    // Checked before the other report runs, because a count taken later could not tell whose file
    // is open.
    EXPECT_TRUE(pageFiles().isEmpty());
    spooledLayout_->report.prepare();
    // All six spooled pages share one file.
    EXPECT_EQ(pageFiles().size(), 1);
    const PreparedReport& kept = keptLayout_->report.prepared();
    const PreparedReport& spooled = spooledLayout_->report.prepared();
    ASSERT_EQ(kept.pageCount(), 7);
    ASSERT_EQ(spooled.pageCount(), kept.pageCount());
    EXPECT_FALSE(spooled.isSpooled(0));
    for (int p = 0; p < kept.pageCount(); ++p) {
        EXPECT_FALSE(kept.isSpooled(p));
        if (p > 0) {
            EXPECT_TRUE(spooled.isSpooled(p));
        }
    }
    // In any order, and twice in a row.
    for (int p : {6, 6, 0, 3, 1, 5, 2, 4}) {
        SCOPED_TRACE(p);
        EXPECT_EQ(spooled.pageSize(p), kept.pageSize(p));
        expectSamePage(*spooled.page(p), *kept.page(p));
        EXPECT_EQ(spooled.pageText(p), kept.pageText(p));
    }
    const QByteArray rtf = rtfDocument(kept);
    EXPECT_EQ(rtfDocument(spooled), rtf);
    const QString rtfFile = out_.filePath(QStringLiteral("spooled.rtf"));
    exportRtf(spooled, rtfFile);
    QFile written(rtfFile);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), rtf);

    const QString keptPdf = out_.filePath(QStringLiteral("kept.pdf"));
    const QString spooledPdf = out_.filePath(QStringLiteral("spooled.pdf"));
    exportPdf(kept, keptPdf);
    exportPdf(spooled, spooledPdf);
    // The two PDFs are compared by their extracted text, not byte by byte.
    const QString text = run(QStringLiteral("pdftotext"), {keptPdf, QStringLiteral("-")});
    // The last line of the last slip must be there; otherwise two failed or empty extractions
    // would compare as equal below.
    EXPECT_TRUE(text.contains(QStringLiteral("L4.130")));
    EXPECT_EQ(run(QStringLiteral("pdftotext"), {spooledPdf, QStringLiteral("-")}), text);
    const QString info = run(QStringLiteral("pdfinfo"), {spooledPdf});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+7\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+FastReport\\n"))));

    // A new run starts a new file; clearing drops it.
    spooledLayout_->report.prepare();
    // One and not two: no preview holds the first run's pages, so their file is closed when the
    // second run replaces them.
    EXPECT_EQ(pageFiles().size(), 1);
    spooledLayout_->report.prepared().clear();
    EXPECT_TRUE(pageFiles().isEmpty());
}

TEST_F(SpooledPages, ThePreviewPaintsAndFindsSpooledPagesAsResidentOnes) {
    std::unique_ptr<PreviewWindow> kept(keptLayout_->report.showReport());
    std::unique_ptr<PreviewWindow> spooled(spooledLayout_->report.showReport());
    // Makes sure the comparison below really covers pages from the file: of 0, 4 and 6, only page
    // 0 is resident.
    ASSERT_TRUE(spooled->report().isSpooled(4));
    for (int p : {0, 4, 6}) {
        SCOPED_TRACE(p);
        kept->setPageIndex(p);
        spooled->setPageIndex(p);
        const QImage a = kept->findChild<QWidget*>(QStringLiteral("PageView"))->grab().toImage();
        const QImage b = spooled->findChild<QWidget*>(QStringLiteral("PageView"))->grab().toImage();
        EXPECT_EQ(a, b);
    }
    // Starting at page 0 makes the search pass through spooled pages before it reaches its match
    // at index 5.
    spooled->setPageIndex(0);
    EXPECT_TRUE(spooled->find(QStringLiteral("L4.100")));
    EXPECT_EQ(spooled->pageIndex(), 5);
    EXPECT_FALSE(spooled->foundRect().isEmpty());
}

TEST_F(SpooledPages, ClosingThePreviewFreesThePagesAndTheirFile) {
    // A QPointer and not an owning pointer, because the window deletes itself once closed; the
    // QPointer turns null when that happens.
    QPointer<PreviewWindow> window = spooledLayout_->report.showReport();
    ASSERT_TRUE(window);
    EXPECT_EQ(spooledLayout_->report.prepared().pageCount(), 7);
    EXPECT_EQ(pageFiles().size(), 1);
    window->close();
    // The window's deletion is only posted, and no event loop runs here to carry it out, so it is
    // delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_EQ(spooledLayout_->report.prepared().pageCount(), 0);
    EXPECT_TRUE(pageFiles().isEmpty());
    // The report runs and shows again.
    std::unique_ptr<PreviewWindow> again(spooledLayout_->report.showReport());
    EXPECT_EQ(again->report().pageCount(), 7);
}

TEST_F(SpooledPages, ANewRunWhileThePreviewIsOpenLeavesThePreviewItsPages) {
    QPointer<PreviewWindow> window = spooledLayout_->report.showReport();
    ASSERT_TRUE(window);
    const PreparedReport* shown = &window->report();
    spooledLayout_->report.prepare();
    // The new run fills another PreparedReport instead of reusing the one on show, so the
    // reference the window holds stays valid.
    EXPECT_NE(&spooledLayout_->report.prepared(), shown);
    // One file for the pages on show and one for the new run.
    EXPECT_EQ(pageFiles().size(), 2);
    EXPECT_EQ(window->report().pageCount(), 7);
    // The last page is spooled, so this reads the first run's file after the second run has
    // written its own.
    window->setPageIndex(6);
    EXPECT_TRUE(window->report().page(6)->ops.size() > 0);
    delete window.data();
    // The new run's pages stay: the window held only the ones it showed.
    EXPECT_EQ(spooledLayout_->report.prepared().pageCount(), 7);
    EXPECT_EQ(pageFiles().size(), 1);
    // The comma expression runs the in-memory report first and then yields its page 6. That report
    // has not run before in this test.
    expectSamePage(*spooledLayout_->report.prepared().page(6),
                   *(keptLayout_->report.prepare(), keptLayout_->report.prepared().page(6)));
}

TEST_F(SpooledPages, AFolderThatTakesNoFileEndsTheRunWithAClearError) {
    // A file where the temporary folder should be.
    const QString missing = tmp_.filePath(QStringLiteral("not-a-folder"));
    // Opening for writing creates the file. An ordinary file in the folder's place refuses new
    // files whatever rights the user has, which a write-protected folder would not do for root.
    QFile blocker(missing);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    qputenv("TMPDIR", QFile::encodeName(missing));
    try {
        spooledLayout_->report.prepare();
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_TRUE(e.message().startsWith(
            QStringLiteral("No se puede crear el archivo temporal del informe")))
            << e.message().toStdString();
        EXPECT_TRUE(e.message().contains(missing)) << e.message().toStdString();
    }
    // A run that fails leaves no partial pages behind.
    EXPECT_EQ(spooledLayout_->report.prepared().pageCount(), 0);
    // Back to the fixture's folder, to show that the same report object can run again after the
    // failure; TearDown restores the outer value.
    qputenv("TMPDIR", QFile::encodeName(tmp_.path()));
    spooledLayout_->report.prepare();
    EXPECT_EQ(spooledLayout_->report.prepared().pageCount(), 7);
}

}  // namespace
}  // namespace zx::report
