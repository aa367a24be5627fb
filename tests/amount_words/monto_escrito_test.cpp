/*
 * Compares the text of MontoEscrito with literal expectations, from zero up to fifteen digits, and
 * checks that amounts outside that range raise an error. Most tests first write a textos.ini into
 * the fixture's temporary root, since the currency words, the closing word and the format of the
 * cents come from there, and then run a table of amounts through expectTexts. The last tests call
 * the lower-level functions directly. Those share the global gArDigitos: CargarDigitos fills it
 * and returns the digit count, which NumeroEnLetras takes as its argument.
 */
#include "amount_words/monto_escrito.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/runtime/exceptions.h"
#include "tests/amount_words/textos_fixture.h"

namespace {

struct Amount {
    double amount;
    const char* text;
};

// The trace names the amount of a failing row, and EXPECT_EQ lets the remaining rows run.
void expectTexts(std::initializer_list<Amount> cases) {
    for (const Amount& c : cases) {
        SCOPED_TRACE(testing::Message() << std::fixed << c.amount);
        EXPECT_EQ(MontoEscrito(c.amount).toStdString(), c.text);
    }
}

// The ways a file gives the default words: no section for the company, an
// empty one, or one holding the defaults.
struct DefaultWords {
    // Becomes part of the test name, where GoogleTest does not allow blanks or punctuation.
    const char* name;
    const char* textos;
};

// The fixture sets gSmEmpresa to 0, so MONTO0 is the section that counts. The DOLARES under MONTO2
// would show up in the text if another company's section were read.
const DefaultWords kDefaultWords[] = {
    {"SectionMissing", "[GRILLA]\nColorFondo=16777215\n[MONTO2]\nunidades=DOLARES\n"},
    {"SectionEmpty", "[MONTO0]\n[MONTO2]\nunidades=DOLARES\n"},
    {"SectionWithDefaults",
     "[MONTO0]\nunidad=PESO\nunidades=PESOS\nCentavos=CENTAVOS\nterminal=MCTE\n"
     "formato_centavo=$U\n"},
};

class DefaultWordsTest : public TextosFixture, public testing::WithParamInterface<DefaultWords> {};

TEST_P(DefaultWordsTest, EdgeAmounts) {
    writeTextos(GetParam().textos);
    // 10.125 and 10.375 are exact in binary, so they are true ties: 12.5 cents gives 12 and 37.5
    // gives 38, which is rounding to the even cent.
    expectTexts({
        {0, "CERO PESOS MCTE"},
        {15, "QUINCE PESOS  MCTE *****"},
        {21, "VEINTIUN PESOS  MCTE *****"},
        {35, "TREINTA Y CINCO PESOS  MCTE *****"},
        {100, "CIEN PESOS  MCTE *****"},
        {101, "CIENTO  UN PESOS  MCTE *****"},
        {1000, "UN MIL PESOS  MCTE *****"},
        {1500.50, "UN MIL QUINIENTOS PESOS CON CINCUENTA CENTAVOS  MCTE *****"},
        {115000, "CIENTO  QUINCE MIL PESOS  MCTE *****"},
        {1000000, "UN MILLON DE PESOS  MCTE *****"},
        {1000005, "UN MILLON CINCO PESOS  MCTE *****"},
        {1001000, "UN MILLON UN MIL PESOS  MCTE *****"},
        {2000500, "DOS MILLONES QUINIENTOS PESOS  MCTE *****"},
        {21000000, "VEINTIUN MILLONES DE PESOS  MCTE *****"},
        {999999999,
         "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS "
         "NOVENTA Y NUEVE PESOS  MCTE *****"},
        {-45.07, "MENOS CUARENTA Y CINCO PESOS CON SIETE CENTAVOS  MCTE *****"},
        {0.50, "PESOS CON CINCUENTA CENTAVOS  MCTE *****"},
        {10.125, "DIEZ PESOS CON DOCE CENTAVOS  MCTE *****"},
        {10.375, "DIEZ PESOS CON TREINTA Y OCHO CENTAVOS  MCTE *****"},
    });
}

INSTANTIATE_TEST_SUITE_P(MontoEscrito, DefaultWordsTest, testing::ValuesIn(kDefaultWords),
                         [](const auto& info) { return std::string(info.param.name); });

using MontoEscritoTest = TextosFixture;

TEST_F(MontoEscritoTest, CentsFormats) {
    struct Case {
        const char* formato;
        const char* text;
    };
    // Only "$U" spells the cents in words. Otherwise the first capital U is replaced by the
    // digits, so "UU/100" gives "7U/100", and a format without a capital U gives the bare number.
    const Case cases[] = {
        {"U/100", "UN MIL QUINIENTOS PESOS CON 7/100 CENTAVOS  MCTE *****"},
        {"", "UN MIL QUINIENTOS PESOS CON 7 CENTAVOS  MCTE *****"},
        {"centavos", "UN MIL QUINIENTOS PESOS CON 7 CENTAVOS  MCTE *****"},
        {"u/100", "UN MIL QUINIENTOS PESOS CON 7 CENTAVOS  MCTE *****"},
        {"$u", "UN MIL QUINIENTOS PESOS CON 7 CENTAVOS  MCTE *****"},
        {"UU/100", "UN MIL QUINIENTOS PESOS CON 7U/100 CENTAVOS  MCTE *****"},
        {"$U", "UN MIL QUINIENTOS PESOS CON SIETE CENTAVOS  MCTE *****"},
        // Percent signs are text like any other.
        {"U%", "UN MIL QUINIENTOS PESOS CON 7% CENTAVOS  MCTE *****"},
        {"%s U %d", "UN MIL QUINIENTOS PESOS CON %s 7 %d CENTAVOS  MCTE *****"},
        {"%1%%U%n", "UN MIL QUINIENTOS PESOS CON %1%%7%n CENTAVOS  MCTE *****"},
        {"%", "UN MIL QUINIENTOS PESOS CON 7 CENTAVOS  MCTE *****"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.formato);
        // The file is rewritten for every row, so MontoEscrito has to pick up the new format on
        // each call. Starting from a QByteArray is what makes + join the pieces.
        writeTextos(QByteArray("[MONTO0]\nformato_centavo=") + c.formato + "\n");
        EXPECT_EQ(MontoEscrito(1500.07).toStdString(), c.text);
    }
}

TEST_F(MontoEscritoTest, OtherCurrencyWords) {
    // Centavos is not set here and keeps its default while the other words change. Zero takes the
    // configured plural and has no asterisks.
    writeTextos("[MONTO0]\nunidad=DOLAR\nunidades=DOLARES\nterminal=USD\n");
    expectTexts({
        {1500.50, "UN MIL QUINIENTOS DOLARES CON CINCUENTA CENTAVOS  USD *****"},
        {1, "UN DOLAR  USD *****"},
        {0, "CERO DOLARES USD"},
    });
}

// A whole part of one takes the singular word; every other count, the plural.
TEST_F(MontoEscritoTest, SingularForOne) {
    writeDefaultTextos();
    // The choice looks at the whole part alone: 1.5 is singular, while 0.01, whose whole part is
    // zero, and 1001 are plural.
    expectTexts({
        {1, "UN PESO  MCTE *****"},
        {1.5, "UN PESO CON CINCUENTA CENTAVOS  MCTE *****"},
        {-1, "MENOS UN PESO  MCTE *****"},
        {2, "DOS PESOS  MCTE *****"},
        {21, "VEINTIUN PESOS  MCTE *****"},
        {1001, "UN MIL UN PESOS  MCTE *****"},
        {1000001, "UN MILLON UN PESOS  MCTE *****"},
        {0.01, "PESOS CON UN CENTAVOS  MCTE *****"},
    });
}

// Cents that round to one hundred are one more whole unit.
TEST_F(MontoEscritoTest, CentsCarryIntoWholePart) {
    writeDefaultTextos();
    // 0.996 is 99.6 cents, which rounds to 100 and becomes one unit with no cents left. The carry
    // has to come before the wording is chosen, since 999999.999 turns into a round million and
    // needs its DE.
    expectTexts({
        {0.996, "UN PESO  MCTE *****"},
        {1.999, "DOS PESOS  MCTE *****"},
        {-45.9951, "MENOS CUARENTA Y SEIS PESOS  MCTE *****"},
        {999999.999, "UN MILLON DE PESOS  MCTE *****"},
        {999999999.996, "UN MIL MILLONES DE PESOS  MCTE *****"},
        {999.995, "UN MIL PESOS  MCTE *****"},
        // The double nearest 0.995 lies below the tie.
        {0.995, "PESOS CON NOVENTA Y NUEVE CENTAVOS  MCTE *****"},
    });
}

// What rounds to no cents and no whole part is spelled as zero, without sign.
TEST_F(MontoEscritoTest, AmountsRoundingToZero) {
    writeDefaultTextos();
    // The sign depends on the rounded amount: -0.004 loses its MENOS, but -0.006 rounds to one
    // cent and keeps it. The sum of decimals leaves a tiny nonzero remainder instead of 0.
    expectTexts({
        {0.004, "CERO PESOS MCTE"},
        {-0.004, "CERO PESOS MCTE"},
        {1e-12, "CERO PESOS MCTE"},
        {-(0.1 + 0.2 - 0.3), "CERO PESOS MCTE"},
        {-0.0, "CERO PESOS MCTE"},
        {0.006, "PESOS CON UN CENTAVOS  MCTE *****"},
        {-0.006, "MENOS PESOS CON UN CENTAVOS  MCTE *****"},
    });
}

TEST_F(MontoEscritoTest, TenToFifteenDigits) {
    writeDefaultTextos();
    // A BILLON here is 1e12, so 1e9 is a thousand millions. Near 1e15 doubles are 0.125 apart, so
    // the .875 of the last row is exact, and its 87.5 cents round to the even 88.
    expectTexts({
        {1e9, "UN MIL MILLONES DE PESOS  MCTE *****"},
        {1000000001, "UN MIL MILLONES UN PESOS  MCTE *****"},
        {1000001000, "UN MIL MILLONES UN MIL PESOS  MCTE *****"},
        {1001000000, "UN MIL UN MILLONES DE PESOS  MCTE *****"},
        {2500000000, "DOS MIL QUINIENTOS MILLONES DE PESOS  MCTE *****"},
        {21000000000, "VEINTIUN MIL MILLONES DE PESOS  MCTE *****"},
        {100000000000.25, "CIEN MIL MILLONES DE PESOS CON VEINTICINCO CENTAVOS  MCTE *****"},
        {1e12, "UN BILLON DE PESOS  MCTE *****"},
        {1000001000000, "UN BILLON UN MILLON DE PESOS  MCTE *****"},
        {1001000000000, "UN BILLON UN MIL MILLONES DE PESOS  MCTE *****"},
        {2000000000005, "DOS BILLONES CINCO PESOS  MCTE *****"},
        {5000000300000, "CINCO BILLONES TRESCIENTOS MIL PESOS  MCTE *****"},
        {115000000000000, "CIENTO  QUINCE BILLONES DE PESOS  MCTE *****"},
        {999999999999999,
         "NOVECIENTOS NOVENTA Y NUEVE BILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS "
         "NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS NOVENTA Y NUEVE "
         "PESOS  MCTE *****"},
        {-999999999999999.875,
         "MENOS NOVECIENTOS NOVENTA Y NUEVE BILLONES NOVECIENTOS NOVENTA Y NUEVE MIL "
         "NOVECIENTOS NOVENTA Y NUEVE MILLONES NOVECIENTOS NOVENTA Y NUEVE MIL NOVECIENTOS "
         "NOVENTA Y NUEVE PESOS CON OCHENTA Y OCHO CENTAVOS  MCTE *****"},
    });
}

TEST_F(MontoEscritoTest, OutOfRangeRaises) {
    writeDefaultTextos();
    // 1e15 is the first whole number with sixteen digits. NaN needs its own row because every
    // ordering comparison with it is false, so a plain upper and lower limit test would not catch
    // it.
    const double cases[] = {1e15,
                            -1e15,
                            1e300,
                            std::numeric_limits<double>::infinity(),
                            -std::numeric_limits<double>::infinity(),
                            std::numeric_limits<double>::quiet_NaN()};
    for (double amount : cases) {
        SCOPED_TRACE(amount);
        try {
            MontoEscrito(amount);
            // Reached only when the call returns normally.
            ADD_FAILURE() << "no error";
        } catch (const zx::Error& e) {
            EXPECT_TRUE(e.message().contains("no se puede escribir en letras"))
                << e.message().toStdString();
        }
    }
    // A refused amount must not disturb the next call.
    EXPECT_EQ(MontoEscrito(15).toStdString(), "QUINCE PESOS  MCTE *****");
}

TEST(CargarDigitos, WritesDigitsAndCount) {
    struct Case {
        qint64 value;
        const char* digits;
    };
    const Case cases[] = {{0, "0"}, {7, "7"}, {1000, "1000"}, {999999999999999, "999999999999999"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(CargarDigitos(c.value), static_cast<qint16>(qstrlen(c.digits)));
        EXPECT_EQ(gArDigitos.toStdString(), c.digits);
    }
    EXPECT_THROW(CargarDigitos(-1), zx::Error);
    EXPECT_THROW(CargarDigitos(1000000000000000), zx::Error);
}

TEST(NumeroEnLetras, ReadsTheFirstDigits) {
    CargarTextos();
    gArDigitos = "123";
    // The argument says how many leading digits to read: from "123", 1 reads "1", 2 reads "12" and
    // 3 reads them all.
    EXPECT_EQ(NumeroEnLetras(0).toStdString(), "");
    EXPECT_EQ(NumeroEnLetras(1).toStdString(), "UN ");
    EXPECT_EQ(NumeroEnLetras(2).toStdString(), "DOCE ");
    EXPECT_EQ(NumeroEnLetras(3).toStdString(), "CIENTO  VEINTITRES ");
    // Zero has a digit count of 1 but no words; CERO appears only in the full text of
    // MontoEscrito.
    EXPECT_EQ(NumeroEnLetras(CargarDigitos(0)).toStdString(), "");
}

TEST(TextoOnceADiecinueve, TeenWords) {
    const char* words[] = {"ONCE",      "DOCE",       "TRECE",     "CATORCE",   "QUINCE",
                           "DIECISEIS", "DIECISIETE", "DIECIOCHO", "DIECINUEVE"};
    for (int n = 11; n <= 19; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(TextoOnceADiecinueve(QString::number(n)).toStdString(), words[n - 11]);
    }
    // 10 and 20 sit just outside the range. The rest check that short, empty, non-numeric and
    // signed text gives an empty result.
    for (const char* other : {"10", "20", "1", "", "1a", "-11"}) {
        SCOPED_TRACE(other);
        EXPECT_TRUE(TextoOnceADiecinueve(other).isEmpty());
    }
}

}  // namespace
