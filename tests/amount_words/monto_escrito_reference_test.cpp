// Checks the words of many amounts against the wording rules of the suite,
// written here group by group from the most significant end, and reads the
// words back into the number for amounts of up to fifteen digits.
#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "amount_words/monto_escrito.h"
#include "tests/amount_words/textos_fixture.h"

namespace {

// The digit is the index, so entry 0 is an empty placeholder. readBack scans ten entries of
// whichever table it is given, so each table must keep exactly ten.
const char* const kUnits[] = {"",      "UN",   "DOS",   "TRES", "CUATRO",
                              "CINCO", "SEIS", "SIETE", "OCHO", "NUEVE"};
const char* const kTenToNineteen[] = {"DIEZ",      "ONCE",      "DOCE",      "TRECE",
                                      "CATORCE",   "QUINCE",    "DIECISEIS", "DIECISIETE",
                                      "DIECIOCHO", "DIECINUEVE"};
const char* const kTens[] = {"",          "",        "VEINTE",  "TREINTA", "CUARENTA",
                             "CINCUENTA", "SESENTA", "SETENTA", "OCHENTA", "NOVENTA"};
// groupWords takes entries from 2 up, and readBack searches from 2 as well, because one hundred
// has two forms, CIEN and CIENTO, that depend on what follows it.
const char* const kHundreds[] = {
    "",           "CIEN",        "DOSCIENTOS",  "TRESCIENTOS", "CUATROCIENTOS",
    "QUINIENTOS", "SEISCIENTOS", "SETECIENTOS", "OCHOCIENTOS", "NOVECIENTOS"};

// One group of three digits (1..999), every word followed by a blank.
std::string groupWords(int v) {
    std::string out;
    const int h = v / 100;
    const int r = v % 100;
    // A bare 100 gives "CIEN ", while 115 gives "CIENTO  QUINCE ". The second blank after CIENTO
    // is part of the expected wording, and readBack insists on it.
    if (h == 1) {
        out += r == 0 ? "CIEN " : "CIENTO  ";
    } else if (h > 1) {
        out += std::string(kHundreds[h]) + " ";
    }
    if (r == 0) {
        return out;
    }
    if (r < 10) {
        out += std::string(kUnits[r]) + " ";
    } else if (r < 20) {
        out += std::string(kTenToNineteen[r - 10]) + " ";
    } else if (r < 30 && r != 20) {
        // 21 to 29 are a single word, 23 giving VEINTITRES. 20 is left to the tens table, since
        // kUnits[0] is empty and would yield a bare VEINTI.
        out += "VEINTI" + std::string(kUnits[r - 20]) + " ";
    } else if (r % 10 == 0) {
        out += std::string(kTens[r / 10]) + " ";
    } else {
        out += std::string(kTens[r / 10]) + " Y " + kUnits[r % 10] + " ";
    }
    return out;
}

// The wording for 0 .. 999,999,999.
std::string expectedWords(long long n) {
    // Staying under 1,000,000,000 keeps this at 999 or less, the most groupWords can index. For
    // 1001000 the three groups are 1, 1 and 0, giving "UN MILLON UN MIL ". Zero gives an empty
    // string.
    const int millions = static_cast<int>(n / 1000000);
    const int thousands = static_cast<int>(n / 1000 % 1000);
    const int units = static_cast<int>(n % 1000);
    std::string out;
    if (millions != 0) {
        out += groupWords(millions) + (millions == 1 ? "MILLON " : "MILLONES ");
        // DE appears only when nothing follows the millions: 21000000 ends in "MILLONES DE ", but
        // 1000005 reads "UN MILLON CINCO ".
        if (thousands == 0 && units == 0) {
            out += "DE ";
        }
    }
    if (thousands != 0) {
        out += groupWords(thousands) + "MIL ";
    }
    if (units != 0) {
        out += groupWords(units);
    }
    return out;
}

// CargarDigitos leaves the digits in gArDigitos and returns how many there are. Nesting the calls
// makes sure the digits are in place before NumeroEnLetras reads them.
std::string spelled(long long n) {
    return NumeroEnLetras(CargarDigitos(n)).toStdString();
}

// Reads the words back, refusing a word out of place; nullopt when the text
// breaks the grammar.
std::optional<long long> readBack(const std::string& text) {
    if (text.empty()) {
        return 0;
    }
    // Each word carries its own trailing blank. Requiring one at the end also means the search in
    // the loop below finds a blank every time.
    if (text.back() != ' ' || text.front() == ' ') {
        return std::nullopt;
    }
    std::vector<std::string> words;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t blank = text.find(' ', at);
        words.push_back(text.substr(at, blank - at));
        at = blank + 1;
        // Only "CIENTO" is followed by two blanks.
        if (words.back() == "CIENTO") {
            if (text.compare(at, 1, " ") != 0) {
                return std::nullopt;
            }
            ++at;
        }
    }
    // Starting at from skips the empty table entries. A stray double blank makes an empty word,
    // which then matches no table and is refused at the end of the chain.
    auto indexIn = [](const auto& table, const std::string& w, int from) {
        for (int i = from; i < 10; ++i) {
            if (w == table[i]) {
                return i;
            }
        }
        return -1;
    };
    // In "DOS MIL QUINIENTOS MILLONES DE ", small is 2, MIL moves it into segment as 2000, small
    // becomes 500, and MILLONES adds 2500 million to total.
    long long total = 0;    // billions and millions already closed
    long long segment = 0;  // thousands within the current scale
    int small = 0;          // the group being read
    int lastPlace = 4;      // 3 hundreds, 2 tens, 1 units; must go down within a group
    bool pendingAnd = false;
    // Hands over the finished group and resets lastPlace, so that the next group may start again
    // with hundreds.
    auto closeGroup = [&] {
        lastPlace = 4;
        const int v = small;
        small = 0;
        return v;
    };
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i];
        const bool isLast = i + 1 == words.size();
        int place = 0;
        int value = 0;
        if (int k = indexIn(kUnits, w, 1); k > 0) {
            place = 1, value = k;
        } else if (int k = indexIn(kTenToNineteen, w, 0); k >= 0) {
            place = 1, value = 10 + k;
            // Teens and the joined twenties count as units, so without this check "TREINTA Y DOCE"
            // would pass the place test and read as 42.
            if (lastPlace == 2) {
                return std::nullopt;
            }
        } else if (w.rfind("VEINTI", 0) == 0 && indexIn(kUnits, w.substr(6), 1) > 0) {
            place = 1, value = 20 + indexIn(kUnits, w.substr(6), 1);
            if (lastPlace == 2) {
                return std::nullopt;
            }
        } else if (int k = indexIn(kTens, w, 2); k > 0) {
            place = 2, value = 10 * k;
        } else if (w == "CIEN" || w == "CIENTO") {
            place = 3, value = 100;
            // CIEN must stand directly before a scale word, DE or the end, and CIENTO must not:
            // "CIEN MIL" but "CIENTO  QUINCE MIL". The rfind calls at position 0 are prefix tests
            // covering singular and plural.
            const bool scaleOrEnd = isLast || words[i + 1] == "MIL" ||
                                    words[i + 1].rfind("MILLON", 0) == 0 ||
                                    words[i + 1].rfind("BILLON", 0) == 0 || words[i + 1] == "DE";
            if ((w == "CIEN") != scaleOrEnd) {
                return std::nullopt;
            }
        } else if (int k = indexIn(kHundreds, w, 2); k > 0) {
            place = 3, value = 100 * k;
        }
        if (place != 0) {
            // A unit after tens needs a Y, and a Y needs a unit after tens. "TREINTA CINCO" fails
            // on the missing Y, and two words of the same place fail on the order.
            const bool unitAfterTens = lastPlace == 2 && place == 1;
            if (place >= lastPlace || pendingAnd != unitAfterTens) {
                return std::nullopt;
            }
            lastPlace = place;
            small += value;
            pendingAnd = false;
            continue;
        }
        if (pendingAnd) {
            return std::nullopt;
        }
        if (w == "Y") {
            // The remainder drops the hundreds, so 135 is tested as 30 when its Y arrives.
            // Anything under 30 is refused, which rules out "VEINTE Y UN".
            if (lastPlace != 2 || small % 100 < 30) {
                return std::nullopt;
            }
            pendingAnd = true;
        } else if (w == "MIL") {
            const int v = closeGroup();
            // MIL needs a count of its own, so one thousand must read "UN MIL", and it may occur
            // only once per scale.
            if (v == 0 || segment != 0) {
                return std::nullopt;
            }
            segment = v * 1000LL;
        } else if (w == "MILLON" || w == "MILLONES" || w == "BILLON" || w == "BILLONES") {
            const long long count = segment + closeGroup();
            const bool billions = w[0] == 'B';
            // The singular goes with a count of exactly one, so "UN MIL MILLONES" is plural.
            // Billions must come first, and a total that is no longer a whole number of billions
            // means the millions were already read.
            if (count == 0 || (count == 1) != (w.back() == 'N') || (billions && total != 0) ||
                total % 1000000000000LL != 0) {
                return std::nullopt;
            }
            total += count * (billions ? 1000000000000LL : 1000000LL);
            segment = 0;
        } else if (w == "DE") {
            const std::string& before = words[i - 1];
            // DE adds no value, and it is accepted only as the last word, straight after a scale
            // word.
            if (!isLast || (before.rfind("MILLON", 0) != 0 && before.rfind("BILLON", 0) != 0)) {
                return std::nullopt;
            }
        } else {
            return std::nullopt;
        }
    }
    if (pendingAnd) {
        return std::nullopt;
    }
    return total + segment + small;
}

class NumeroEnLetrasReference : public TextosFixture {
  protected:
    // The base class must run first, so that VARSIL_ROOT already names the temporary folder when
    // CargarTextos is called.
    void SetUp() override {
        TextosFixture::SetUp();
        CargarTextos();
    }

    void expectWordingBelowOneBillion(long long n) {
        const std::string words = spelled(n);
        if (words != expectedWords(n)) {
            ADD_FAILURE() << n << ": \"" << words << "\" instead of \"" << expectedWords(n) << "\"";
            ++failures_;
        }
    }

    // Each test gets a new fixture object, so the count starts at zero and the limit of 20 reports
    // applies per test.
    int failures_ = 0;
};

TEST_F(NumeroEnLetrasReference, EveryNumberBelowTwoMillion) {
    for (long long n = 0; n < 2000000 && failures_ < 20; ++n) {
        expectWordingBelowOneBillion(n);
    }
}

TEST_F(NumeroEnLetrasReference, AroundEveryPowerOfTenAndTheTop) {
    for (long long base = 10; base <= 1000000000; base *= 10) {
        // The first bases start below zero, hence the check inside. The upper limit matters for
        // the last base, because expectedWords has no wording from one billion up.
        for (long long n = base - 2000; n < base + 2000 && n < 1000000000 && failures_ < 20; ++n) {
            if (n >= 0) {
                expectWordingBelowOneBillion(n);
            }
        }
    }
    for (long long millions : {1, 2, 10, 21, 100, 101, 115, 999}) {
        for (long long rest = 0; rest < 1000; ++rest) {
            expectWordingBelowOneBillion(millions * 1000000 + rest);
            expectWordingBelowOneBillion(millions * 1000000 + rest * 1000);
        }
    }
}

TEST_F(NumeroEnLetrasReference, RandomNumbersBelowOneBillion) {
    std::mt19937_64 random(20270101);
    std::uniform_int_distribution<long long> below(0, 999999999);
    for (int i = 0; i < 500000 && failures_ < 20; ++i) {
        expectWordingBelowOneBillion(below(random));
    }
}

TEST_F(NumeroEnLetrasReference, ReadsBackUpToFifteenDigits) {
    std::mt19937_64 random(42);
    std::vector<long long> numbers;
    for (int digits = 1; digits <= 15; ++digits) {
        long long top = 1;
        for (int i = 0; i < digits; ++i) {
            top *= 10;
        }
        // Drawing per length gives short numbers equal weight; three digits means 100 to 999. One
        // draw over the full range would almost never produce them.
        std::uniform_int_distribution<long long> within(top / 10, top - 1);
        for (int i = 0; i < 20000; ++i) {
            long long n = within(random);
            // Zero groups are where the scale words go wrong; make them common.
            const int zeroGroup = static_cast<int>(random() % 6);
            long long scale = 1;
            for (int g = 0; g < zeroGroup; ++g) {
                scale *= 1000;
            }
            // Clears one group: with scale 1000, 123456789 loses 456000 and becomes 123000789. The
            // second condition spares the leading group, so the number keeps its length.
            if (random() % 2 == 0 && n / scale >= 1000) {
                n -= n / scale % 1000 * scale;
            }
            numbers.push_back(n);
        }
        numbers.push_back(top / 10);
        numbers.push_back(top - 1);
    }
    int misread = 0;
    for (long long n : numbers) {
        const std::string words = spelled(n);
        const std::optional<long long> back = readBack(words);
        // readBack accepts a scale with or without a closing DE, so its presence is checked here
        // separately. An empty optional compares unequal to n, so refused text counts as misread.
        const bool endsWithScale = n >= 1000000 && n % 1000000 == 0;
        const bool hasDe = words.size() >= 3 && words.compare(words.size() - 3, 3, "DE ") == 0;
        if (back != n || hasDe != endsWithScale) {
            ADD_FAILURE() << n << ": \"" << words << "\"";
            if (++misread == 20) {
                break;
            }
        }
    }
}

// The whole text over many amounts with cents, built from the wording rules.
TEST_F(NumeroEnLetrasReference, WholeTextWithCents) {
    writeDefaultTextos();
    std::mt19937_64 random(7);
    std::uniform_int_distribution<long long> below(0, 999999999);
    int wrong = 0;
    for (int i = 0; i < 20000 && wrong < 20; ++i) {
        const long long whole = i < 10000 ? i : below(random);
        const int cents = static_cast<int>(random() % 100);
        // Below one billion the error of the double is far smaller than half a cent, so rounding
        // recovers exactly the cents drawn.
        const double amount = static_cast<double>(whole) + cents / 100.0;
        std::string expected;
        if (whole == 0 && cents == 0) {
            expected = "CERO PESOS MCTE";
        } else {
            // With a whole part of 0, expectedWords adds nothing and the text starts at "PESOS
            // CON".
            expected = expectedWords(whole) + (whole == 1 ? "PESO " : "PESOS ");
            if (cents != 0) {
                expected += "CON " + expectedWords(cents) + "CENTAVOS ";
            }
            // The words before already end in a blank, so this leading one makes the two blanks
            // expected before MCTE.
            expected += " MCTE *****";
        }
        const bool negative = random() % 3 == 0;
        if (negative && amount != 0) {
            expected = "MENOS " + expected;
        }
        const std::string text = MontoEscrito(negative ? -amount : amount).toStdString();
        if (text != expected) {
            ADD_FAILURE() << std::fixed << amount << ": \"" << text << "\" instead of \""
                          << expected << "\"";
            ++wrong;
        }
    }
}

}  // namespace
