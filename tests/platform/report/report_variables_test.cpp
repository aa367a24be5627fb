/*
 * Checks how a report turns names, function calls, formats and expressions into text. Variables
 * and user functions are tested through callbacks that record what the report asks for, and the
 * outcome is read from the prepared page or from a direct call on the report. Formats and
 * expressions are evaluated directly, without preparing pages. Input that cannot be understood
 * must end in an Error. The format test changes settings shared by the whole application and puts
 * them back at its end.
 */
#include <gtest/gtest.h>

#include <QStringList>

#include "platform/report/expression.h"
#include "platform/report/report.h"
#include "platform/runtime/application.h"
#include "platform/runtime/date_time.h"
#include "platform/runtime/exceptions.h"
#include "tests/platform/report/report_fixture.h"

namespace zx::report {
namespace {

using testing::makeSlips;
using testing::SlipLayout;

// The non-empty texts of a page in drawing order, with their bracketed parts already replaced by
// values.
QStringList texts(const PreparedPage& page) {
    QStringList out;
    for (const DrawOp& op : page.ops) {
        if (op.kind == DrawOp::Kind::Text && !op.text.isEmpty())
            out << op.text;
    }
    return out;
}

TEST(ReportVariables, EveryNamedVariableIsRequestedAsSpelledAndItsValueUsed) {
    auto data = makeSlips({1});
    SlipLayout layout(data);
    Report& rep = layout.report;
    rep.addVariable(QStringLiteral("gObserva"), QStringLiteral("Reporte"));
    rep.addVariable(QStringLiteral("gDeclarada"), QStringLiteral("Reporte"), Value(7));
    auto& memo = layout.group->addMemo(QStringLiteral("MmoObser"), 0, 5, 195, 5);
    memo.setText(QStringLiteral("[gObserva]|[gDeclarada]|[gNadie]|[gfechai]"));
    QStringList asked;
    // The handler is asked for declared and undeclared names alike and fills in just one. Where it
    // leaves the value alone, gDeclarada keeps its declared 7 and the two unknown names become
    // empty, which gives "Mensaje institucional|7||".
    rep.onGetValue = [&](const QString& name, Value& value) {
        asked << name;
        if (name == "gObserva")
            value = Value("Mensaje institucional");
    };
    rep.prepare();
    // The names arrive once each, in the order of the memo's text and with its capitals.
    EXPECT_EQ(asked.join(' '), "gObserva gDeclarada gNadie gfechai");
    EXPECT_TRUE(texts(*rep.prepared().page(0)).contains("Mensaje institucional|7||"));

    // Events ask for variables the same way.
    asked.clear();
    EXPECT_EQ(rep.variable(QStringLiteral("RegistrosDetalle")).toText(), "");
    EXPECT_EQ(asked.join(' '), "RegistrosDetalle");
}

TEST(ReportFunctions, RegisteredByDeclarationAndRequestedWithNameAndArguments) {
    auto data = makeSlips({1});
    SlipLayout layout(data);
    Report& rep = layout.report;
    rep.addFunction(QStringLiteral("Function MontoEscrito(pDbValor : double):String;"));
    // Functions are found whatever the case of the name, while the declaration keeps its own
    // spelling. The result type is stored in lower case: "String" is read back as "string".
    const FunctionDecl* decl = rep.findFunction(QStringLiteral("MONTOESCRITO"));
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->name, "MontoEscrito");
    EXPECT_EQ(decl->parameterNames, QStringList{"pDbValor"});
    EXPECT_EQ(decl->parameterTypes, QStringList{"double"});
    EXPECT_EQ(decl->resultType, "string");
    EXPECT_TRUE(decl->category.isEmpty());
    EXPECT_TRUE(decl->description.isEmpty());

    QStringList calls;
    // Records the name as the caller spelled it, together with the first argument's value and
    // type, so the checks below can tell the two calls apart.
    rep.onUserFunction = [&](const QString& name, QList<Value>& args) -> Value {
        calls << QStringLiteral("%1(%2:%3)").arg(name, args.at(0).toText(), args.at(0).typeName());
        return Value(QStringLiteral("TRES MIL PESOS"));
    };
    rep.addVariable(QStringLiteral("gNeto"));
    rep.onGetValue = [](const QString& name, Value& value) {
        if (name == "gNeto")
            value = Value(2000);
    };
    auto& memo = layout.group->addMemo(QStringLiteral("MmoMontoEscrito"), 20, 5, 140, 4);
    memo.setText(QStringLiteral("[MontoEscrito(gNeto + 1000)]"));
    rep.prepare();
    EXPECT_TRUE(texts(*rep.prepared().page(0)).contains("TRES MIL PESOS"));
    // A direct call with another spelling reaches the same handler, which receives "montoescrito"
    // and not the declared name.
    EXPECT_EQ(rep.callFunction(QStringLiteral("montoescrito"), {Value(5)}).toText(),
              "TRES MIL PESOS");
    ASSERT_EQ(calls.size(), 2);
    // The argument is evaluated before the call: 2000 + 1000 arrives as 3000, with the type name
    // of a floating-point value although both operands were written as whole numbers.
    EXPECT_EQ(calls[0], QStringLiteral("MontoEscrito(3000:%1)").arg(Value(1.0).typeName()));
    EXPECT_TRUE(calls[1].startsWith("montoescrito(5:"));

    // Neither an unknown function nor a call without the declared argument may pass silently.
    EXPECT_THROW(rep.callFunction(QStringLiteral("Otra"), {}), Error);
    EXPECT_THROW(rep.callFunction(QStringLiteral("MontoEscrito"), {}), Error);
}

TEST(ReportFunctions, DeclarationsThatCannotBeReadAreRefused) {
    Report rep(QStringLiteral("rep"));
    // In order: the word Function is missing, the colon between parameter and type is missing, the
    // result type is missing.
    const char* bad[] = {"MontoEscrito(pDbValor : double):String;",
                         "Function MontoEscrito(pDbValor double):String;",
                         "Function MontoEscrito(pDbValor : double);"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(rep.addFunction(QString::fromUtf8(text)), Error);
    }
    // The accepted counterpart: a lower-case keyword, two parameters sharing one type, a const
    // that does not end up in the name, and no closing semicolon.
    rep.addFunction(QStringLiteral("function Suma(a, b : integer; const c : string): integer"));
    const FunctionDecl* decl = rep.findFunction(QStringLiteral("suma"));
    ASSERT_NE(decl, nullptr);
    EXPECT_EQ(decl->parameterNames, (QStringList{"a", "b", "c"}));
    EXPECT_EQ(decl->parameterTypes, (QStringList{"integer", "integer", "string"}));
}

struct FormatCase {
    Value value;
    DisplayFormat format;
    const char* expected;
};

TEST(ReportFormats, PatternsComeFromTheRuntimeFormats) {
    FormatSettings& settings = application().formatSettings();
    // The settings are held by reference and belong to the application, so a copy is kept and
    // written back at the end; otherwise later tests in the same process would see these
    // separators and month names.
    const FormatSettings saved = settings;
    settings.thousandSeparator = ',';
    settings.decimalSeparator = '.';
    settings.dateSeparator = '/';
    settings.shortMonthNames = QStringList{"ene", "feb", "mar", "abr", "may", "jun",
                                           "jul", "ago", "sep", "oct", "nov", "dic"};
    // The first pattern has no decimals, so 1234567.5 is rounded up to 1,234,568. A null value
    // gives an empty text and not a zero, and mmm takes the month from the short names set above.
    const FormatCase cases[] = {
        {Value(1234567.5), DisplayFormat::number("#,##0."), "1,234,568"},
        {Value(3079999.5), DisplayFormat::number("$ #,##0.00"), "$ 3,079,999.50"},
        {Value(80123456.0), DisplayFormat::number("%2.0n"), "80,123,456"},
        {Value(1500000.0), DisplayFormat::number("%2.2n"), "1,500,000.00"},
        {Value(7), DisplayFormat::number("%d"), "7"},
        {Value::null(), DisplayFormat::number("%2.0n"), ""},
        {Value(DateTime::encodeDate(2024, 11, 5)), DisplayFormat::date("dd/mmm/yyyy"),
         "05/nov/2024"},
        {Value("texto"), DisplayFormat{}, "texto"},
    };
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(formatValue(c.value, c.format), QString::fromUtf8(c.expected));
    }
    settings = saved;
}

TEST(ReportExpressions, FieldsTextsAndArithmetic) {
    auto data = makeSlips({2});
    Report rep(QStringLiteral("rep"));
    // The link gives the dataset the name that expressions use. No page is prepared: the fields
    // are read from the record the dataset stands on, the first slip.
    rep.addDatasetLink(QStringLiteral("Slips"), data.slips.get());
    EXPECT_EQ(evaluateExpression(rep, QStringLiteral("Slips.\"NAME\"")).toText(), "Slip 1");
    EXPECT_EQ(evaluateExpression(rep, QStringLiteral("'NIT: ' + Slips.\"NAME\"")).toText(),
              "NIT: Slip 1");
    EXPECT_DOUBLE_EQ(evaluateExpression(rep, QStringLiteral("(2 + 3) * 4 - 1")).toDouble(), 19);
    // Parts in brackets are evaluated and the text between them is kept. The quotes around a field
    // name are optional.
    EXPECT_EQ(expandText(rep, QStringLiteral("[Slips.\"ID\"] de [Slips.NAME]"), {}), "1 de Slip 1");
    // In order: an unknown field, an unknown dataset, a parenthesis left open and a string left
    // open.
    const char* bad[] = {"Slips.\"NADA\"", "Otro.\"NAME\"", "(1 + 2", "'abierto"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        EXPECT_THROW(evaluateExpression(rep, QString::fromUtf8(text)), Error);
    }
}

}  // namespace
}  // namespace zx::report
