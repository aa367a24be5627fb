/*
 * Exports one prepared three-page report to PDF, spreadsheet and rich text, then reads the results
 * back with command-line tools or from the raw bytes. The fixture prepares the report afresh for
 * each of its tests and owns the temporary folder the exports go to. Tool output passes through
 * one helper that turns a failed tool into a readable text, so the failure shows up in the
 * expectation that misses its content. Stroke widths are checked a level deeper: the PDF's
 * compressed streams are inflated and their drawing operators followed. Font matching and the
 * errors for a path that cannot be written are tested too.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFontInfo>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>

#include "platform/report/pdf_export.h"
#include "platform/report/report.h"
#include "platform/report/rtf_export.h"
#include "platform/report/xlsx_export.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

using testing::makeSlips;
using testing::SlipLayout;

// Runs a tool to its end and returns what it wrote to standard output. A failure is not thrown: it
// comes back as "<program failed: ...>" with the tool's error output, which then appears in the
// message of the expectation that prints the text.
QString run(const QString& program, const QStringList& args, const QString& workDir = {},
            bool latin1 = false) {
    QProcess process;
    // unrtf writes the pictures it finds into its working folder.
    if (!workDir.isEmpty())
        process.setWorkingDirectory(workDir);
    process.start(program, args);
    // waitForFinished is false both when the program could not be started and when it is still
    // running after 60 seconds, so a missing tool and a hanging one end up here as well as a
    // non-zero exit code.
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return QStringLiteral("<%1 failed: %2>")
            .arg(program, QString::fromLocal8Bit(process.readAllStandardError()));
    const QByteArray out = process.readAllStandardOutput();
    return latin1 ? QString::fromLatin1(out) : QString::fromUtf8(out);
}

// Three slips of 40 lines over three pages, each headed by the same logo.
class ReportOutput : public ::testing::Test {
  protected:
    // Everything that should show on the pages, the logo and the total included, has to be in the
    // layout before prepare() runs. A failed ASSERT here makes the test body be skipped, so the
    // tests can count on three pages.
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        data_ = makeSlips({40, 40, 40});
        layout_ = std::make_unique<SlipLayout>(data_);
        testing::headWithLogo(data_, *layout_);
        auto& total = layout_->footer->addMemo(QStringLiteral("MmDevengo"), 120, 1, 25, 5);
        total.setText(QStringLiteral("$ 3.500.000,00"));
        total.setAlignment(HAlign::Right, VAlign::Center);
        layout_->report.prepare();
        ASSERT_EQ(layout_->report.prepared().pageCount(), 3);
    }

    QString path(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    const PreparedReport& prepared() const { return layout_->report.prepared(); }

    // Members are destroyed in reverse order: the layout goes before the data it was built from,
    // and the folder with the exported files goes last.
    QTemporaryDir dir_;
    testing::SlipData data_;
    std::unique_ptr<SlipLayout> layout_;
};

TEST_F(ReportOutput, TextsAreDrawnWithTheMetricTwinOfArial) {
    // QFontInfo describes the font that the system really matched, while QFont would just repeat
    // the family that was asked for.
    QFontInfo info(makeFont(11, false));
    EXPECT_TRUE(info.family().contains(QStringLiteral("Liberation Sans")))
        << info.family().toStdString();
}

// The check must let through the two families with the expected widths and refuse the others with
// an Error that names both the family and the package to install.
TEST(ReportFont, AFontOfOtherWidthsIsRefusedWithItsName) {
    struct Case {
        const char* family;
        bool accepted;
    } cases[] = {{"Arial", true},
                 {"Liberation Sans", true},
                 {"Liberation Mono", false},
                 {"Liberation Serif", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.family);
        // Starting from makeFont keeps size and style equal across the cases, so the family alone
        // decides the outcome.
        QFont font = makeFont(11, false);
        font.setFamily(QString::fromLatin1(c.family));
        if (c.accepted) {
            EXPECT_NO_THROW(checkTextFont(font));
            continue;
        }
        try {
            checkTextFont(font);
            // Reached when nothing was thrown. ADD_FAILURE records the failure and goes on, so the
            // remaining families are still tried.
            ADD_FAILURE() << "accepted";
        } catch (const Error& e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(c.family))) << e.message().toStdString();
            EXPECT_TRUE(e.message().contains(QStringLiteral("fonts-liberation")));
        }
    }
}

TEST_F(ReportOutput, PdfReadsBackWithItsTextsAuthorSubjectAndOneLogo) {
    const QString file = path("slips.pdf");
    exportPdf(prepared(), file);

    // pdfinfo pads its labels into a column, hence \s+ between label and value in the patterns
    // below.
    const QString info = run(QStringLiteral("pdfinfo"), {file});
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+3\\n"))))
        << info.toStdString();
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Author:\\s+FastReport\\n"))));
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Subject:\\s+FastReport PDF export\\n"))));
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Encrypted:\\s+no"))));
    // At 72 points to the inch, 612 x 791 points is about 215.9 x 279 mm.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+612 x 791 pts"))))
        << info.toStdString();

    // -f and -l limit the reading to one page and the final "-" sends the text to standard output.
    // That restriction is what gives the check for "Slip 2" its meaning: the second slip must not
    // reach page 1.
    const QString page1 =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
             QStringLiteral("-layout"), file, QStringLiteral("-")});
    EXPECT_TRUE(page1.contains(QStringLiteral("Comprobante de Nómina No."))) << page1.toStdString();
    EXPECT_TRUE(page1.contains(QStringLiteral("Slip 1")));
    EXPECT_TRUE(page1.contains(QStringLiteral("L1.40")));
    EXPECT_TRUE(page1.contains(QStringLiteral("$ 3.500.000,00")));
    EXPECT_FALSE(page1.contains(QStringLiteral("Slip 2")));
    const QString page3 = run(QStringLiteral("pdftotext"),
                              {QStringLiteral("-f"), QStringLiteral("3"), QStringLiteral("-l"),
                               QStringLiteral("3"), file, QStringLiteral("-")});
    EXPECT_TRUE(page3.contains(QStringLiteral("L3.1")));

    // Where a text lands: the header title's box starts 10 mm from the left
    // and 5 + 8 mm from the top.
    const QString boxes =
        run(QStringLiteral("pdftotext"),
            {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
             QStringLiteral("-bbox"), file, QStringLiteral("-")});
    QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                       "yMax=\"[\\d.]+\">Comprobante"));
    auto m = word.match(boxes);
    ASSERT_TRUE(m.hasMatch()) << boxes.left(2000).toStdString();
    // pdftotext measures in points from the top left corner of the page; 25.4 / 72 turns them into
    // millimetres.
    const double xMm = m.captured(1).toDouble() * 25.4 / 72;
    const double yMm = m.captured(2).toDouble() * 25.4 / 72;
    // Two units of 1/96 inch are 2 * 25.4 / 96 = 0.53 mm, so the word should start at about 10.53
    // mm.
    EXPECT_NEAR(xMm, 10 + 0.53, 0.3);  // the cell's text gap is 2 units
    EXPECT_NEAR(yMm, 13.5, 1.0);

    // The texts are drawn with the font they were measured with, embedded.
    const QStringList fonts =
        run(QStringLiteral("pdffonts"), {file}).split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(2);
    // mid(2) dropped the two heading lines of pdffonts. Without this assertion an empty list would
    // let the loop below pass with nothing checked.
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts) {
        SCOPED_TRACE(font.toStdString());
        // The optional prefix is the subset tag, as in "ABCDEF+LiberationSans". After the type and
        // the encoding, the first yes is the column that tells whether the font is embedded.
        EXPECT_TRUE(font.contains(QRegularExpression(
            QStringLiteral("^(\\w+\\+)?LiberationSans(-Bold)?\\s.*TrueType\\s+\\S+\\s+yes\\s"))));
    }

    // The dictionaries are searched in the raw bytes. The logo is on three pages but must be
    // stored as a single shared image, and the file must carry no outline.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_EQ(bytes.count("/Subtype /Image"), 1);
    EXPECT_EQ(bytes.count("/Outlines"), 0);
}

// The page contents as written: every stream of the file, inflated.
QList<QByteArray> contentStreams(const QByteArray& pdf) {
    QList<QByteArray> out;
    qsizetype at = 0;
    // The loop depends on "at" moving past each "endstream"; otherwise the next search would stop
    // at the "stream" inside that word and take the bytes after it for data.
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        const qsizetype begin = at + 7;
        const qsizetype end = pdf.indexOf("endstream", begin);
        if (end < 0)
            break;
        // The stream's dictionary lies between the nearest " obj" before it and the keyword
        // itself. Streams that it does not mark as deflated are passed over.
        const qsizetype object = pdf.lastIndexOf(" obj", at);
        if (!pdf.mid(object, at - object).contains("/FlateDecode")) {
            at = end + 9;
            continue;
        }
        QByteArray packed = pdf.mid(begin, end - begin);
        // qUncompress expects four bytes in front of the zlib data that give the unpacked size,
        // high byte first. The PDF has no such header, so a guess is put there; it sizes the first
        // buffer and need not be exact.
        const quint32 guess = quint32(packed.size()) * 4;
        // Prepending reverses the order, so the low byte goes first and ends up last: 100 packed
        // bytes give a guess of 400, stored as 00 00 01 90.
        packed.prepend(char(guess & 0xff));
        packed.prepend(char((guess >> 8) & 0xff));
        packed.prepend(char((guess >> 16) & 0xff));
        packed.prepend(char((guess >> 24) & 0xff));
        const QByteArray inflated = qUncompress(packed);
        if (!inflated.isEmpty())
            out << inflated;
        at = end + 9;  // past "endstream", which holds "stream" too
    }
    return out;
}

// The line widths a content stream strokes with, in points: each width
// scaled by the matrices in force (q, Q and cm tracked; no rotations here).
std::vector<double> strokeWidthsInPoints(const QByteArray& stream) {
    std::vector<double> widths;
    // A stack with one scale for each open q. The bottom entry is never popped, so back() is valid
    // even if a stream has more Q than q.
    std::vector<double> scales{1.0};
    std::vector<double> operands;
    double width = 1.0;
    // simplified() turns line breaks and runs of blanks into single spaces, so splitting at a
    // space yields whole tokens.
    for (const QByteArray& token : stream.simplified().split(' ')) {
        bool number = false;
        const double value = token.toDouble(&number);
        // PDF writes operands before their operator. Numbers are therefore collected until some
        // other token arrives, which uses them or not, and are then cleared so that they cannot
        // leak into the next operator.
        if (number) {
            operands.push_back(value);
            continue;
        }
        if (token == "q") {
            scales.push_back(scales.back());
        } else if (token == "Q" && scales.size() > 1) {
            scales.pop_back();
        } else if (token == "cm" && operands.size() >= 6) {
            // cm takes six numbers, a b c d e f, so a is the sixth from the end and d the third.
            // For "0.75 0 0 -0.75 0 792 cm" the scale is sqrt(0.75 * 0.75) = 0.75; abs() copes
            // with the flipped vertical axis.
            const double a = operands[operands.size() - 6], d = operands[operands.size() - 3];
            scales.back() *= std::sqrt(std::abs(a * d));
        } else if (token == "w" && !operands.empty()) {
            width = operands.back();
        } else if (token == "S" || token == "s") {
            // The width is scaled when the stroke happens, not when it is set, because the matrix
            // in force at the stroke decides the drawn width. A width of 1 under a scale of 0.75
            // gives 0.75 points.
            widths.push_back(width * scales.back());
        }
        operands.clear();
    }
    return widths;
}

// Rules and frames are stroked one unit wide (0.75 pt), never written as the
// outline of a hairline, in the PDF export and on a printer at its own
// resolution; the catalog that the last trailer names asks viewers not to
// scale the printout.
TEST_F(ReportOutput, PdfRulesAreOnePixelWideAndPrintingIsNotScaled) {
    const QString file = path("rules.pdf");
    exportPdf(prepared(), file);
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();

    const QString printed = path("printer.pdf");
    {
        // The inner block ends the printer's life before its file is opened for reading.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        renderPages(prepared(), printer);
    }
    QFile printerRaw(printed);
    ASSERT_TRUE(printerRaw.open(QIODevice::ReadOnly));
    for (const QByteArray& pdf : {bytes, printerRaw.readAll()}) {
        int strokes = 0;
        for (const QByteArray& stream : contentStreams(pdf)) {
            for (double w : strokeWidthsInPoints(stream)) {
                EXPECT_NEAR(w, 0.75, 0.001);
                ++strokes;
            }
            // "h f" closes a path and fills it, which is how a line turned into an outline would
            // appear. The width check alone would miss it, since nothing is stroked.
            EXPECT_FALSE(stream.contains("h f")) << "a rule drawn as a filled outline";
        }
        // Proves that the width check above ran at least once for this PDF.
        EXPECT_GT(strokes, 0);
    }

    // A PDF that is extended by appending gets a further trailer, and the last one counts, so the
    // loop keeps the last match. Latin-1 maps each byte to one character, which lets the binary
    // file be searched as a string.
    const QRegularExpression root(QStringLiteral("/Root (\\d+) 0 R"));
    QString rootObject;
    for (auto it = root.globalMatch(QString::fromLatin1(bytes)); it.hasNext();)
        rootObject = it.next().captured(1);
    ASSERT_FALSE(rootObject.isEmpty());
    // An object can be defined again further on, hence the search from the end. The leading line
    // break keeps object 2 from being found inside "12 0 obj".
    const qsizetype at = bytes.lastIndexOf("\n" + rootObject.toLatin1() + " 0 obj");
    ASSERT_GE(at, 0);
    const QByteArray catalog = bytes.mid(at, bytes.indexOf("endobj", at) - at);
    EXPECT_TRUE(catalog.contains("/Type /Catalog")) << catalog.toStdString();
    EXPECT_TRUE(catalog.contains("/Pages "));
    for (const char* entry :
         {"/PrintScaling /None", "/HideToolbar false", "/HideMenubar false", "/HideWindowUI false",
          "/FitWindow false", "/CenterWindow false", "/PageMode /UseNone"}) {
        EXPECT_TRUE(catalog.contains(entry)) << entry;
    }
    // Still one document that the tools read whole.
    EXPECT_TRUE(run(QStringLiteral("pdfinfo"), {file}).contains(QStringLiteral("Author:")));
}

TEST_F(ReportOutput, SpreadsheetHoldsTheTextsInPlacedCells) {
    const QString file = path("slips.xlsx");
    exportXlsx(prepared(), file);
    // An xlsx file is a zip archive; unzip -p writes the named part to standard output without
    // creating a file.
    const QString strings = run(QStringLiteral("unzip"), {QStringLiteral("-p"), file,
                                                          QStringLiteral("xl/sharedStrings.xml")});
    for (const char* text :
         {"Comprobante de Nómina No.", "Slip 1", "Slip 3", "L2.40", "$ 3.500.000,00"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(strings.contains(QString::fromUtf8(text)));
    }
    const QString sheet =
        run(QStringLiteral("unzip"),
            {QStringLiteral("-p"), file, QStringLiteral("xl/worksheets/sheet1.xml")});
    EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ")));
    // Cells where the page has them: column A and row 1 are the margins, the
    // title spans two columns, and a 4 mm line is a row of 15 px (11.25 pt).
    auto cellOf = [&](const char* text) {
        // Cells refer to shared strings by position. The piece before the first <si> is the XML
        // header, so the string's index is one less than its place in the split list: piece 1 is
        // string 0. A text that is not found gives -2, which no cell carries, and the lambda
        // returns "<... not found>".
        const int index =
            strings.split(QStringLiteral("<si>"))
                .indexOf(QStringLiteral("<t>%1</t></si>").arg(QString::fromUtf8(text))) -
            1;
        auto m = QRegularExpression(
                     QStringLiteral("<c r=\"([A-Z]+\\d+)\"[^>]*t=\"s\"><v>%1</v>").arg(index))
                     .match(sheet);
        return m.hasMatch() ? m.captured(1)
                            : QStringLiteral("<%1 not found>").arg(QString::fromUtf8(text));
    };
    EXPECT_EQ(cellOf("Comprobante de Nómina No."), "B5");
    EXPECT_TRUE(sheet.contains(QStringLiteral("<mergeCell ref=\"B5:C5\"/>")));
    EXPECT_EQ(cellOf("L1.1"), "B8");
    EXPECT_EQ(cellOf("L1.2"), "B9");
    EXPECT_TRUE(sheet.contains(QStringLiteral("<row r=\"8\" spans=\"2:3\" ht=\"11.25\"")));
    // Three pages on one sheet need two breaks between them.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<rowBreaks count=\"2\"")));
    const QString list = run(QStringLiteral("unzip"), {QStringLiteral("-l"), file});
    // As in the PDF, the logo of all three pages must be stored once.
    EXPECT_EQ(list.count(QStringLiteral("xl/media/image")), 1) << list.toStdString();
}

TEST_F(ReportOutput, RichTextOpensInUnrtfWithTheTexts) {
    const QString file = path("slips.rtf");
    exportRtf(prepared(), file);
    // The working folder is the temporary one, so the pictures that unrtf extracts disappear with
    // it.
    const QString text = run(QStringLiteral("unrtf"), {QStringLiteral("--text"), file}, dir_.path(),
                             /*latin1=*/true);  // unrtf writes the document's code page
    for (const char* expected :
         {"Comprobante de Nómina No.", "Slip 2", "L3.40", "$ 3.500.000,00"}) {
        SCOPED_TRACE(expected);
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << text.left(400).toStdString();
    }
    // The same document taken as bytes, for what unrtf does not show. With 1440 twips to the inch,
    // 10 mm is 567 and 13 mm is 737.
    const QByteArray document = rtfDocument(prepared());
    EXPECT_EQ(document.count("\\page\n"), 2);
    EXPECT_TRUE(document.contains("{\\info{\\author FastReport}"));
    // Here the logo is written once per page, unlike in the PDF and the spreadsheet, where it is
    // shared.
    EXPECT_EQ(document.count("\\pngblip"), 3);
    // Positioned as on the page: the title frame at 10 mm, 13 mm (in twips).
    EXPECT_TRUE(document.contains("\\posx567\\posy737"));
}

TEST_F(ReportOutput, UnwritableFileIsAClearErrorAndLosesNothing) {
    const QString file = path("no/such/folder/out");
    // The unary plus turns each lambda into a plain function pointer. Lambdas have distinct types,
    // and the braced list needs a single one.
    for (auto write :
         {+[](const PreparedReport&r, const QString&f) { exportPdf(r, f + ".pdf"); },
          +[](const PreparedReport&r, const QString&f) { exportXlsx(r, f + ".xlsx"); },
          +[](const PreparedReport&r, const QString&f) { exportRtf(r, f + ".rtf"); }}) {
        try {
            write(prepared(), file);
            ADD_FAILURE() << "no error";
        } catch (const Error& e) {
            // The path without its extension is looked for, so one check fits all three exporters.
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
        }
    }
    // The prepared pages must survive the failed exports, so that they can still be written
    // elsewhere.
    EXPECT_EQ(prepared().pageCount(), 3);
}

}  // namespace
}  // namespace zx::report
